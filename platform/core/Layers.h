#pragma once
// The one definition of every layer number: objects carry one (GameObject::SetLayer), physics
// queries and the collision matrix take masks of them (bit n = layer n).
namespace Platform::Layers {

constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
constexpr int Player = 10;
constexpr int Pickups = 11;
constexpr int Obstacles = 12;
constexpr int AllLayers = ~0;
constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);

constexpr int Mask(int layer) { return 1 << layer; }

} // namespace Platform::Layers
