/*
 * Builds a black cover on its own canvas and fades the image's alpha with a routine. Create makes
 * the object and its canvas; Init must follow to add the image. Show and Hide both go through
 * FadeTo, which stops the running fade and starts the next, and a generation number tells which
 * fade is the latest. They change only the alpha, while the canvas is switched by SetState.
 */
#include "startup/overlay/DummyOverlayPanel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/PageRaycaster.h"

namespace Kestova {

using namespace Platform;

namespace {

RectTransform* FullStretchChild(const char* name, Transform& parent)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    if (!rect)
        return nullptr;
    Transform& t = rect->transform();
    t.SetLocalPosition(Vector3(0.0f));
    t.SetLocalRotation(QuaternionMath::Identity());
    t.SetLocalScale(Vector3(1.0f));
    rect->Stretch();
    return rect;
}

} // namespace

DummyOverlayPanel* DummyOverlayPanel::Create(GameObject& parent)
{
    RectTransform* rect = FullStretchChild(ObjectName, parent.transform());
    if (!rect)
        return nullptr;
    GameObject& object = rect->gameObject();
    object.SetLayer(UILayer);
    auto* canvas = object.AddComponent<Platform::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    AddGraphicRaycaster(object);
    return object.AddComponent<DummyOverlayPanel>();
}

void DummyOverlayPanel::Init()
{
    RectTransform* rect = FullStretchChild(ImageName, transform());
    if (!rect)
        return;
    rect->gameObject().SetLayer(UILayer);
    Image* overlay = rect->gameObject().AddComponent<Image>();
    overlay->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    overlay->SetRaycastTarget(true); // the cover swallows input while it is up
    image = overlay;
}

void DummyOverlayPanel::Clear()
{
    // A fade stopped here does not reach its callback, so whoever waits for it hears nothing.
    StopRoutine(fadeCoroutine);
    fadeCoroutine = {};
    Object::Destroy(&gameObject());
}

void DummyOverlayPanel::Show(float duration, std::function<void()> onCompleted)
{
    FadeTo(1.0f, duration, std::move(onCompleted));
}

void DummyOverlayPanel::Hide(float duration, std::function<void()> onCompleted)
{
    FadeTo(0.0f, duration, std::move(onCompleted));
}

void DummyOverlayPanel::FadeTo(float target, float duration, std::function<void()> onCompleted)
{
    StopRoutine(fadeCoroutine);
    fadeCoroutine = {};
    // Starting from the current alpha lets a Hide that interrupts a Show at 0.5 go down from 0.5,
    // without a jump.
    const float start = image ? image->color().a : 0.0f;
    const int mine = ++generation;
    // With a duration of 0 the fade ends inside this call. If the callback of fade 1 calls Hide,
    // generation becomes 2, and the check below keeps the inner fade's handle from being
    // overwritten.
    RoutineHandle handle = StartRoutine(Fade(start, target, duration, std::move(onCompleted), mine));
    // A fade that completed at once may have started the next one from its callback.
    if (generation == mine)
        fadeCoroutine = handle;
}

Routine DummyOverlayPanel::Fade(float start, float target, float duration, std::function<void()> onCompleted, int mine)
{
    float elapsed = 0.0f;
    // From 0 to 1 over 0.5 s, an elapsed time of 0.125 s gives alpha 0.25, and the clamp stops a
    // long frame from overshooting. A duration of 0 skips the loop and with it the division.
    while (elapsed < duration) {
        co_await WaitForNextFrame();
        elapsed += Time::unscaledDeltaTime();
        if (Image* overlay = image.Get())
            overlay->SetAlpha(start + (target - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    }
    if (Image* overlay = image.Get())
        overlay->SetAlpha(target);
    // The callback may start the next fade, which must not stop this routine while it runs.
    if (generation == mine)
        fadeCoroutine = {};
    if (onCompleted)
        onCompleted();
}

} // namespace Kestova
