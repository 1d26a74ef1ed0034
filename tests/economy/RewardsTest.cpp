/*
 * Runs rewards through a live engine and wallet, from the grant to the views, popups and
 * purchasable offers that follow it. Most holder tests build a RewardsSet, hang a holder with
 * views on it, tick one frame so that the holder's Start binds them, and then call ApplyReward on
 * the set. The test rewards, views and listeners write into one journal, so a single vector
 * comparison checks both what happened and in which order. The reward map and the popup
 * registration are static, so the fixture clears them around each test. Offers adds a price and a
 * button, and carries a purchase across a restart from disk.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/UICurrencyButton.h"
#include "economy/cloud/CurrencyCloud.h"
#include "economy/rewards/CurrencyReward.h"
#include "economy/rewards/CurrencyRewardPreviewSettings.h"
#include "economy/rewards/CurrencyRewardView.h"
#include "economy/rewards/CurrencyRewardsHolder.h"
#include "economy/rewards/GeneratedRewardsMap.h"
#include "economy/rewards/IRewardsPopup.h"
#include "economy/rewards/RewardsMap.h"
#include "economy/rewards/RewardsPopup.h"
#include "economy/rewards/RewardsSet.h"
#include "economy/rewards/SimpleReward.h"
#include "economy/rewards/SingleReward.h"
#include "economy/rewards/UIRewardPreviewItem.h"
#include "persistence/SimpleBoolSave.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "startup/LogManager.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"

using namespace Kestova;
using namespace Platform;
using EconomyTest::EconomyWorld;

namespace {

// A reward that records its grants into a shared journal and can ask to be hidden.
struct JournalReward : Reward {
    // ApplyReward dereferences this without a check, so it must be set before the first grant.
    // Journaled() does that.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool hidden = false;
    // Empty by default. A set whose rewards give no previews has nothing to pop up, and its holder
    // notifies at once.
    RewardPreviewList previews;

    void ApplyReward() override { journal->push_back("grant " + name); }
    RewardPreviewList GetRewardPreviews() const override { return previews; }
    bool CheckDisableState() const override { return hidden; }
};

// Counts how often it is bound and logs purchase and destruction, which lets a test tell a view
// that was bound from one that merely sits in the holder's list.
struct JournalView : RewardView {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int inits = 0;

    void OnInitialized() override { ++inits; }
    void OnPurchased() override { journal->push_back("purchased " + name); }
    // Writes through the pointer while the view is being torn down, so the journal has to outlive
    // the view.
    void OnDestroy() override { journal->push_back("destroyed " + name); }
};

// Leaves Populate to the base, which says so.
struct PlainView : RewardView {
    void OnInitialized() override {}
};

// The smallest concrete holder: a claim that binds itself when it starts.
struct ClaimHolder : RewardsHolder {
    void Start() override { InitializeComponents(); }
};

// Reports opened and closed straight from the hooks, with no transition, so a ShowPage call has
// its full effect by the time it returns.
struct TestPage : UIPage {
    void Init() override {}
    void OnShow() override { NotifyOpened(); }
    void OnHide() override { NotifyClosed(); }
};

// Stands in for the game's popup. It keeps the close callback instead of running it, so the test
// decides when the popup closes. Setting takesOver to false makes it decline, which leaves the
// notification to the holder.
struct FakePopup : IRewardsPopup {
    bool takesOver = true;
    int shown = 0;
    RewardPreviewList lastPreviews;
    SimpleCallback close;

    bool Display(const RewardPreviewList& previews, SimpleCallback closeCallback) override
    {
        ++shown;
        lastPreviews = previews;
        close = std::move(closeCallback);
        return takesOver;
    }
};

// An empty sprite name makes a preview without a picture, which is how the default-picture case is
// built.
std::shared_ptr<const IRewardPreview> Preview(const char* sprite, const char* text)
{
    return std::make_shared<RewardPreview>(Sprite{sprite, {}}, text);
}

std::shared_ptr<CurrencyReward> Currencies(std::vector<CurrencyAmount> entries)
{
    auto reward = std::make_shared<CurrencyReward>();
    reward->currencies = std::move(entries);
    return reward;
}

// Adds the reward map and the journal to the economy world. The journal is a fixture member, so it
// is still alive when TearDown destroys the engine and whatever objects are left in it.
struct Rewards : EconomyWorld {
    LogManager::Capture gameLog;
    std::vector<std::string> journal;

    void SetUp() override
    {
        EconomyWorld::SetUp();
        // Start from an empty map so that a binding replaced by an earlier test cannot leak in,
        // then add the generated pairs and the test's own pair. Without the JournalReward entry a
        // holder would not know which view type that reward asks for.
        RewardsMap::Clear();
        GeneratedRewardsMap::Register();
        RewardsMap::Register<JournalReward, JournalView>();
    }
    void TearDown() override
    {
        // A popup registered by a test is a local of that test and is already gone here, so the
        // pointer is dropped before anything else is taken down.
        RewardsPopup::Register(nullptr);
        RewardsMap::Clear();
        EconomyWorld::TearDown();
    }

    std::shared_ptr<JournalReward> Journaled(std::string name)
    {
        auto reward = std::make_shared<JournalReward>();
        reward->journal = &journal;
        reward->name = std::move(name);
        return reward;
    }
    std::unique_ptr<JournalView> View(std::string name)
    {
        auto view = std::make_unique<JournalView>();
        view->journal = &journal;
        view->name = std::move(name);
        return view;
    }

    // The game object owns the returned holder. Start has not run yet when this returns, so the
    // caller can still add views and change fields, and must tick a frame before expecting
    // anything to be bound. A null set is allowed and leaves the holder inert.
    template <class T = ClaimHolder>
    T* MakeHolder(std::shared_ptr<RewardsSet> set, GameObject* parent = nullptr)
    {
        auto* holder = GameObject::Create("Offer", parent)->AddComponent<T>();
        holder->rewardSet = std::move(set);
        // Logs the holder's own announcement, as opposed to the set's RewardReceived event. Its
        // place in the journal shows whether a popup held it back.
        holder->rewardReceived.Add([this] { journal.push_back("received"); });
        return holder;
    }

    static std::shared_ptr<RewardsSet> SetOf(std::vector<std::shared_ptr<Reward>> rewards)
    {
        auto set = std::make_shared<RewardsSet>();
        set->rewards = std::move(rewards);
        return set;
    }

    int Coins() const { return CurrencyController::Get(CurrencyType::Coins); }
    int Gems() const { return CurrencyController::Get(CurrencyType::Gems); }
};

} // namespace

// ---- Currency rewards and previews ----

TEST_F(Rewards, ACurrencyRewardAddsEveryEntryButReportsTheFirstAmountOfACurrency)
{
    // Coins appear twice on purpose. The grant adds both entries, 100 + 10 + 30 = 140, while
    // GetAmount stops at the first match and reports 10, not 40. Gems go from 5 to 7.
    auto reward = Currencies({{CurrencyType::Coins, 10}, {CurrencyType::Gems, 2}, {CurrencyType::Coins, 30}});
    EXPECT_EQ(reward->GetAmount(CurrencyType::Coins), 10);
    EXPECT_EQ(reward->GetAmount(CurrencyType::Gems), 2);
    // A currency the reward does not hold reads as 0.
    EXPECT_EQ(Currencies({{CurrencyType::Coins, 10}})->GetAmount(CurrencyType::Gems), 0);

    reward->ApplyReward();
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(Gems(), 7);
}

TEST_F(Rewards, OverridePicturesAreChosenByTheFirstMaximumAboveTheAmount)
{
    CurrencyRewardPreviewSettings settings;
    settings.overrides = {{100, {"coins_pile", {}}}, {1000, {"coins_chest", {}}}};
    settings.Init(*database->currencies[0]);
    // The maximum is exclusive: 50 is below 100 and takes the pile, but 100 itself is not and
    // moves on to the chest. 5000 exceeds both maxima and stays with the last picture.
    const struct {
        std::int32_t amount;
        const char* sprite;
    } cases[] = {{50, "coins_pile"}, {100, "coins_chest"}, {500, "coins_chest"}, {5000, "coins_chest"}};
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetOverrideSprite(c.amount).name, c.sprite) << c.amount;

    // Without overrides: the authored picture, else the currency's icon.
    CurrencyRewardPreviewSettings plain;
    plain.Init(*database->currencies[0]);
    EXPECT_EQ(plain.GetOverrideSprite(5000).name, "icon_coin");
    plain.previewSprite = {"coins_preview", {}};
    plain.Init(*database->currencies[0]);
    EXPECT_EQ(plain.GetOverrideSprite(5000).name, "coins_preview");
}

TEST_F(Rewards, PreviewsUseTheCurrencySettingsOrFallBackToItsIcon)
{
    auto settings = std::make_shared<CurrencyRewardPreviewSettings>();
    settings->overrides = {{1000, {"coins_pile", {}}}, {100000, {"coins_chest", {}}}};
    database->currencies[0]->previewSettings = settings;
    // The wallet was built in SetUp, before these settings existed, so the currency is initialised
    // again by hand to take them in.
    database->currencies[0]->Init();

    // 1500 is past the first maximum of 1000 and below 100000, so coins show the chest, with the
    // amount shortened to 1.5K. Gems have no settings and fall back to their icon.
    const RewardPreviewList previews = Currencies({{CurrencyType::Coins, 1500}, {CurrencyType::Gems, 3}})->GetRewardPreviews();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0]->Icon().name, "coins_chest");
    EXPECT_EQ(previews[0]->Text(), "1.5K");
    EXPECT_EQ(previews[1]->Icon().name, "icon_gem");
    EXPECT_EQ(previews[1]->Text(), "3");
    for (const auto& p : previews) {
        EXPECT_EQ(p->SortingOrder(), CurrencyRewardPreviewSettings::DEFAULT_SORING_ORDER);
        EXPECT_FALSE(p->GetCustomUIPrefab());
    }
    EXPECT_TRUE(Currencies({})->GetRewardPreviews().empty());
}

TEST_F(Rewards, TheViewShowsIconsAndAmountsThroughItsPattern)
{
    // Each {0} in the pattern is replaced, so "{0} + {0}" shows the 7 twice, and a pattern without
    // a placeholder is shown as it stands. The short format changes the number before it goes in:
    // 2500 becomes 2.5K.
    const struct {
        const char* pattern;
        bool shortFormat;
        std::int32_t amount;
        const char* shown;
    } cases[] = {
        {"x{0}", false, 2500, "x2500"},
        {"", false, 2500, "2500"}, // an empty pattern shows the number alone
        {"x{0}", true, 2500, "x2.5K"},
        {"{0} + {0}", false, 7, "7 + 7"},
        {"free", false, 7, "free"},
    };
    for (const auto& c : cases) {
        CurrencyRewardView::CurrencyDisplay display;
        display.textFormating = c.pattern;
        display.formatTheNumber = c.shortFormat;
        EXPECT_EQ(CurrencyRewardView::AmountText(display, c.amount), c.shown) << c.pattern;
    }

    // Bound through a holder: each record reads the first amount of its own currency.
    CurrencyRewardView::CurrencyDisplay gems, coins;
    gems.currencyType = CurrencyType::Gems;
    gems.currencyImage = GameObject::Create("GemIcon")->AddComponent<Image>();
    gems.amountText = GameObject::Create("GemText")->AddComponent<Text>();
    // This record has a text but no image, so binding has to cope with a display that is only
    // partly filled in. The gem record keeps the default pattern x{0}.
    coins.amountText = GameObject::Create("CoinText")->AddComponent<Text>();
    coins.textFormating = "";
    auto view = std::make_unique<CurrencyRewardView>();
    view->currencies = {gems, coins};
    CurrencyRewardView* shown = view.get();

    // Gems come first and last here. The gem record must show x3, the first amount, and neither 9
    // nor the sum of 12.
    ClaimHolder* holder = MakeHolder(SetOf({Currencies({{CurrencyType::Gems, 3}, {CurrencyType::Coins, 40}, {CurrencyType::Gems, 9}})}));
    holder->rewardsView.push_back(std::move(view));
    Frames(1);
    EXPECT_EQ(shown->currencies[0].currencyImage->sprite(), "icon_gem");
    EXPECT_EQ(shown->currencies[0].amountText->text(), "x3");
    EXPECT_EQ(shown->currencies[1].amountText->text(), "40");
}

TEST_F(Rewards, AGrantedViewFliesACloudOfItsCurrencyOnlyWhenAsked)
{
    // Index 1 is gems in CoinsAndGems().
    database->currencies[1]->floatingCloud.addToCloud = true;
    GameObject::Create("Currency Cloud")->AddComponent<CurrencyCloud>();
    // The cast gives the null a type, so that the call names a missing Transform parent.
    RectTransform* screen = RectTransform::Create("Screen", static_cast<Transform*>(nullptr));
    screen->SetSizeDelta({1080.0f, 1920.0f});

    auto set = SetOf({Currencies({{CurrencyType::Gems, 3}})});
    ClaimHolder* holder = MakeHolder(set);
    auto view = std::make_unique<CurrencyRewardView>();
    view->spawnCurrencyCloud = true;
    view->currencyCloudType = CurrencyType::Gems;
    view->cloudElementsAmount = 4;
    view->currencyCloudSpawnPoint = RectTransform::Create("Offer Icon", screen);
    view->currencyCloudTargetPoint = RectTransform::Create("Gem Counter", screen);
    CurrencyRewardView* flying = view.get();
    holder->rewardsView.push_back(std::move(view));
    Frames(1);

    // The set is granted directly. The cloud comes from the bound view, which hears of the grant
    // through its holder.
    set->ApplyReward();
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 1u);
    EXPECT_EQ(engineLog.Count(LogType::Error), 0);
    EXPECT_EQ(engineLog.Count(LogType::Warning), 0);
    // No frame runs between the two grants, so the first cloud is still in flight. A count that
    // stays at 1 therefore means that no second cloud was started, not that one replaced the
    // other.
    flying->spawnCurrencyCloud = false;
    set->ApplyReward();
    EXPECT_EQ(CurrencyCloud::ActiveCloudCount(), 1u);
}

// ---- Sets, the map and the single records ----

TEST_F(Rewards, ASetGrantsInOrderSkippingGapsThenAnnouncesAndConcatenatesPreviews)
{
    auto first = Journaled("first");
    first->previews = {Preview("a", "1"), Preview("b", "2")};
    auto second = Journaled("second");
    second->previews = {Preview("c", "3")};
    // The null entry must be stepped over by both the grant and the previews, without ending
    // either loop early.
    auto set = SetOf({first, nullptr, second});
    set->RewardReceived.Add([this] { journal.push_back("set received"); });

    // The set's own event fires once, after the last grant, so a listener sees the rewards already
    // applied.
    set->ApplyReward();
    EXPECT_EQ(journal, (std::vector<std::string>{"grant first", "grant second", "set received"}));
    std::vector<std::string> texts;
    for (const auto& p : set->GetPreviews())
        texts.push_back(p->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3"}));
    // A reward without previews and a null entry both add nothing.
    EXPECT_TRUE(SetOf({Journaled("none"), nullptr})->GetPreviews().empty());
}

TEST_F(Rewards, TheMapBindsRewardTypesToViewTypesAndMakesPrefilledViews)
{
    EXPECT_EQ(RewardsMap::GetView(typeid(CurrencyReward)), std::type_index(typeid(CurrencyRewardView)));
    // An unregistered type gives an empty result instead of an error.
    EXPECT_FALSE(RewardsMap::GetView(typeid(PlainView)));
    RewardsMap::Register(typeid(JournalReward), typeid(PlainView)); // replaces, without a factory
    EXPECT_EQ(RewardsMap::GetView(typeid(JournalReward)), std::type_index(typeid(PlainView)));
    // The map still names a view type for this reward, but the registration by type alone brought
    // no way to build one, so CreateView returns null.
    EXPECT_EQ(RewardsMap::CreateView(*Journaled("x")), nullptr);

    // A view made by the map is already populated: one display record per reward entry, in the
    // same order, with the default pattern.
    std::unique_ptr<RewardView> made = RewardsMap::CreateView(*Currencies({{CurrencyType::Gems, 3}, {CurrencyType::Coins, 9}}));
    auto* view = dynamic_cast<CurrencyRewardView*>(made.get());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->currencies.size(), 2u);
    EXPECT_EQ(view->currencies[0].currencyType, CurrencyType::Gems);
    EXPECT_EQ(view->currencies[1].currencyType, CurrencyType::Coins);
    EXPECT_EQ(view->currencies[1].textFormating, "x{0}");

    // The base Populate only warns, and it names the concrete class, so the message tells which
    // view lacks its override.
    PlainView plain;
    plain.Populate(*Journaled("x"));
    EXPECT_TRUE(gameLog.Contains(LogLevel::Warning,
                                 "[PlainView] Populate() is not overridden. View fields will not be pre-filled by the editor."));
}

TEST_F(Rewards, ASingleRewardIsItsViewsHolderAndGrantsWithOrWithoutAView)
{
    SingleReward single;
    single.reward = Journaled("single");
    single.rewardView = View("view");
    // Init hands the reward and the holder to the view. Everything checked about the view below
    // depends on it.
    single.Init();
    auto* view = static_cast<JournalView*>(single.rewardView.get());
    EXPECT_EQ(view->Holder(), &single);
    EXPECT_EQ(view->GetReward(), single.reward);
    // The view may mark its holder dirty as it would any other, but a single reward has no hidden
    // state to re-check and stays clean.
    view->MarkAsDirty();
    EXPECT_FALSE(single.IsDirty());
    single.ApplyReward();
    EXPECT_EQ(journal, (std::vector<std::string>{"grant single", "purchased view"}));

    // Without a view Init warns and names the reward's type, yet the grant still goes through: 5 +
    // 4 = 9 gems.
    SingleReward bare;
    bare.reward = Currencies({{CurrencyType::Gems, 4}});
    bare.Init();
    bare.ApplyReward();
    EXPECT_EQ(Gems(), 9);
    EXPECT_TRUE(gameLog.Contains(
        LogLevel::Warning, "[SingleReward] rewardView is null for reward 'CurrencyReward'. Assign a view in the Inspector."));

    // A simple reward has no view at all. It grants every entry but offers only the first preview,
    // here the coins, and null when the reward has no previews.
    SimpleReward simple;
    simple.reward = Currencies({{CurrencyType::Coins, 5}, {CurrencyType::Gems, 1}});
    simple.ApplyReward();
    EXPECT_EQ(Coins(), 105);
    ASSERT_NE(simple.GetPreview(), nullptr);
    EXPECT_EQ(simple.GetPreview()->Icon().name, "icon_coin");
    simple.reward = Journaled("no previews");
    EXPECT_EQ(simple.GetPreview(), nullptr);
}

TEST_F(Rewards, APreviewItemShowsThePreviewOrTheDefaultPicture)
{
    // Counts the OnInitialized calls. The hook runs on each Init, so the two calls below give 2,
    // and an item can be reused for another preview.
    struct CountingItem : UIRewardPreviewItem {
        int initialized = 0;
        void OnInitialized() override { ++initialized; }
    };
    GameObject* go = GameObject::Create("Item");
    // Added before Init, because the item is expected to hand out the CanvasGroup found on its own
    // object.
    go->AddComponent<CanvasGroup>();
    auto* item = go->AddComponent<CountingItem>();
    item->image = GameObject::Create("Icon", go)->AddComponent<Image>();
    item->text = GameObject::Create("Text", go)->AddComponent<Text>();

    // The preview has no picture of its own, so the default is shown. The second Init has one,
    // which must win over the same default.
    item->Init(Preview("", "x5"), {"fallback", {}});
    EXPECT_EQ(item->image->sprite(), "fallback");
    EXPECT_EQ(item->text->text(), "x5");
    EXPECT_EQ(item->CanvasGroup(), go->GetComponent<CanvasGroup>());
    item->Init(Preview("gem_big", "x9"), {"fallback", {}});
    EXPECT_EQ(item->image->sprite(), "gem_big");
    EXPECT_EQ(item->initialized, 2);
}

// ---- Holders ----

TEST_F(Rewards, AHolderBindsOnlyTheViewsItsRewardsAskForAndTheLastOfAType)
{
    auto set = SetOf({Journaled("a"), Currencies({{CurrencyType::Coins, 1}})});
    ClaimHolder* holder = MakeHolder(set);
    // Two views of one type with a null between them. The map asks for a JournalView, and the last
    // one in the list is bound, so "early" is never initialised. The gap is skipped.
    holder->rewardsView.push_back(View("early"));
    holder->rewardsView.push_back(nullptr);
    holder->rewardsView.push_back(View("late"));
    auto* early = static_cast<JournalView*>(holder->rewardsView[0].get());
    auto* late = static_cast<JournalView*>(holder->rewardsView[2].get());
    Frames(1);

    EXPECT_TRUE(holder->IsInitialized());
    EXPECT_EQ(early->inits, 0);
    EXPECT_EQ(late->inits, 1);
    EXPECT_EQ(late->GetReward(), set->rewards[0]);
    EXPECT_EQ(late->Holder(), holder);
    EXPECT_EQ(holder->GetView<JournalView>(), late);
    // The currency reward has no view here: simply not presented.
    EXPECT_EQ(holder->GetView<CurrencyRewardView>(), nullptr);
}

TEST_F(Rewards, AHolderWithoutASetSaysSoAndStaysInert)
{
    ClaimHolder* holder = MakeHolder(nullptr);
    holder->rewardsView.push_back(View("view"));
    Frames(1);
    // Counted by its text, so that other errors do not matter. The count below rises to exactly 2,
    // which also shows that the first holder does not repeat its complaint on later frames.
    EXPECT_EQ(engineLog.Count(LogType::Error, "Rewards Set isn't linked!"), 1);
    EXPECT_FALSE(holder->IsInitialized());
    EXPECT_EQ(static_cast<JournalView*>(holder->rewardsView[0].get())->inits, 0);

    // The purchasable offer leaves its button unhooked: a click spends nothing.
    GameObject* buttonObject = GameObject::Create("Buy");
    auto* button = buttonObject->AddComponent<UICurrencyButton>();
    button->button = buttonObject->AddComponent<Button>();
    // The wallet holds 100 coins and the price is 10, so a click that was wired up could pay. The
    // unchanged balance shows that nothing is listening.
    auto* offer = MakeHolder<CurrencyRewardsHolder>(nullptr);
    offer->currencyButton = button;
    offer->price = {CurrencyType::Coins, 10};
    Frames(1);
    EXPECT_EQ(engineLog.Count(LogType::Error, "Rewards Set isn't linked!"), 2);
    button->button->Click();
    EXPECT_EQ(Coins(), 100);
}

TEST_F(Rewards, AGrantWithoutAPopupNotifiesAtOnceThenEveryView)
{
    // The preview matters: with something to show, the holder does ask for a popup, finds none
    // registered, warns and notifies at once.
    auto reward = Journaled("r");
    reward->previews = {Preview("a", "1")};
    auto set = SetOf({reward});
    ClaimHolder* holder = MakeHolder(set);
    holder->rewardsView.push_back(View("first"));
    holder->rewardsView.push_back(std::make_unique<PlainView>());
    holder->rewardsView.push_back(View("second"));

    set->ApplyReward(); // before initialisation: the holder does not listen yet
    EXPECT_EQ(journal, std::vector<std::string>{"grant r"});
    journal.clear();
    Frames(1);
    set->ApplyReward();
    // Only "second" is bound, being the last JournalView, but the purchase is announced to every
    // view in the list, in order. The PlainView between them leaves no trace because it does not
    // log.
    EXPECT_EQ(journal, (std::vector<std::string>{"grant r", "received", "purchased first", "purchased second"}));
    EXPECT_TRUE(gameLog.Contains(LogLevel::Warning, "[RewardsPopup] No IRewardsPopup registered. Skipping popup display."));
}

TEST_F(Rewards, ARegisteredPopupDefersTheNotificationUntilItCloses)
{
    FakePopup popup;
    RewardsPopup::Register(&popup);
    auto reward = Journaled("r");
    reward->previews = {Preview("a", "1"), Preview("b", "2")};
    auto set = SetOf({reward});
    ClaimHolder* holder = MakeHolder(set);
    holder->rewardsView.push_back(View("view"));
    Frames(1);

    set->ApplyReward();
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(popup.lastPreviews.size(), 2u);
    // The grant itself is not deferred. Only the holder's announcement and its views wait for the
    // popup.
    EXPECT_EQ(journal, std::vector<std::string>{"grant r"});
    popup.close();
    EXPECT_EQ(journal, (std::vector<std::string>{"grant r", "received", "purchased view"}));

    // A popup that declines, a holder that wants none, and a set without previews all notify at once.
    journal.clear();
    popup.takesOver = false;
    set->ApplyReward();
    popup.takesOver = true;
    holder->showPopup = false;
    set->ApplyReward();
    holder->showPopup = true;
    reward->previews.clear();
    set->ApplyReward();
    // Display ran for the first grant and for the one it declined. With showPopup off or no
    // previews it is never called, so three more grants add only one to the count.
    EXPECT_EQ(popup.shown, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "received"), 3);
    EXPECT_EQ(gameLog.Count(LogLevel::Warning), 0);

    // A popup closing after its holder has gone notifies no one.
    reward->previews = {Preview("a", "1")};
    // The popup takes over again and holds a callback into the holder, which is then destroyed
    // while the popup is still open.
    set->ApplyReward();
    Object::Destroy(&holder->gameObject());
    Frames(1);
    // Cleared after the frame, since destroying the holder logs "destroyed view" itself. Anything
    // found afterwards can only come from the late close.
    journal.clear();
    popup.close();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Rewards, ADestroyedHolderTellsItsViewsAndStopsListening)
{
    auto set = SetOf({Journaled("r")});
    ClaimHolder* holder = MakeHolder(set);
    holder->rewardsView.push_back(View("a"));
    holder->rewardsView.push_back(View("b"));
    Frames(1);
    // The single listener is the holder, which subscribed when it was initialised.
    EXPECT_EQ(set->RewardReceived.Count(), 1u);
    Object::Destroy(&holder->gameObject());
    Frames(1);
    // View "a" was never bound, because "b" is the last of its type, yet it is told as well. The
    // set outlives the holder, so a listener left behind would be called on a dead object.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed a", "destroyed b"}));
    EXPECT_EQ(set->RewardReceived.Count(), 0u);
}

// Inside a real page: the hidden state is re-checked when the page is switched on, and per frame
// only while the page is shown and a view marked the holder dirty.
TEST_F(Rewards, AHolderHidesWhenARewardAsksAtTheMomentsItChecks)
{
    Screen::SetResolution(1080, 1920);
    RectTransform* root = RectTransform::Create("UI");
    root->gameObject().AddComponent<Canvas>();
    root->gameObject().AddComponent<CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    auto* controller = root->gameObject().AddComponent<UIController>();
    RectTransform* pageRect = RectTransform::Create("Shop", root);
    pageRect->gameObject().AddComponent<Canvas>();
    pageRect->gameObject().AddComponent<TestPage>();

    auto reward = Journaled("r");
    // The holder sits beneath the page object, which is how it comes to belong to that page.
    ClaimHolder* holder = MakeHolder(SetOf({reward}), &pageRect->gameObject());
    holder->rewardsView.push_back(View("view"));
    auto* view = static_cast<JournalView*>(holder->rewardsView[0].get());
    controller->Init();
    controller->InitPages();
    Frames(1);
    ASSERT_TRUE(holder->IsInitialized());
    EXPECT_FALSE(holder->IsPageActive());

    // Page hidden: a dirty mark waits.
    reward->hidden = true;
    view->MarkAsDirty();
    Frames(2);
    EXPECT_TRUE(holder->gameObject().activeSelf());
    EXPECT_TRUE(holder->IsDirty());

    // Switching the page on checks at once.
    UIController::ShowPage<TestPage>();
    EXPECT_FALSE(holder->gameObject().activeSelf());
    EXPECT_FALSE(holder->IsDirty());

    // Shown and clean: nothing happens until a view marks the holder.
    holder->gameObject().SetActive(true);
    Frames(2);
    EXPECT_TRUE(holder->gameObject().activeSelf());
    view->MarkAsDirty();
    Frames(1);
    EXPECT_FALSE(holder->gameObject().activeSelf());
}

TEST_F(Rewards, AHolderWhoseRewardIsAlreadyDoneStartsHidden)
{
    auto done = Journaled("done");
    done->hidden = true;
    // One reward asking is enough: "open" does not ask, "done" does, and the whole offer goes. The
    // check follows binding, so the holder still counts as initialised.
    ClaimHolder* holder = MakeHolder(SetOf({Journaled("open"), done}));
    Frames(1);
    EXPECT_TRUE(holder->IsInitialized());
    EXPECT_FALSE(holder->gameObject().activeSelf());
}

// ---- Offers bought with currency ----

namespace {

// An offer of 3 gems for coins. Each offer uses the same rewardID, so one made after a restart
// finds the purchase record of the earlier one.
struct Offers : Rewards {
    CurrencyRewardsHolder* MakeOffer(std::int32_t price, bool oneTime)
    {
        auto* offer = MakeHolder<CurrencyRewardsHolder>(SetOf({Currencies({{CurrencyType::Gems, 3}})}));
        offer->rewardID = "starter_pack";
        offer->price = {CurrencyType::Coins, price};
        offer->disableAfterPurchase = oneTime;
        // No popup, so "received" is logged within the click itself.
        offer->showPopup = false;
        GameObject* buttonObject = GameObject::Create("Buy", &offer->gameObject());
        auto* button = buttonObject->AddComponent<UICurrencyButton>();
        button->button = buttonObject->AddComponent<Button>();
        offer->currencyButton = button;
        // Runs Start, which binds the holder and, unless it starts hidden, puts the price on the
        // button. All fields have to be set before this frame.
        Frames(1);
        return offer;
    }
    static bool Click(CurrencyRewardsHolder* offer) { return offer->currencyButton->button->Click(); }
};

} // namespace

TEST_F(Offers, AOneTimeOfferIsBoughtOnceAndStaysHiddenAfterARestart)
{
    CurrencyRewardsHolder* offer = MakeOffer(60, true);
    EXPECT_EQ(offer->currencyButton->CurrentPrice(), 60);
    // 100 - 60 = 40 coins and 5 + 3 = 8 gems. The offer has no views, so the journal holds only
    // the holder's announcement.
    ASSERT_TRUE(Click(offer));
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Gems(), 8);
    EXPECT_EQ(journal, std::vector<std::string>{"received"});
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_TRUE(SaveController::GetSaveObject<SimpleBoolSave>("CurrencyProduct_starter_pack")->Value());

    // This destroys the engine with all its objects, so the old offer pointer is dead until it is
    // assigned again below.
    Restart();
    // Each record's JSON is stored as a string inside the save file, hence the escaped quotes.
    EXPECT_NE(dir.Read("save.save").find(R"({"key":"CurrencyProduct_starter_pack","json":"{\"value\":true}"})"),
              std::string::npos)
        << dir.Read("save.save");
    journal.clear();
    offer = MakeOffer(60, true);
    EXPECT_FALSE(offer->gameObject().activeSelf());
    EXPECT_EQ(offer->currencyButton->CurrentPrice(), 0); // never offered
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Gems(), 8);
}

TEST_F(Offers, ARepeatableOfferSellsAgainAndAShortBalanceBuysNothing)
{
    CurrencyRewardsHolder* offer = MakeOffer(50, false);
    // Two sales at 50 use up the 100 coins exactly, so the second one also shows that a balance
    // equal to the price is enough. Gems end at 5 + 3 + 3 = 11.
    ASSERT_TRUE(Click(offer));
    ASSERT_TRUE(Click(offer));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 11);
    EXPECT_TRUE(offer->gameObject().activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"received", "received"}));
    EXPECT_TRUE(offer->Save()->Value()); // recorded, though it hides nothing

    // Nothing left: the click changes nothing at all.
    journal.clear();
    // The earlier sales left the record true. It is put back to false so that a refused click
    // which recorded a purchase would show.
    SaveController::GetSaveObject<SimpleBoolSave>("CurrencyProduct_starter_pack")->SetValue(false);
    EXPECT_FALSE(Click(offer));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 11);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(offer->Save()->Value());
    EXPECT_TRUE(offer->gameObject().activeSelf());
}
