#pragma once
// The booster visuals every player template carries: the iron-skin shield and the turbo's flame.

namespace Platform {
class GameObject;
}

namespace Kestova {

// Adds the booster visual component to a player template's root.
void AddBoosterVisual(Platform::GameObject& playerRoot);

} // namespace Kestova
