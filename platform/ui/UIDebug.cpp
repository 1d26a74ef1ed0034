/*
 * Turns a UI subtree into text and answers whether a single object can be seen. Describe walks the
 * hierarchy depth first, each call of the recursive helper appending one line to a shared string
 * before it goes on to the children. IsVisible works alone, running its tests from the object's
 * active state through its canvas and groups to its own graphics. Both only read the scene.
 */
#include "platform/ui/UIDebug.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UIDebug {

namespace {

// Two decimals are plenty for a layout and keep float noise out of test expectations.
float Tidy(float v) { return std::round(v * 100.0f) / 100.0f + 0.0f; }

void DescribeObject(const GameObject& go, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += go.GetName();
    // The test covers ancestors too, so a root under an inactive parent yields a single line.
    if (!go.activeInHierarchy()) {
        out += " (inactive)\n";
        return;
    }
    if (const auto* rt = go.GetComponent<RectTransform>()) {
        const Rect r = rt->canvasRect();
        // Adding 0 in Tidy turns a negative zero into a plain one: -0.001 rounds to -0 and prints
        // as 0.
        out += fmt::format(" [{:g} {:g} {:g} {:g}]", Tidy(r.x), Tidy(r.y), Tidy(r.width), Tidy(r.height));
    }
    for (const auto& component : go.Components()) {
        if (component->IsDestroyed())
            continue;
        if (const auto* c = dynamic_cast<const Canvas*>(component.get())) {
            out += fmt::format(" Canvas(order {}, scale {:g}{})", c->renderSortingOrder(), c->scaleFactor(), c->enabled() ? "" : ", off");
        } else if (const auto* g = dynamic_cast<const CanvasGroup*>(component.get())) {
            // A disabled group is left out entirely, whereas a disabled canvas stays listed with
            // "off".
            if (!g->enabled())
                continue;
            out += fmt::format(" Group(alpha {:g}{}{}{})", Tidy(g->alpha()), g->interactable() ? "" : ", not interactable",
                               g->blocksRaycasts() ? "" : ", no raycasts", g->ignoreParentGroups() ? ", ignores parents" : "");
        } else if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            out += " " + graphic->DescribeContent();
            // Hidden wins over alpha. The alpha is compared before rounding, so 0.999 still
            // prints, as "alpha 1".
            if (!graphic->IsDrawn())
                out += " hidden";
            else if (const float a = graphic->EffectiveAlpha(); a != 1.0f)
                out += fmt::format(" alpha {:g}", Tidy(a));
        } else if (const auto* b = dynamic_cast<const Button*>(component.get())) {
            out += b->IsInteractable() && b->enabled() ? " Button" : " Button(not interactable)";
        }
    }
    out += '\n';
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        DescribeObject(t.GetChild(i)->gameObject(), depth + 1, out);
}

} // namespace

std::string Describe(const GameObject& root)
{
    std::string out;
    DescribeObject(root, 0, out);
    return out;
}

bool IsVisible(const GameObject& object)
{
    if (!object.activeInHierarchy())
        return false;
    const Canvas* canvas = Canvas::FindFor(object);
    if (!canvas || !canvas->isDrawing() || CanvasGroup::EffectiveAlpha(object) <= 0.0f)
        return false;
    const auto graphics = object.GetComponents<Graphic>();
    // An object without graphics, such as a plain container, counts as visible once the canvas and
    // group tests pass.
    if (graphics.empty())
        return true;
    for (const Graphic* g : graphics)
        if (g->IsDrawn() && g->EffectiveAlpha() > 0.0f)
            return true;
    return false;
}

} // namespace Platform::UIDebug
