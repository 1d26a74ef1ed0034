/*
 * Moves one burst of icons from the spawn point to the counter. PlayAnimation takes elements from
 * the kind's pool and Spread starts each one; after that an element advances on its own tween
 * completions through Hold, Fly and Arrive, known by its index in elementsList. The first arrival
 * fires the caller's callback and the last one ends the cloud. A cloud with no elements ends at
 * once, and Stop can end it at any time; each of these endings sets the flag that turns later
 * steps away. A shared_ptr must own the object before PlayAnimation, because the steps reach it
 * through weak_from_this().
 */
#include "economy/cloud/CurrencyCloudAnimation.h"

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "economy/cloud/ICurrencyCloudFlyable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/services/ObjectPool.h"
#include "platform/services/SoundService.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/UITweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Kestova {

using namespace Platform;

namespace {

constexpr float FlightEndScale = 0.3f;
// The counter grows for 0.15 s and shrinks back for 0.1 s, so one pulse lasts 0.25 s.
constexpr float PulseScale = 1.2f;
constexpr float PulseUpTime = 0.15f;  // s
constexpr float PulseDownTime = 0.1f; // s

// The element's moves are not linked to it: if it is destroyed from outside, the move still
// completes on time and the cloud still counts it, so its callback and its end are never lost.
TweenCase MoveAnchored(const Ref<RectTransform>& rect, Vector2 to, float duration)
{
    return TweenService::DoVector2([rect] { return rect ? rect->anchoredPosition() : Vector2(0.0f); },
                                   [rect](Vector2 value) {
                                       if (rect)
                                           rect->SetAnchoredPosition(value);
                                   },
                                   to, duration);
}

TweenCase ScaleTo(const Ref<GameObject>& object, float to, float duration)
{
    return TweenService::DoVector3([object] { return object ? object->transform().localScale() : Vector3(1.0f); },
                                   [object](Vector3 value) {
                                       if (object)
                                           object->transform().SetLocalScale(value);
                                   },
                                   Vector3(to), duration);
}

void PlayClip(const std::string& clip)
{
    if (!clip.empty())
        SoundService::PlaySound(clip, 1.0f);
}

bool Usable(const GameObject* object) { return object && !object->IsTearingDown() && !object->IsDestroyRequested(); }

} // namespace

// The fake target becomes a sibling of the counter and copies its pose once, here, so later
// changes to the counter's own scale or position do not reach the flying icons. If it cannot be
// created, the reference stays empty and Spread leaves the elements without a parent.
CurrencyCloud::Animation::Animation(Data& data, const Timing& timingValue, RectTransform& spawnPoint,
                                    RectTransform& target, int amount, SimpleCallback onHit)
    : floatingCloudData(&data), timing(timingValue), rectTransform(&spawnPoint), targetTransform(&target),
      elementsAmount(amount), onCurrencyHittedTarget(std::move(onHit))
{
    Transform& targetPose = target.transform();
    RectTransform* fake = RectTransform::Create("Fake Target", targetPose.parent());
    if (!fake)
        return;
    fake->SetSizeDelta(Vector2(0.0f));
    fake->transform().SetLocalScale(targetPose.localScale());
    fake->transform().SetLocalRotation(targetPose.localRotation());
    fake->SetCanvasPosition(target.canvasPosition());
    fakeTargetTransform = fake;
}

// Covers a cloud dropped without Stop; after Stop both calls find nothing to do. The callback is
// not run here and no element goes back to the pool.
CurrencyCloud::Animation::~Animation()
{
    KillTweens();
    DestroyFakeTarget();
}

void CurrencyCloud::Animation::InvokeCallback(const SimpleCallback& callback, std::string_view kind)
{
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("[CurrencyCloud]: The callback of cloud {} threw: {}", kind, e.what()));
    } catch (...) {
        Debug::LogError(fmt::format("[CurrencyCloud]: The callback of cloud {} threw.", kind));
    }
}

// A pool that runs short does not hold the cloud up, because Arrive counts against the elements
// really made: if 10 are asked for and 4 are made, the fourth arrival ends it.
void CurrencyCloud::Animation::PlayAnimation()
{
    PlayClip(floatingCloudData->appearAudioClip);
    // Zero or a negative radius in the timing falls back to the kind's own.
    const float radius = timing.CloudRadius > 0.0f ? timing.CloudRadius : floatingCloudData->cloudRadius;
    const Vector2 origin = rectTransform ? rectTransform->canvasPosition() : Vector2(0.0f);

    ObjectPool* pool = CurrencyCloud::LivePool(*floatingCloudData);
    // The amount must not be negative, as the cast would turn it into a huge count. Zero is fine
    // and takes the empty branch below.
    const auto count = static_cast<std::size_t>(elementsAmount);
    elementsList.reserve(count);
    tweenCaseCollection.reserve(count * 5); // fade, spread, hold, shrink, flight
    for (std::size_t i = 0; i < count; ++i)
        if (!pool || !Spread(*pool, origin, radius))
            break; // the pool has logged why it could not make an element

    if (elementsList.empty()) {
        // Nothing can fly; the caller still gets its reward.
        ReportHit();
        over = true;
        DestroyFakeTarget();
        CurrencyCloud::OnAnimationFinished(this);
    }
}

bool CurrencyCloud::Animation::Spread(ObjectPool& pool, Vector2 origin, float radius)
{
    GameObject* go = pool.Get();
    if (!go)
        return false;
    RectTransform* fake = fakeTargetTransform.Get();
    // Fly shrinks an element towards 0.3, so a reused one has its rotation and scale set back
    // before it is shown again.
    Transform& pose = go->transform();
    pose.SetParent(fake ? &fake->transform() : nullptr, false);
    pose.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    pose.SetLocalScale(Vector3(1.0f));
    RectTransform& rect = RectTransform::GetOrAdd(*go);
    rect.SetCanvasPosition(origin);

    Element element;
    element.object = go;
    element.rect = &rect;
    element.flyable = go->GetComponent<ICurrencyCloudFlyable>();
    if (!element.flyable)
        element.image = go->GetComponent<Image>();
    const std::size_t index = elementsList.size();
    elementsList.push_back(element);

    // The random time staggers the icons, since the later steps take fixed times. With the default
    // member values an icon arrives between 0.6 + 0.1 + 0.5 = 1.2 s and 0.8 + 0.1 + 0.5 = 1.4 s
    // after it starts.
    const float spreadTime = Random::Range(timing.MinSpreadTime, timing.MaxSpreadTime);
    if (ICurrencyCloudFlyable* flyable = element.flyable) {
        // Alpha is cleared at once and not left to the first tween update, because a reused
        // element may still be opaque from its last flight.
        flyable->SetAlpha(0.0f);
        flyable->OnFlightStart();
        // The flyable is a raw pointer to a component of this object, so the tween checks the
        // reference before each use of it.
        const Ref<GameObject> object = element.object;
        Collect(TweenService::DoFloat(0.0f, 1.0f, timing.FadeInTime,
                                      [object, flyable](float alpha) {
                                          if (object)
                                              flyable->SetAlpha(alpha);
                                      })
                    .SetUnscaledTime(true));
    } else if (Image* image = element.image) {
        image->SetAlpha(0.0f);
        Collect(DOFade(*image, 1.0f, timing.FadeInTime).SetUnscaledTime(true));
    }

    // Read after the canvas position is set, so the start is already expressed relative to the
    // fake target. With radius 200 and a random point (0.5, -0.2) the offset is (100, -40).
    const Vector2 spreadTo = rect.anchoredPosition() + radius * Random::InsideUnitCircle();
    std::weak_ptr<Animation> self = weak_from_this();
    Collect(MoveAnchored(element.rect, spreadTo, spreadTime)
                .SetEase(Ease::OutCubic)
                .SetUnscaledTime(true)
                .OnComplete([self, index] {
                    if (auto animation = self.lock())
                        animation->Hold(index);
                }));
    return true;
}

// Each element waits for itself, not for the whole cloud, so those that spread faster also leave
// sooner.
void CurrencyCloud::Animation::Hold(std::size_t index)
{
    if (over)
        return;
    std::weak_ptr<Animation> self = weak_from_this();
    Collect(TweenService::DelayedCall(
        timing.HoldTime,
        [self, index] {
            if (auto animation = self.lock())
                animation->Fly(index);
        },
        true));
}

// Shrinking and moving last equally long, but only the move has a completion handler, so an
// element arrives once. InExpo keeps the icon near full size until late in the flight.
void CurrencyCloud::Animation::Fly(std::size_t index)
{
    if (over)
        return;
    const Element& element = elementsList[index];
    std::weak_ptr<Animation> self = weak_from_this();
    Collect(ScaleTo(element.object, FlightEndScale, timing.FlightTime).SetEase(Ease::InExpo).SetUnscaledTime(true));
    Collect(MoveAnchored(element.rect, Vector2(0.0f), timing.FlightTime)
                .SetEase(Ease::InSine)
                .SetUnscaledTime(true)
                .OnComplete([self, index] {
                    if (auto animation = self.lock())
                        animation->Arrive(index);
                }));
}

void CurrencyCloud::Animation::Arrive(std::size_t index)
{
    if (over || elementsList[index].arrived)
        return;
    elementsList[index].arrived = true;
    ReportHit();
    if (over) // the callback tore the component down, and this cloud with it
        return;

    // Unlike the callback, the sound and the pulse happen for each arriving icon.
    PlayClip(floatingCloudData->collectAudioClip);
    PulseTarget();
    Element& element = elementsList[index];
    if (element.flyable && Usable(element.object.Get()))
        element.flyable->OnFlightEnd();
    Release(element);

    if (++finishedCount < elementsList.size())
        return;
    over = true;
    DestroyFakeTarget();
    // Drops the registry's hold on this cloud; the callback that got here still holds it.
    CurrencyCloud::OnAnimationFinished(this);
}

void CurrencyCloud::Animation::ReportHit()
{
    if (currencyHittedTarget)
        return;
    currencyHittedTarget = true;
    // Moved out first: it runs once even if it spawns or stops clouds.
    const SimpleCallback callback = std::move(onCurrencyHittedTarget);
    // A moved-from callback is not certain to be empty, so it is cleared explicitly; what the
    // caller captured is then freed when the local copy goes.
    onCurrencyHittedTarget = nullptr;
    InvokeCallback(callback, floatingCloudData->name);
}

// The pulse belongs to the counter, not to the cloud: it is not in the cloud's collection, so a
// cloud stopped mid-pulse never leaves the counter enlarged.
void CurrencyCloud::Animation::PulseTarget()
{
    RectTransform* target = targetTransform.Get();
    if (!target)
        return;
    const Ref<RectTransform> ref = target;
    // Both scales are absolute, so the counter is expected to rest at scale 1.
    DOScale(*target, PulseScale, PulseUpTime).SetUnscaledTime(true).OnComplete([ref] {
        if (ref)
            DOScale(*ref, 1.0f, PulseDownTime).SetUnscaledTime(true);
    });
}

void CurrencyCloud::Animation::Release(Element& element)
{
    GameObject* go = element.object.Get();
    if (!Usable(go))
        return;
    // The pool is looked up again because it may have been replaced during the flight. The Owns
    // check below then keeps an element of the old pool out of the new one.
    ObjectPool* pool = CurrencyCloud::LivePool(*floatingCloudData);
    const Transform* home = pool ? pool->Container() : nullptr;
    if (pool && pool->Owns(go) && (!home || Usable(&home->gameObject())))
        pool->Return(go);
    else
        go->SetActive(false); // free again for whichever pool made it
}

void CurrencyCloud::Animation::Stop()
{
    if (over)
        return;
    // Set before the callback runs, so a callback that calls Stop again returns at once.
    over = true;
    ReportHit();
    // Tweens end before the elements are released, so none of them moves an element that the pool
    // may already have handed to another cloud.
    KillTweens();
    for (Element& element : elementsList)
        if (!element.arrived) {
            element.arrived = true;
            Release(element);
        }
    DestroyFakeTarget();
}

// Arrive and Stop call Release before this, as the elements are children of the fake target. The
// reset makes a second call do nothing.
void CurrencyCloud::Animation::DestroyFakeTarget()
{
    if (RectTransform* fake = fakeTargetTransform.Get())
        Object::Destroy(&fake->gameObject());
    fakeTargetTransform.Reset();
}

void CurrencyCloud::Animation::KillTweens()
{
    // The list is moved to a local first, so nothing that runs during Kill can change the vector
    // being walked. Finished tweens are not removed from it earlier, so it holds up to five
    // handles per element.
    const std::vector<TweenCase> tweens = std::move(tweenCaseCollection);
    tweenCaseCollection.clear();
    for (TweenCase tween : tweens)
        tween.Kill();
}

} // namespace Kestova
