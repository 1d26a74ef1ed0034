#pragma once
namespace Platform {
class Scene;
}

namespace Kestova {
class GameContent;
// The "Game" scene: the game controller with the levels database, the page root on its canvas,
// both aim inputs, the steering stick, the run HUD place, and the camera rig (main camera and
// brain, four virtual cameras, camera controller, speed feedback).
void BuildGameScene(Platform::Scene& scene, const GameContent& content);
} // namespace Kestova
