/*
 * Forwards advertising calls to one process-wide provider kept in a shared pointer. When the slot
 * is empty, the show calls answer their callback with false themselves, so game code needs no
 * check for a provider.
 */
#include "platform/services/Advertising.h"

#include <utility>

namespace Platform {

namespace {

std::shared_ptr<IAdvertisingProvider>& Slot()
{
    // Built on first use, so a provider can be set during static initialisation in any order.
    static std::shared_ptr<IAdvertisingProvider> provider;
    return provider;
}

} // namespace

void Advertising::SetProvider(std::shared_ptr<IAdvertisingProvider> provider) { Slot() = std::move(provider); }

// The raw pointer owns nothing; don't keep it across a SetProvider call.
IAdvertisingProvider* Advertising::Provider() { return Slot().get(); }

bool Advertising::IsRewardedVideoLoaded()
{
    const auto provider = Slot();
    return provider && provider->IsRewardedVideoLoaded();
}

void Advertising::ShowRewardedVideo(std::string_view analyticsEvent, bool showErrorMessage,
                                    std::function<void(bool)> onFinished)
{
    // A local owner keeps the provider alive should a callback replace it mid-call.
    const auto provider = Slot();
    if (provider) {
        provider->ShowRewardedVideo(analyticsEvent, showErrorMessage, std::move(onFinished));
        return;
    }
    // Calling an empty std::function throws, so a caller that passed no callback is skipped.
    if (onFinished)
        onFinished(false);
}

void Advertising::ShowInterstitial(std::string_view analyticsEvent, bool ignoreConditions,
                                   std::function<void(bool)> onClosed)
{
    const auto provider = Slot();
    if (provider) {
        provider->ShowInterstitial(analyticsEvent, ignoreConditions, std::move(onClosed));
        return;
    }
    if (onClosed)
        onClosed(false);
}

} // namespace Platform
