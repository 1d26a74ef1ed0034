#pragma once
// One running cloud: its elements, the fake target they fly to and every tween it started, kept
// together so that the whole cloud can be stopped at once. Held by the registry of running clouds;
// tween callbacks hold it weakly, so a cloud that is gone ignores any late callback.
//
// The fake target is a zero-size rectangle placed on the counter's pivot, so an element's
// anchored position below it is its local position and (0, 0) is the counter, whatever the
// element's own anchors and however the counter itself is scaled by its pulse.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "economy/cloud/CurrencyCloud.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCase.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
} // namespace Platform

namespace Kestova {

class ICurrencyCloudFlyable;

class CurrencyCloud::Animation : public std::enable_shared_from_this<CurrencyCloud::Animation> {
public:
    Animation(Data& floatingCloudData, const Timing& timing, Platform::RectTransform& rectTransform,
              Platform::RectTransform& targetTransform, int elementsAmount,
              Platform::SimpleCallback onCurrencyHittedTarget);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void PlayAnimation();
    // The cloud is cut short: the callback runs if it has not yet, the tweens stop, the elements
    // go back to their pool and the fake target is destroyed.
    void Stop();

    bool CurrencyHittedTarget() const { return currencyHittedTarget; }

    // Runs a hit callback; an exception is logged, never passed on, so the cloud finishes.
    static void InvokeCallback(const Platform::SimpleCallback& callback, std::string_view kind);

private:
    struct Element {
        Platform::Ref<Platform::GameObject> object;
        Platform::Ref<Platform::RectTransform> rect;
        ICurrencyCloudFlyable* flyable = nullptr; // on `object`
        Platform::Image* image = nullptr;         // on `object`, used without a flyable
        bool arrived = false;
    };

    bool Spread(Platform::ObjectPool& pool, Platform::Vector2 origin, float radius);
    void Hold(std::size_t index);
    void Fly(std::size_t index);
    void Arrive(std::size_t index);
    void ReportHit();
    void PulseTarget();
    void Release(Element& element);
    void DestroyFakeTarget();
    void KillTweens();
    void Collect(Platform::TweenCase tween) { tweenCaseCollection.push_back(tween); }

    Data* floatingCloudData; // a node of the registry, which outlives every running cloud
    Timing timing;
    Platform::Ref<Platform::RectTransform> rectTransform;
    Platform::Ref<Platform::RectTransform> targetTransform;
    int elementsAmount;
    std::vector<Element> elementsList;
    Platform::SimpleCallback onCurrencyHittedTarget;
    Platform::Ref<Platform::RectTransform> fakeTargetTransform;
    std::vector<Platform::TweenCase> tweenCaseCollection;
    bool currencyHittedTarget = false;
    bool over = false; // finished or stopped: callbacks that are still queued do nothing
    std::size_t finishedCount = 0;
};

} // namespace Kestova
