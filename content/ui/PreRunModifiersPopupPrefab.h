#pragma once
// The pre-run modifiers popup: one slot per modifier of the database, in its order.
// Object names are the content contract: "UI/Pre-Run Modifiers/Panel/Income/Gems Button",
// ".../Income/Video Button", ".../Income/Timer", "UI/Pre-Run Modifiers/Panel/Close Button".
#include <string>

namespace Platform {
class RectTransform;
}

namespace Kestova {

struct PreRunModifierDatabase;
class UIPreRunModifiersPopup;

UIPreRunModifiersPopup* BuildPreRunModifiersPopup(Platform::RectTransform& uiRoot, const PreRunModifierDatabase* database);

// The slot object's name for a modifier type: "Launch Power", "Efficiency", "Income".
std::string PreRunModifierSlotName(int upgradeType);

} // namespace Kestova
