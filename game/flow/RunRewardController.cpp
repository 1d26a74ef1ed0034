#include "game/flow/RunRewardController.h"

#include <limits>

#include "economy/CurrencyController.h"
#include "persistence/SaveController.h"
#include "platform/services/Advertising.h"

namespace Kestova {

namespace {

PendingRunRewardSave* Record()
{
    return SaveController::GetSaveObject<PendingRunRewardSave>(RunRewardController::SaveKey);
}

void RequestSave()
{
    SaveController::MarkAsSaveIsRequired();
    SaveController::Save(false, true);
}

} // namespace

RunRewardController::RunRewardController() : self(std::make_shared<RunRewardController*>(this)) {}

RunRewardController::~RunRewardController()
{
    *self = nullptr;
}

void RunRewardController::Decide(int attempt, int amount)
{
    if (pending)
        Credit();
    pending = Pending{attempt, amount < 0 ? 0 : amount, false, false};
    Store();
    RequestSave();
}

void RunRewardController::AddCoins(int attempt, int coins)
{
    if (!pending || pending->attempt != attempt || coins <= 0)
        return;
    const std::int64_t sum = static_cast<std::int64_t>(pending->amount) + coins;
    pending->amount = sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                     : static_cast<int>(sum);
    Store();
    RequestSave();
}

bool RunRewardController::RequestDouble(std::function<void(int)> onDoubled)
{
    if (!pending || pending->doubled || videoShowing || !Platform::Advertising::IsRewardedVideoLoaded())
        return false;
    videoShowing = true;
    std::weak_ptr<RunRewardController*> owner = self;
    const int attempt = pending->attempt;
    Platform::Advertising::ShowRewardedVideo(AnalyticsEvent, true, [owner, attempt, onDoubled](bool success) {
        if (auto alive = owner.lock(); alive && *alive)
            (*alive)->OnVideoFinished(attempt, success, onDoubled);
    });
    return true;
}

void RunRewardController::OnVideoFinished(int attempt, bool success, const std::function<void(int)>& onDoubled)
{
    videoShowing = false;
    // The video may end after the reward it was meant for has been paid out.
    if (!success || !pending || pending->attempt != attempt || pending->doubled)
        return;
    const std::int64_t doubled = static_cast<std::int64_t>(pending->amount) * 2;
    pending->amount = doubled > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                          : static_cast<int>(doubled);
    pending->doubled = true;
    Store();
    RequestSave();
    if (onDoubled)
        onDoubled(pending->amount);
}

std::optional<RunRewardCredit> RunRewardController::Credit()
{
    if (!pending)
        return std::nullopt;
    // Without a wallet there is nowhere to pay into: the record waits for a start that has one.
    if (pending->amount > 0 && !CurrencyController::IsInitialized())
        return std::nullopt;
    const RunRewardCredit credit{pending->attempt, pending->amount, pending->doubled, pending->carriedOver};
    pending.reset();
    if (credit.amount > 0)
        CurrencyController::Add(CurrencyType::Coins, credit.amount, "");
    Store();
    // No write of its own: until the next one the file still holds the record with the old
    // balance, which the next start credits; every later write carries both changes together.
    SaveController::MarkAsSaveIsRequired();
    if (onCredited)
        onCredited(credit);
    return credit;
}

std::optional<RunRewardCredit> RunRewardController::CreditCarriedOver()
{
    if (pending)
        return std::nullopt;
    const PendingRunRewardSave* record = Record();
    if (!record || !record->pending)
        return std::nullopt;
    pending = Pending{record->attempt, record->amount < 0 ? 0 : record->amount, record->doubled, true};
    std::optional<RunRewardCredit> credit = Credit();
    // Written at once and on this thread: the game scene is still being built, and neither an
    // autosave nor the save worker then falls into the first run.
    if (credit)
        SaveController::Save(false, false);
    return credit;
}

void RunRewardController::Store()
{
    PendingRunRewardSave* record = Record();
    if (!record)
        return;
    record->pending = pending.has_value();
    record->attempt = pending ? pending->attempt : 0;
    record->amount = pending ? pending->amount : 0;
    record->doubled = pending && pending->doubled;
}

} // namespace Kestova
