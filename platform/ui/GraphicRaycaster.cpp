#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

namespace {

std::vector<GraphicRaycaster*>& Registry()
{
    static std::vector<GraphicRaycaster*> list;
    return list;
}

std::uint64_t nextSerial = 1;

// The canvas whose draw order the graphics of `canvas` take part in.
const Canvas* SortingCanvas(const Canvas& canvas)
{
    const Canvas* c = &canvas;
    while (!c->overrideSorting()) {
        const Canvas* up = c->parentCanvas();
        if (!up)
            break;
        c = up;
    }
    return c;
}

struct Walk {
    const Canvas* own;
    const Canvas* sorting;
    Vector2 point;
    std::uint64_t serial;
    std::vector<RaycastResult>* out;
    int index = 0;

    // Pre-order over the sorting canvas's subtree: later objects draw over earlier ones. Overriding
    // canvases below start draw orders of their own and are left out.
    void Visit(const GameObject& go)
    {
        if (!go.activeInHierarchy())
            return;
        if (const Canvas* c = go.GetComponent<Canvas>(); c && c != sorting && c->overrideSorting())
            return;
        const Canvas* nearest = Canvas::FindFor(go);
        const int depth = index++;
        if (nearest == own) {
            for (Graphic* g : go.GetComponents<Graphic>()) {
                if (!g->raycastTarget() || !g->IsDrawn())
                    continue;
                const RectTransform* rt = g->rectTransformIfAny();
                if (!rt || !rt->ContainsScreenPoint(point))
                    continue;
                if (!CanvasGroup::GroupsBlockRaycasts(go))
                    continue;
                out->push_back({const_cast<GameObject*>(&go), g, sorting, sorting->renderSortingOrder(), depth, serial});
            }
        }
        const Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i)
            Visit(t.GetChild(i)->gameObject());
    }
};

} // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const
{
    const Canvas* own = canvas();
    if (!own || !isActiveAndEnabled() || !own->isDrawing())
        return;
    const Canvas* sorting = SortingCanvas(*own);
    // Ties between canvases are settled by the sorting canvas, so a nested canvas does not jump
    // ahead of its siblings' canvas by having been enabled later.
    const GraphicRaycaster* lead = sorting->gameObject().GetComponent<GraphicRaycaster>();
    Walk walk{own, sorting, screenPoint, lead && lead->enableSerial ? lead->enableSerial : enableSerial, &out};
    walk.Visit(sorting->gameObject());
}

std::vector<GraphicRaycaster*> GraphicRaycaster::Active() { return Registry(); }

void GraphicRaycaster::OnEnable()
{
    enableSerial = nextSerial++;
    Registry().push_back(this);
}

void GraphicRaycaster::OnDisable()
{
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SortRaycastResults(std::vector<RaycastResult>& results)
{
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        if (a.sortingCanvas == b.sortingCanvas)
            return a.depth > b.depth;
        return a.moduleSerial > b.moduleSerial;
    });
}

} // namespace Platform
