#pragma once
// Where the pages meet the canvas model's input raycaster: finding the one on an object and
// adding one to a new canvas.
namespace Platform {
class Behaviour;
class GameObject;
} // namespace Platform

namespace Kestova {

Platform::Behaviour* FindGraphicRaycaster(const Platform::GameObject& object);
Platform::Behaviour* AddGraphicRaycaster(Platform::GameObject& object);

} // namespace Kestova
