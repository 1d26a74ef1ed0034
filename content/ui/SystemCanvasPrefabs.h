#pragma once
// The screen services of the start-up object: the system message canvas (toast and busy panel)
// and the transition overlay, with the two pre-initialisers that start them before any module.
namespace Platform {
class GameObject;
}

namespace Kestova {

// Above the game's pages, the overlay and the loading screen, so a toast or the busy panel is
// never hidden; below the network popup, which must block everything.
constexpr int SYSTEM_MESSAGE_SORTING_ORDER = 1500;
// The transition cover: above every page, below the loading screen that fades out over it.
constexpr int OVERLAY_SORTING_ORDER = 999;

// Adds the system message canvas and a fade overlay panel as children of the start-up object,
// then SystemMessagePreInitializer and OverlayPreInitializer to it, in that order.
void BuildSystemCanvases(Platform::GameObject& startup);

} // namespace Kestova
