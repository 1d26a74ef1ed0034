#pragma once
// Finds the graphics of its canvas under a screen point. Every Canvas gets one when it wakes (a
// second one on the same canvas is ignored); disabling it takes the canvas's graphics out of
// pointer routing while they still draw.
//
// A graphic is hit when it is drawn (active, enabled, every canvas above enabled), is a raycast
// target, contains the point (edges included, rotation and scale counted), and the canvas groups
// above let raycasts through. Its nearest canvas must be this raycaster's canvas. Alpha 0 and
// the image fill do not matter.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/MathTypes.h"

namespace Platform {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    const Canvas* sortingCanvas = nullptr; // the root or overriding canvas the graphic draws in
    int sortingOrder = 0;                  // that canvas's render sorting order
    int depth = 0;                         // draw position within sortingCanvas, higher is in front
    std::uint64_t moduleSerial = 0;        // enable order of the raycaster, later is in front on ties
};

class GraphicRaycaster final : public Behaviour {
public:
    GraphicRaycaster() = default;

    Canvas* canvas() const;
    // Appends this canvas's hits, in no particular order.
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // What every enabled raycaster reports, one per canvas (unsorted; see SortRaycastResults).
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);

    // Enabled raycasters in the order they were enabled.
    static std::vector<GraphicRaycaster*> Active();
    std::uint64_t serial() const { return enableSerial; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enableSerial = 0;
};

// Sorts hits front-most first: higher sorting order, then (same sorting canvas) higher depth,
// then the later-enabled raycaster.
void SortRaycastResults(std::vector<RaycastResult>& results);

} // namespace Platform
