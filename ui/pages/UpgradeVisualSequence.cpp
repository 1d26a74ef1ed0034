/*
 * Steps a bought upgrade through a timed chain in which each step schedules the next with a
 * delayed call: Play, ChargeStep, BurstStep, ReturnStep. The steps take no arguments; they pass
 * their data through one file-wide sequence record that Play fills and KillSequence or Unload
 * cancels. Counted from Play, the charge starts at 0.5 s, the burst at 1.2 s and the return at 2.3
 * s. The minor bounce runs beside this on its own lists, so killing the sequence does not stop it.
 * Both animate around a captured rest scale, so whatever still enlarges a transform has to be
 * undone before its scale is read again.
 */
#include "ui/pages/UpgradeVisualSequence.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "economy/upgrades/IUpgradeVisualTarget.h"
#include "game/flow/CameraController.h"
#include "game/flow/GamePageLookup.h"
#include "game/flow/GamePages.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/services/ParticleService.h"
#include "platform/services/SoundService.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"
#include "ui/UIController.h"

namespace Kestova {

using Platform::Ref;
using Platform::Transform;
using Platform::TweenCase;
using Platform::TweenService;
using Platform::Vector3;

namespace {

// The rest scale is stored next to the transform because it can't be read back from the transform
// once a charge has enlarged it.
struct ScaleTarget {
    Ref<Transform> transform;
    Vector3 baseScale{1.0f};
};

// The running sequence. The target is watched through its object when it is one.
struct Sequence {
    std::vector<TweenCase> tweens;
    IUpgradeVisualTarget* target = nullptr;
    Ref<Platform::Object> targetObject;
    bool targetWatched = false;
    Ref<Transform> focusPoint;
    std::vector<Ref<Transform>> fxPoints;
    std::vector<ScaleTarget> scaleTargets;
    Platform::Prefab prefab;
    std::function<void()> onComplete;
};

Sequence sequence;

// Three parallel lists: index i is the same bounce in each, so they are filled and cleared
// together.
std::vector<TweenCase> minorBounceTweens;
std::vector<Ref<Transform>> minorBounceTargets;
std::vector<Vector3> minorBounceBaseScales;

// A watched target gives null once its object is gone. An unwatched one is returned as it is, so
// its owner has to keep it alive.
IUpgradeVisualTarget* LiveTarget()
{
    if (sequence.targetWatched && !sequence.targetObject)
        return nullptr;
    return sequence.target;
}

Ref<UIPage> StartScreenPage()
{
    return FindPage<IStartScreenPage>(UIController::Instance()).Page();
}

std::vector<Ref<Transform>> Refs(const std::vector<Transform*>& list)
{
    // Null entries are kept as empty refs; PlayFx skips them.
    std::vector<Ref<Transform>> refs;
    refs.reserve(list.size());
    for (Transform* t : list)
        refs.emplace_back(t);
    return refs;
}

// One case for both legs: out to `multiplier` × base, then back to base.
TweenCase Bounce(const Ref<Transform>& target, Vector3 base, float multiplier, float inDuration, Platform::Ease inEase,
                 float outDuration, Platform::Ease outEase)
{
    // The tween's value runs linearly from 0 to the total duration, so it equals the elapsed time
    // and each leg can apply its own ease. With 0.08 s in, 0.4 s out, multiplier 1.06 and base 2,
    // the scale is 2.12 at 0.08 s and back to 2 at 0.48 s.
    const float total = inDuration + outDuration;
    return TweenService::DoFloat(0.0f, total, total,
                                 [target, base, multiplier, inDuration, inEase, outDuration, outEase](float time) {
                                     Transform* t = target.Get();
                                     if (!t)
                                         return;
                                     // An inDuration of zero skips the first leg and its division;
                                     // outDuration has to be above zero.
                                     const float k = time < inDuration
                                         ? 1.0f + (multiplier - 1.0f) * Platform::Evaluate(inEase, time / inDuration)
                                         : multiplier + (1.0f - multiplier) *
                                                            Platform::Evaluate(outEase, (time - inDuration) / outDuration);
                                     t->SetLocalScale(base * k);
                                 })
        .SetEase(Platform::Ease::Linear)
        .SetUnscaledTime(true)
        .LinkTo([target] { return static_cast<bool>(target); });
}

// Starts from the scale the transform has now, which is read without a check, so callers make sure
// the target is alive first. After that the setter and the link watch it.
TweenCase ScaleTo(const Ref<Transform>& target, Vector3 to, float duration, Platform::Ease ease)
{
    Transform* t = target.Get();
    return TweenService::DoVector3(t->localScale(), to, duration,
                                   [target](Vector3 value) {
                                       if (Transform* live = target.Get())
                                           live->SetLocalScale(value);
                                   })
        .SetEase(ease)
        .SetUnscaledTime(true)
        .LinkTo([target] { return static_cast<bool>(target); });
}

// Plays one effect at unit scale on each live point. Only when none is left does it fall back to a
// single effect at the centre of the focus point's bounds, scaled to their largest side: a size of
// 2 × 5 × 3 gives 5.
void PlayFx(const char* pointParticle, const char* fittedParticle, const Ref<Transform>& focusPoint,
            const std::vector<Ref<Transform>>& fxPoints)
{
    bool anyPoint = false;
    for (const Ref<Transform>& point : fxPoints) {
        if (Transform* p = point.Get()) {
            Platform::ParticleService::Play(pointParticle, p->position(), 1.0f);
            anyPoint = true;
        }
    }
    if (anyPoint)
        return;
    Transform* focus = focusPoint.Get();
    if (!focus)
        return;
    const Platform::Bounds bounds = CameraController::GetVisualBounds(focus);
    const Vector3 size = bounds.size();
    const float largest = std::max({size.x, size.y, size.z});
    // Nothing drawn under the focus point: a unit effect rather than an invisible one.
    Platform::ParticleService::Play(fittedParticle, bounds.center, largest > 0.0f ? largest : 1.0f);
}

// Whatever the sequence starts goes through here, so that KillSequence can cancel it. Finished
// cases stay in the list until it is cleared, which is why the running checks ask IsActive instead
// of looking at the size.
void Record(TweenCase tween)
{
    sequence.tweens.push_back(std::move(tween));
}

void ReturnStep()
{
    CameraController::SetState(CameraState::Start);
    if (UIPage* page = StartScreenPage().Get())
        UIController::ShowPage(page);
    // The callback is moved out and the state emptied before it is called, so it already sees the
    // sequence as not running and may start a new Play without its own callback being wiped
    // afterwards.
    std::function<void()> done = std::move(sequence.onComplete);
    sequence.onComplete = nullptr;
    sequence.tweens.clear();
    if (done)
        done();
}

// A target that died during the charge only loses the swap and the bounce; the return is still
// scheduled, so the camera and the start screen come back.
void BurstStep()
{
    // Comes before the swap because the points and the focus were captured from the old look,
    // which the swap may remove.
    PlayFx(UpgradeVisualSequence::PointBurstParticle, UpgradeVisualSequence::FittedBurstParticle, sequence.focusPoint,
           sequence.fxPoints);
    IUpgradeVisualTarget* target = LiveTarget();
    if (target)
        target->SetPermanentVisual(sequence.prefab);
    Platform::SoundService::PlaySound("reward_sparkle");

    // The new look may bring new scale targets; the ones that stayed keep their rest scale.
    std::vector<ScaleTarget> next;
    if (target) {
        const std::vector<Transform*> fresh = target->UpgradeScaleTargets();
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (!fresh[i])
                continue;
            ScaleTarget entry{Ref<Transform>(fresh[i]), fresh[i]->localScale()};
            // A transform that stayed is still enlarged here, so its current scale is not its rest
            // scale. With a rest of 2 it now stands at 2.5; taking that as the base would start
            // the bounce at 3.125 and leave it at 2.5 for good.
            if (i < sequence.scaleTargets.size() && sequence.scaleTargets[i].transform.Get() == fresh[i])
                entry.baseScale = sequence.scaleTargets[i].baseScale;
            next.push_back(entry);
        }
    }
    sequence.scaleTargets = std::move(next);
    for (const ScaleTarget& entry : sequence.scaleTargets) {
        Transform* t = entry.transform.Get();
        if (!t)
            continue;
        // New transforms jump to the charged scale too, so old and new parts settle together.
        t->SetLocalScale(entry.baseScale * UpgradeVisualSequence::ChargeScaleMultiplier);
        Record(ScaleTo(entry.transform, entry.baseScale, UpgradeVisualSequence::BounceBackDuration,
                       Platform::Ease::OutElastic));
    }
    // Timed on its own rather than on a target's animation: a target destroyed mid-bounce must
    // not leave the start screen hidden for good.
    Record(TweenService::DelayedCall(UpgradeVisualSequence::BounceBackDuration + UpgradeVisualSequence::ReturnDelay,
                                     ReturnStep));
}

void ChargeStep()
{
    PlayFx(UpgradeVisualSequence::PointChargeParticle, UpgradeVisualSequence::FittedChargeParticle,
           sequence.focusPoint, sequence.fxPoints);
    for (const ScaleTarget& entry : sequence.scaleTargets) {
        if (!entry.transform)
            continue;
        Record(ScaleTo(entry.transform, entry.baseScale * UpgradeVisualSequence::ChargeScaleMultiplier,
                       UpgradeVisualSequence::ChargeDuration, Platform::Ease::InCubic));
    }
    Record(TweenService::DelayedCall(UpgradeVisualSequence::ChargeDuration, BurstStep));
}

// With restore, a bounce cut short goes back to its rest scale. One that had finished is left
// alone, since its scale may have been changed since.
void ForgetMinorBounce(bool restore)
{
    for (std::size_t i = 0; i < minorBounceTweens.size(); ++i) {
        TweenCase& tween = minorBounceTweens[i];
        // Has to be read before Kill, which ends the activity it asks about.
        const bool running = tween.IsActive();
        tween.Kill();
        if (restore && running && i < minorBounceTargets.size())
            if (Transform* t = minorBounceTargets[i].Get())
                t->SetLocalScale(minorBounceBaseScales[i]);
    }
    minorBounceTweens.clear();
    minorBounceTargets.clear();
    minorBounceBaseScales.clear();
}

} // namespace

// A null target returns at once and onComplete is not called. Starting over a running sequence
// drops the earlier callback uncalled.
void UpgradeVisualSequence::Play(IUpgradeVisualTarget* target, const Platform::Prefab& newVisualPrefab,
                                 std::function<void()> onComplete)
{
    if (!target)
        return;
    if (UIPage* page = StartScreenPage().Get())
        UIController::HidePage(page);
    CameraController::FocusOnUpgrade(target->FocusPoint(), target->UpgradeFocusPadding());

    // Has to precede the capture below: it puts enlarged transforms back to rest, and the scales
    // read next become the new rest scales.
    KillSequence();
    // A minor bounce still running would be taken for the rest scale and kept for good.
    ForgetMinorBounce(true);
    sequence.target = target;
    auto* object = dynamic_cast<Platform::Object*>(target);
    sequence.targetObject = Ref<Platform::Object>(object);
    sequence.targetWatched = object != nullptr;
    sequence.focusPoint = Ref<Transform>(target->FocusPoint());
    sequence.fxPoints = Refs(target->UpgradeFxPoints());
    sequence.scaleTargets.clear();
    for (Transform* t : target->UpgradeScaleTargets())
        if (t)
            sequence.scaleTargets.push_back({Ref<Transform>(t), t->localScale()});
    sequence.prefab = newVisualPrefab;
    sequence.onComplete = std::move(onComplete);

    if (!TweenService::Instance()) {
        // Nothing could time the steps: swap the look and come back at once.
        if (IUpgradeVisualTarget* live = LiveTarget())
            live->SetPermanentVisual(sequence.prefab);
        // Here onComplete runs before Play returns.
        ReturnStep();
        return;
    }
    Record(TweenService::DelayedCall(ZoomDuration, ChargeStep));
}

void UpgradeVisualSequence::PlayMinorBounce(IUpgradeVisualTarget* target)
{
    // Runs before the null check, so a null target still stops the current bounce. Restoring first
    // keeps repeated calls from building on a half-enlarged scale.
    ForgetMinorBounce(true);
    if (!target)
        return;
    for (Transform* t : target->UpgradeScaleTargets()) {
        if (!t)
            continue;
        Ref<Transform> ref(t);
        minorBounceTargets.push_back(ref);
        minorBounceBaseScales.push_back(t->localScale());
        minorBounceTweens.push_back(Bounce(ref, t->localScale(), MinorBounceScaleMultiplier, MinorBounceInDuration,
                                           Platform::Ease::OutCubic, MinorBounceOutDuration, Platform::Ease::OutElastic));
    }
}

// Drops onComplete without calling it and leaves the camera and the start screen as they are; a
// caller that wants them back has to do that itself. With nothing running, no scale is touched.
void UpgradeVisualSequence::KillSequence()
{
    // Cancelled mid-charge or mid-bounce, a target would stay enlarged: put it back to rest.
    const bool running = IsSequenceRunning();
    for (TweenCase& tween : sequence.tweens)
        tween.Kill();
    sequence.tweens.clear();
    if (running)
        for (const ScaleTarget& entry : sequence.scaleTargets)
            if (Transform* t = entry.transform.Get())
                t->SetLocalScale(entry.baseScale);
    sequence.onComplete = nullptr;
}

void UpgradeVisualSequence::Unload()
{
    KillSequence();
    // Follows the kill, which needs the recorded tweens and rest scales. This also lets go of the
    // target, prefab and refs that KillSequence keeps.
    sequence = Sequence{};
    // No restore: the bounced transforms keep the scale they have.
    ForgetMinorBounce(false);
}

bool UpgradeVisualSequence::IsSequenceRunning()
{
    return std::any_of(sequence.tweens.begin(), sequence.tweens.end(),
                       [](const TweenCase& tween) { return tween.IsActive(); });
}

// Counts timers as well as scale tweens: a charge on two targets gives 3, two scales and the timer
// for the burst.
std::size_t UpgradeVisualSequence::RunningSequenceTweens()
{
    return static_cast<std::size_t>(std::count_if(sequence.tweens.begin(), sequence.tweens.end(),
                                                  [](const TweenCase& tween) { return tween.IsActive(); }));
}

} // namespace Kestova
