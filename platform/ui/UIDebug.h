#pragma once
// What the UI would show, as text: for tests, the headless runner and bug reports.
#include <string>

namespace Platform {

class GameObject;

namespace UIDebug {

// One line per object of the subtree, indented two spaces a level:
//   name [x y w h] Canvas(order 0, scale 1) Image("bar", Filled Horizontal 0.5) alpha 0.8
// The box is the canvas-space bounds. Inactive objects show as "name (inactive)" without their
// children; graphics that are not drawn say "hidden".
std::string Describe(const GameObject& root);

// Active, under canvases that are all drawing, with a group alpha above 0; an object with
// graphics also needs one of them enabled with an effective alpha above 0.
bool IsVisible(const GameObject& object);

} // namespace UIDebug

} // namespace Platform
