#pragma once
// The advertising service the game asks for rewarded videos and interstitials. Game code talks to
// the static Advertising access point; a provider (an ad network's adapter, or the placeholder
// TestAdvertisingProvider) does the showing. Every callback arrives exactly once, on the main
// thread; a request refused at once is answered inside the call.
#include <functional>
#include <memory>
#include <string_view>

namespace Platform {

class IAdvertisingProvider {
public:
    virtual ~IAdvertisingProvider() = default;
    virtual bool IsRewardedVideoLoaded() const = 0;
    // onFinished(success) exactly once, on the main thread.
    virtual void ShowRewardedVideo(std::string_view analyticsEvent, bool showErrorMessage,
                                   std::function<void(bool)> onFinished) = 0;
    // onClosed(displayed) exactly once, on the main thread.
    virtual void ShowInterstitial(std::string_view analyticsEvent, bool ignoreConditions,
                                  std::function<void(bool)> onClosed) = 0;
};

// Process-wide access point; without a provider: no video loaded, a rewarded video fails at
// once (callback false), an interstitial is not displayed (callback false at once).
class Advertising {
public:
    static void SetProvider(std::shared_ptr<IAdvertisingProvider> provider); // nullptr clears
    static IAdvertisingProvider* Provider();
    static bool IsRewardedVideoLoaded();
    static void ShowRewardedVideo(std::string_view analyticsEvent, bool showErrorMessage,
                                  std::function<void(bool)> onFinished);
    static void ShowInterstitial(std::string_view analyticsEvent, bool ignoreConditions,
                                 std::function<void(bool)> onClosed);
};

} // namespace Platform
