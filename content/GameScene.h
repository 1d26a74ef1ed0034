#pragma once
namespace Platform {
class Scene;
}

namespace Kestova {
class GameContent;
// The "Game" scene: the game controller with the levels database, the page root "UI" on its
// canvas with the game's pages (content/ui/GamePagesPrefab.h: the aim inputs on the launch page,
// the steering stick and the run HUD on the game page), the currency cloud, and the camera rig
// (main camera and brain, four virtual cameras, camera controller, speed feedback).
void BuildGameScene(Platform::Scene& scene, const GameContent& content);
} // namespace Kestova
