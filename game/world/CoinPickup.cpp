#include "game/world/CoinPickup.h"

#include "economy/CurrencyController.h"
#include "game/core/RunCoinsController.h"
#include "game/world/CourseEvents.h"
#include "game/world/PickupMotionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/services/SoundService.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"

namespace Kestova {

using namespace Platform;

namespace {
Vector3 LerpVector(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
} // namespace

void CoinPickup::Awake()
{
    Pickup::Awake();
    basePosition = transform().position();
    if (model) {
        modelBasePosition = model->localPosition();
        modelBaseScale = model->localScale();
    }
    // Idle motion runs only in active chunks: a disabled coin costs nothing per frame and still
    // hears its trigger.
    SetEnabled(false);
}

void CoinPickup::OnChunkActivated()
{
    chunkActive = true;
    SetEnabled(true);
}

void CoinPickup::OnChunkDeactivated()
{
    chunkActive = false;
    SetEnabled(false);
}

void CoinPickup::Update()
{
    if (!chunkActive)
        return;
    transform().SetPosition(basePosition + Vector3(0.0f, PickupMotionController::BobOffset(), 0.0f));
    if (model)
        model->SetRotation(PickupMotionController::Rotation());
}

void CoinPickup::OnDestroy() { collectTweenCase.Kill(); }

void CoinPickup::OnCollected(ICoursePlayer&)
{
    SoundService::PlaySound(CoinSound, 1.0f);
    const bool coins = currencyType == CurrencyType::Coins;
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
    e.oneTime = IsOneTime() || !coins;
    CourseEvents::Raise(e);
}

void CoinPickup::SetVisualActive(GameObject& v, bool active, bool animated)
{
    collectTweenCase.Kill();
    if (model) {
        model->SetLocalPosition(modelBasePosition);
        model->SetLocalScale(modelBaseScale);
    }
    if (!animated || active) {
        v.SetActive(active);
        return;
    }
    collectingVisual = &v;
    const float total = squashDuration + riseDuration;
    Ref<CoinPickup> self(this);
    collectTweenCase = TweenService::DoFloat(0.0f, total, total, [self](float t) {
                           if (CoinPickup* coin = self.Get())
                               coin->StepCollect(t);
                       })
                           .SetEase(Ease::Linear)
                           .OnComplete([self] {
                               if (CoinPickup* coin = self.Get(); coin && coin->collectingVisual)
                                   coin->collectingVisual->SetActive(false);
                           });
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
    const float u = riseDuration > 0.0f ? Mathf::Clamp01((t - squashDuration) / riseDuration) : 1.0f;
    model->SetLocalPosition(modelBasePosition + Vector3(0.0f, 1.0f, 0.0f) * riseHeight * Evaluate(Ease::OutQuad, u));
    const float b = Mathf::Clamp01(Evaluate(Ease::InQuad, u));
    model->SetLocalScale(modelBaseScale * LerpVector(squashScale, Vector3(0.0f), b));
}

} // namespace Kestova
