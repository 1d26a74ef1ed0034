#pragma once
namespace Platform {
class Scene;
}

namespace Kestova {
class GameContent;
// The "Loading" scene: start-up object, SDK root, event system and the loading object with
// its loading screen. It also installs Platform::TestAdvertisingProvider as the process's
// advertising provider when none is set yet (the build links no ad network).
void BuildLoadingScene(Platform::Scene& scene, const GameContent& content);
} // namespace Kestova
