#pragma once
// The full-screen transition cover. Created by OverlayPreInitializer on the start-up object: its
// panel is the first direct child with an IOverlayPanel, or a dummy fade panel built on the spot.
// Show on a shown overlay and Hide on a hidden one do nothing and do not run their callbacks.
#include <functional>

#include "platform/core/Object.h"

namespace Platform {
class Component;
class GameObject;
} // namespace Platform

namespace Kestova {

class IOverlayPanel;

class Overlay {
public:
    static constexpr const char* NOT_INITIALIZED_ERROR =
        "[Overlay]: Not initialized. Add the OverlayPreInitializer component to the Initializer prefab.";

    explicit Overlay(Platform::GameObject& parentObject);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    static Overlay* Instance();
    // The live panel, nullptr when there is none or its object has gone.
    static IOverlayPanel* Panel();

    static void Show(float duration, std::function<void()> onCompleted, bool showLoadingAnimation = false);
    static void Hide(float duration, std::function<void()> onCompleted = {});

    // Clears the panel, forgets it and stops being the instance.
    void Unload();

private:
    IOverlayPanel* LivePanel() const;

    Platform::Ref<IOverlayPanel> panel; // a component of the overlay canvas
};

} // namespace Kestova
