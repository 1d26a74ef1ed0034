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

// One raycaster taking part in a walk: the canvas whose graphics it reports, and its serial.
struct Participant {
    const Canvas* own;
    std::uint64_t serial;
};

// Pre-order over a sorting canvas's subtree: later objects draw over earlier ones. Overriding
// canvases below start draw orders of their own and are left out. Every raycaster that sorts
// under the same canvas is served by one walk, which carries the nearest canvas down instead of
// looking it up per object. Depths only order the hits of one walk.
struct Walk {
    const Canvas* sorting;
    const Participant* participants;
    std::size_t participantCount;
    Vector2 point;
    std::vector<RaycastResult>* out;
    int index = 0;

    const Participant* Find(const Canvas* nearest) const
    {
        for (std::size_t i = 0; i < participantCount; ++i)
            if (participants[i].own == nearest)
                return &participants[i];
        return nullptr;
    }

    void Visit(const GameObject& go, const Canvas* nearest)
    {
        if (!go.activeInHierarchy())
            return;
        if (const Canvas* c = go.GetComponent<Canvas>()) {
            if (c != sorting && c->overrideSorting())
                return;
            // Nothing under a switched-off canvas is drawn (a hidden page), so nothing there is hit.
            if (!c->isActiveAndEnabled())
                return;
            nearest = c;
        }
        const int depth = index++;
        if (const Participant* p = Find(nearest)) {
            for (const auto& component : go.Components()) {
                auto* g = GameObject::ComponentAs<Graphic>(component.get());
                if (!g || g->IsDestroyed() || !g->raycastTarget() || !g->IsDrawn())
                    continue;
                const RectTransform* rt = g->rectTransformIfAny();
                if (!rt || !rt->ContainsScreenPoint(point))
                    continue;
                if (!CanvasGroup::GroupsBlockRaycasts(go))
                    continue;
                out->push_back({const_cast<GameObject*>(&go), g, sorting, sorting->renderSortingOrder(), depth, p->serial});
            }
        }
        const Transform& t = go.transform();
        for (int i = 0; i < t.childCount(); ++i)
            Visit(t.GetChild(i)->gameObject(), nearest);
    }
};

// The serial results of `raycaster` are ordered by: ties between canvases are settled by the
// sorting canvas, so a nested canvas does not jump ahead of its siblings' canvas by having been
// enabled later.
std::uint64_t SerialOf(const GraphicRaycaster& raycaster, const Canvas& sorting)
{
    const GraphicRaycaster* lead = sorting.gameObject().GetComponent<GraphicRaycaster>();
    return lead && lead->serial() ? lead->serial() : raycaster.serial();
}

bool CanRaycast(const GraphicRaycaster& raycaster, const Canvas* own)
{
    return own && raycaster.isActiveAndEnabled() && own->isDrawing();
}

} // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const
{
    const Canvas* own = canvas();
    if (!CanRaycast(*this, own))
        return;
    const Canvas* sorting = SortingCanvas(*own);
    const Participant self{own, SerialOf(*this, *sorting)};
    Walk walk{sorting, &self, 1, screenPoint, &out};
    walk.Visit(sorting->gameObject(), nullptr);
}

void GraphicRaycaster::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out)
{
    struct Entry {
        const Canvas* sorting;
        Participant participant;
    };
    // Kept between calls: every pointer move raycasts.
    static thread_local std::vector<Entry> entries;
    static thread_local std::vector<Participant> group;
    entries.clear();
    for (const GraphicRaycaster* r : Registry()) {
        const Canvas* own = r->canvas();
        if (!CanRaycast(*r, own))
            continue;
        bool seen = false;
        for (const Entry& e : entries)
            seen = seen || e.participant.own == own;
        if (seen)
            continue; // one raycaster per canvas reports
        const Canvas* sorting = SortingCanvas(*own);
        entries.push_back({sorting, {own, SerialOf(*r, *sorting)}});
    }
    // One walk per sorting canvas, in first-seen order.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Canvas* sorting = entries[i].sorting;
        bool walked = false;
        for (std::size_t j = 0; j < i; ++j)
            walked = walked || entries[j].sorting == sorting;
        if (walked)
            continue;
        group.clear();
        for (std::size_t j = i; j < entries.size(); ++j)
            if (entries[j].sorting == sorting)
                group.push_back(entries[j].participant);
        Walk walk{sorting, group.data(), group.size(), screenPoint, &out};
        walk.Visit(sorting->gameObject(), nullptr);
    }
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
    const auto before = [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        if (a.sortingCanvas == b.sortingCanvas)
            return a.depth > b.depth;
        return a.moduleSerial > b.moduleSerial;
    };
    // A pointer is over a handful of graphics: a stable insertion sort needs no buffer, where
    // stable_sort takes one from the heap.
    constexpr std::size_t InPlace = 64;
    if (results.size() > InPlace) {
        std::stable_sort(results.begin(), results.end(), before);
        return;
    }
    for (std::size_t i = 1; i < results.size(); ++i) {
        RaycastResult moving = std::move(results[i]);
        std::size_t j = i;
        for (; j > 0 && before(moving, results[j - 1]); --j)
            results[j] = std::move(results[j - 1]);
        results[j] = std::move(moving);
    }
}

} // namespace Platform
