#pragma once
// Stands in for an ad network: shows a full-screen placeholder page (a persistent root object
// "Advertisement" with a canvas sorted above everything, a raycast-blocking image and a text) for
// a few seconds of unscaled time, then calls back and removes the page. Records every request.
//
// One advertisement at a time: a request made while one is showing is refused at once (callback
// false, recorded with result false, engine-log warning). A rewarded video that is not loaded
// fails at once; an interstitial whose display conditions fail (interstitialShown false, unless
// the caller ignores conditions) is not displayed and answered false at once. Without a running
// engine nothing can be shown: the request is refused the same way.
//
// If the placeholder is destroyed before its time is up, the callback comes with false in the
// next frame of the same engine; when that engine is torn down instead, the callback is dropped,
// so nothing is called back into a torn-down game.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Advertising.h"

namespace Platform {

class TestAdvertisingProvider : public IAdvertisingProvider {
public:
    // Name of the placeholder's root object.
    static constexpr const char* PageObjectName = "Advertisement";
    // Above every page canvas.
    static constexpr int PageSortingOrder = 32000;

    struct Settings {
        bool rewardedLoaded = true;
        bool rewardedSucceeds = true;
        bool interstitialShown = true;
        float rewardedSeconds = 3.0f;     // s of unscaled time
        float interstitialSeconds = 2.0f; // s of unscaled time
    } settings;

    enum class Kind { RewardedVideo, Interstitial };
    // flag: showErrorMessage for a rewarded video, ignoreConditions for an interstitial.
    struct Request {
        Kind kind;
        std::string analyticsEvent;
        bool flag;
        bool result;
    };

    TestAdvertisingProvider();
    ~TestAdvertisingProvider() override;

    bool IsRewardedVideoLoaded() const override;
    void ShowRewardedVideo(std::string_view analyticsEvent, bool showErrorMessage,
                           std::function<void(bool)> onFinished) override;
    void ShowInterstitial(std::string_view analyticsEvent, bool ignoreConditions,
                          std::function<void(bool)> onClosed) override;

    const std::vector<Request>& Requests() const; // finished ones, in order
    bool IsShowing() const;

    // Shared with the placeholder page, which may outlive the provider.
    struct State;

private:
    void Show(Kind kind, std::string_view analyticsEvent, bool flag, bool result, float seconds,
              std::function<void(bool)> callback);
    void Refuse(Kind kind, std::string_view analyticsEvent, bool flag, std::function<void(bool)> callback);

    std::shared_ptr<State> state;
};

} // namespace Platform
