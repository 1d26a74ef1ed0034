/*
 * Credits a taken pickup and runs its squash-and-rise animation. OnCollected makes the payment and
 * raises the event; SetVisualActive switches the visual at once or starts the animation.
 * AdvanceCollect then keeps the clock, StepCollect turns it into a pose, and StopCollect cancels.
 * Poses are computed from the one saved in Awake, so repeated collects do not add up.
 */
#include "game/world/CoinPickup.h"

#include <algorithm>

#include "economy/CurrencyController.h"
#include "game/core/RunCoinsController.h"
#include "game/world/CourseEvents.h"
#include "game/world/PickupMotionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/services/SoundService.h"
#include "platform/tween/Ease.h"

namespace Kestova {

using namespace Platform;

namespace {
Vector3 LerpVector(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
} // namespace

void CoinPickup::Awake()
{
    Pickup::Awake();
    if (model) {
        modelBasePosition = model->localPosition();
        modelBaseScale = model->localScale();
    }
    // Idle motion runs only in active chunks: a disabled coin costs nothing per frame and still
    // hears its trigger.
    SetEnabled(false);
}

void CoinPickup::OnDestroy()
{
    StopCollect();
    Pickup::OnDestroy();
}

void CoinPickup::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
    JoinIdleMotion();
}

void CoinPickup::OnChunkDeactivated()
{
    chunkActive = false;
    // A collect animation left behind ends at once.
    AdvanceCollect(squashDuration + riseDuration);
    SetEnabled(false);
    LeaveIdleMotion();
}

void CoinPickup::OnCollected(ICoursePlayer&)
{
    SoundService::PlaySound(CoinSound, 1.0f);
    const bool coins = currencyType == CurrencyType::Coins;
    // Other currencies are paid in directly. Repeatable coins go to the run's total, while
    // one-time coins are paid in at once and reach the run through AddCredited instead of Add.
    if (!coins) {
        CurrencyController::Add(currencyType, amount);
    } else if (!IsOneTime()) {
        RunCoinsController::Add(amount);
    } else {
        CurrencyController::Add(CurrencyType::Coins, amount);
        RunCoinsController::AddCredited(amount);
    }
    CourseEvent e;
    e.kind = coins ? CourseEventKind::CoinTaken : CourseEventKind::GemTaken;
    e.position = transform().position();
    e.amount = amount;
    // Currencies other than coins are flagged one-time even when the pickup itself is not.
    e.oneTime = IsOneTime() || !coins;
    CourseEvents::Raise(e);
}

void CoinPickup::SetVisualActive(GameObject& v, bool active, bool animated)
{
    // Cancels a running animation before the pose is restored; a coin shown again would otherwise
    // keep its raised, shrunken pose.
    StopCollect();
    if (model) {
        model->SetLocalPosition(modelBasePosition);
        model->SetLocalScale(modelBaseScale);
    }
    // An animated hide alone is deferred: the visual stays active until AdvanceCollect reaches the
    // end.
    if (!animated || active) {
        v.SetActive(active);
        return;
    }
    // Stepped by the PickupMotionController while the coin is enabled (it is taken in an active
    // chunk, so it is): no tween to allocate per coin taken.
    collectingVisual = &v;
    collectTime = 0.0f;
    if (PickupMotionController* motion = PickupMotionController::Current())
        motion->AddCollecting(*this);
}

void CoinPickup::StopCollect()
{
    collectingVisual = nullptr;
    collectTime = -1.0f;
    // A slot of zero or more marks the coin as listed with the motion controller, so repeated
    // calls do nothing further.
    if (collectSlot >= 0) {
        if (PickupMotionController* motion = PickupMotionController::Find())
            motion->RemoveCollecting(*this);
        collectSlot = -1;
    }
}

void CoinPickup::AdvanceCollect(float dt)
{
    if (!collectingVisual)
        return;
    collectTime += dt;
    const float total = squashDuration + riseDuration;
    StepCollect(std::min(collectTime, total));
    if (collectTime >= total) {
        // Saved first, because StopCollect clears the member.
        GameObject* v = collectingVisual;
        StopCollect();
        v->SetActive(false);
    }
}

void CoinPickup::StepCollect(float t)
{
    if (!model)
        return;
    if (t < squashDuration) {
        const float a = Mathf::Clamp01(Evaluate(Ease::OutQuad, t / squashDuration));
        model->SetLocalScale(modelBaseScale * LerpVector(Vector3(1.0f), squashScale, a));
        return;
    }
    // A zero rise time goes straight to the end pose instead of dividing by zero.
    const float u = riseDuration > 0.0f ? Mathf::Clamp01((t - squashDuration) / riseDuration) : 1.0f;
    model->SetLocalPosition(modelBasePosition + Vector3(0.0f, 1.0f, 0.0f) * riseHeight * Evaluate(Ease::OutQuad, u));
    // Halfway through, the ease-out rise has covered 75% of the height but the ease-in shrink just
    // 25%, so the coin lifts clearly before it vanishes.
    const float b = Mathf::Clamp01(Evaluate(Ease::InQuad, u));
    model->SetLocalScale(modelBaseScale * LerpVector(squashScale, Vector3(0.0f), b));
}

} // namespace Kestova
