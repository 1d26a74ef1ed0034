/*
 * Simulates advertisements from a few settings. A request is either refused, which records it and
 * answers false on the spot, or it builds a page whose component counts unscaled time. However the
 * page ends, it goes through Finish, which frees the provider for the next request and records the
 * outcome. The provider owns the shared State and the page refers to it weakly, so either may go
 * first. A page destroyed early hands its callback to a queue belonging to the engine, which runs
 * it in a later frame.
 */
#include "platform/services/TestAdvertisingProvider.h"

#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform {

// Once the provider is gone, a page can no longer reach this and its outcome goes unrecorded,
// though its callback is still answered. The showing flag is true from the end of Show until
// Finish.
struct TestAdvertisingProvider::State {
    std::vector<Request> requests;
    bool showing = false;
};

namespace {

// Callbacks of placeholders destroyed before their time, delivered in the next frame of the
// engine that destroyed them. The engine owns it, so a teardown drops them uncalled.
class DeferredAdCallbacks final : public EngineSystem {
public:
    static DeferredAdCallbacks* For(Engine& engine)
    {
        // Only the address matters: it identifies this system within the engine. As the key is
        // local to this function, nothing else can register under it, which makes the static_cast
        // below valid.
        static const char key = 0;
        if (auto* found = engine.FindOwnedSystem(&key))
            return static_cast<DeferredAdCallbacks*>(found);
        return static_cast<DeferredAdCallbacks*>(&engine.AdoptSystem(&key, std::make_unique<DeferredAdCallbacks>()));
    }

    void Queue(std::function<void()> call) { pending.push_back(std::move(call)); }

    void FrameUpdate(float, float) override
    {
        if (pending.empty())
            return;
        // The list is moved out first because a callback may queue another one, which would
        // otherwise grow the vector being looped over. The new entry waits for the next frame.
        auto due = std::move(pending);
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        pending.clear();
        for (auto& call : due)
            call();
    }

private:
    std::vector<std::function<void()>> pending;
};

// Show fills in the public fields right after adding the component. Finish runs at most once per
// page, from Update or from OnDestroy, with the finished flag deciding between them.
class AdvertisementPage final : public Behaviour {
public:
    std::weak_ptr<TestAdvertisingProvider::State> owner;
    TestAdvertisingProvider::Request request{};
    float seconds = 0.0f; // s of unscaled time
    std::function<void(bool)> callback;

    void Update() override
    {
        if (finished)
            return;
        // With seconds at 3 and a rounded sum of 2.999995, the tolerance ends the page in this
        // frame. A duration of 0 ends it at the first Update.
        elapsed += Time::unscaledDeltaTime();
        // The tolerance keeps float frame times from making the page a frame late.
        if (elapsed + 1e-5f >= seconds)
            Finish(request.result);
    }

    void OnDestroy() override
    {
        // A page that ran its full time also gets here, through the Destroy call in Finish;
        // returning keeps the callback from being answered twice.
        if (finished)
            return;
        // Destroyed before its time: the advertisement counts as failed. Answering inside the
        // teardown could reach objects that are going away with it, so the answer waits a frame.
        auto call = Finish(false, false);
        if (!call)
            return;
        // By now the provider is already free and the outcome recorded; only the callback waits.
        // Without a current engine it is dropped.
        if (Engine* engine = Engine::Current())
            DeferredAdCallbacks::For(*engine)->Queue([call = std::move(call)] { call(false); });
    }

private:
    // Records the outcome and frees the provider; returns the callback when not calling it.
    std::function<void(bool)> Finish(bool result, bool callNow = true)
    {
        // Set before the destroy and the callback below, since either could lead back into this
        // page.
        finished = true;
        // Until now the request held the planned result. A rewarded video set to succeed but
        // destroyed early is recorded as false.
        request.result = result;
        // Held in a local so that the function outlives the page if the component is deleted while
        // it runs.
        auto call = std::move(callback);
        callback = nullptr;
        // Updated before the callback is called, so that the callback can show the next
        // advertisement and finds this one in Requests().
        if (auto state = owner.lock()) {
            state->showing = false;
            state->requests.push_back(request);
        }
        if (!callNow)
            return call;
        Object::Destroy(&gameObject());
        if (call)
            call(result);
        return nullptr;
    }

    float elapsed = 0.0f;
    bool finished = false;
};

const char* KindName(TestAdvertisingProvider::Kind kind)
{
    return kind == TestAdvertisingProvider::Kind::RewardedVideo ? "Rewarded video" : "Advertisement";
}

} // namespace

TestAdvertisingProvider::TestAdvertisingProvider() : state(std::make_shared<State>()) {}

TestAdvertisingProvider::~TestAdvertisingProvider() = default;

bool TestAdvertisingProvider::IsRewardedVideoLoaded() const { return settings.rewardedLoaded; }

const std::vector<TestAdvertisingProvider::Request>& TestAdvertisingProvider::Requests() const
{
    // The live list, refusals included, in the order of their outcome: a request refused while
    // another is showing stands ahead of the one being shown.
    return state->requests;
}

bool TestAdvertisingProvider::IsShowing() const { return state->showing; }

void TestAdvertisingProvider::ShowRewardedVideo(std::string_view analyticsEvent, bool showErrorMessage,
                                                std::function<void(bool)> onFinished)
{
    // Tested before the check for a page already showing, so an unloaded video is refused without
    // that warning. showErrorMessage affects only the log line; the callback gets its false either
    // way.
    if (!settings.rewardedLoaded) {
        if (showErrorMessage)
            Debug::Log("[TestAdvertisingProvider]: Rewarded video is not available right now.");
        Refuse(Kind::RewardedVideo, analyticsEvent, showErrorMessage, std::move(onFinished));
        return;
    }
    // The result and duration are copied now, so changing the settings while the page is up does
    // not affect it.
    Show(Kind::RewardedVideo, analyticsEvent, showErrorMessage, settings.rewardedSucceeds, settings.rewardedSeconds,
         std::move(onFinished));
}

void TestAdvertisingProvider::ShowInterstitial(std::string_view analyticsEvent, bool ignoreConditions,
                                               std::function<void(bool)> onClosed)
{
    // interstitialShown stands for the network's display conditions (frequency caps and the like).
    if (!settings.interstitialShown && !ignoreConditions) {
        Refuse(Kind::Interstitial, analyticsEvent, ignoreConditions, std::move(onClosed));
        return;
    }
    // A page that runs its time answers true, even when interstitialShown is false and the caller
    // ignored the conditions.
    Show(Kind::Interstitial, analyticsEvent, ignoreConditions, true, settings.interstitialSeconds, std::move(onClosed));
}

void TestAdvertisingProvider::Refuse(Kind kind, std::string_view analyticsEvent, bool flag,
                                     std::function<void(bool)> callback)
{
    // Recorded first, so the callback already sees the entry. The callback runs before the
    // caller's show request returns.
    state->requests.push_back(Request{kind, std::string(analyticsEvent), flag, false});
    if (callback)
        callback(false);
}

void TestAdvertisingProvider::Show(Kind kind, std::string_view analyticsEvent, bool flag, bool result, float seconds,
                                   std::function<void(bool)> callback)
{
    if (state->showing) {
        Debug::LogWarning("[TestAdvertisingProvider]: An advertisement is already showing; the request is refused.");
        Refuse(kind, analyticsEvent, flag, std::move(callback));
        return;
    }
    Engine* engine = Engine::Current();
    // Nothing is created without an engine, and the one null test below covers both a missing
    // engine and a missing root.
    RectTransform* root = engine ? RectTransform::Create(PageObjectName) : nullptr;
    if (!root) {
        Debug::LogWarning("[TestAdvertisingProvider]: No engine is running; the advertisement cannot be shown.");
        Refuse(kind, analyticsEvent, flag, std::move(callback));
        return;
    }
    GameObject& page = root->gameObject();
    // Keeps a scene change during the advertisement from removing the page, which would count as a
    // failure.
    engine->Scenes().DontDestroyOnLoad(&page);
    page.AddComponent<Canvas>()->SetSortingOrder(PageSortingOrder);

    RectTransform* background = RectTransform::Create("Background", root);
    background->Stretch();
    auto* blocker = background->gameObject().AddComponent<Image>();
    blocker->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    blocker->SetRaycastTarget(true);

    RectTransform* label = RectTransform::Create("Label", root);
    label->Stretch();
    auto* text = label->gameObject().AddComponent<Text>();
    text->SetText(KindName(kind));
    text->SetFontSize(64);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The background already takes the pointer input for the whole page, so the label stays out of
    // it.
    text->SetRaycastTarget(false);

    auto* ad = page.AddComponent<AdvertisementPage>();
    ad->owner = state;
    ad->request = Request{kind, std::string(analyticsEvent), flag, result};
    ad->seconds = seconds;
    ad->callback = std::move(callback);
    // Set last, once the page that will clear it exists; no refusal above can leave the provider
    // marked as showing.
    state->showing = true;
}

} // namespace Platform
