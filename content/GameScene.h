#pragma once
namespace Platform {
class Scene;
}

namespace Kestova {
class GameContent;
// The "Game" scene. Empty for now but for its root; the run cycle fills it.
void BuildGameScene(Platform::Scene& scene, const GameContent& content);
} // namespace Kestova
