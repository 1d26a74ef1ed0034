#pragma once
namespace Platform {
class Scene;
}

namespace Kestova {
class GameContent;
// The "Loading" scene: start-up object, SDK root, event system and the loading object with
// its loading screen.
void BuildLoadingScene(Platform::Scene& scene, const GameContent& content);
} // namespace Kestova
