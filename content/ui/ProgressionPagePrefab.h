#pragma once
// The progression page: a vertical road of level cards with a fill bar ("UI/Progression/...").
#include <memory>

namespace Platform {
class RectTransform;
}

namespace Kestova {

class LevelsDatabase;
class UIProgression;

UIProgression* BuildProgressionPage(Platform::RectTransform& uiRoot, std::shared_ptr<const LevelsDatabase> levels);

} // namespace Kestova
