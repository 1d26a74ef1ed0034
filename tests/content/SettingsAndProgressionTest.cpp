// The authored game's start-screen buttons reach their pages by touch, the settings switches act
// on the services, the developer panel stays away without a dev build, and level 1's meadows
// carry a grass field.
#include "BootedGame.h"

#include "game/flow/LevelsDatabase.h"
#include "game/world/GrassField.h"
#include "platform/services/HapticService.h"
#include "platform/services/SoundService.h"
#include "platform/services/UrlOpener.h"
#include "ui/UIController.h"
#include "ui/pages/UIProgression.h"
#include "ui/pages/UIProgressionItem.h"
#include "ui/pages/UISettings.h"
#include "ui/pages/UIStartScreen.h"

using namespace Kestova;
using namespace Platform;
using namespace KestovaTest;

// Plays one session in a fixed order: settings opens, its switches and link are tapped, it closes,
// and only then is progression opened and left by its back button. Each page change is awaited for
// up to 2 seconds with ASSERT, so a page that never appears stops the test before later taps land
// on the wrong screen.
TEST(SettingsAndProgression, TheStartScreenButtonsOpenTheirPagesByTouch)
{
    BootedGame game;
    auto* settings = UIController::GetPage<UISettings>();
    auto* progression = UIController::GetPage<UIProgression>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(progression, nullptr);
    // One item per level in the database, so adding a level without a matching item fails here.
    ASSERT_EQ(static_cast<int>(progression->Items().size()), game.content->levels.database->Count());

    TapOn(game, "UI/Start Screen/Safe Area/Settings Button");
    ASSERT_TRUE(game.RunUntil([&] { return settings->IsPageDisplayed(); }, 2.0));
    game.RunFor(0.6);
    TapOn(game, "UI/Settings/Panel/Music Toggle");
    // The tap flips a switch, so 0 is expected only because music starts switched on. Sound
    // staying at 1 shows that the two volumes are independent.
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Music), 0.0f);
    EXPECT_FLOAT_EQ(SoundService::GetVolume(AudioType::Sound), 1.0f);
    TapOn(game, "UI/Settings/Panel/Haptic Toggle");
    EXPECT_FALSE(HapticService::IsEnabled());
    // The check below compares the whole list of opened links, so an entry left from earlier would
    // break it.
    UrlOpener::Clear();
    TapOn(game, "UI/Settings/Panel/Privacy Button");
    EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{game.content->links.privacyPolicyUrl}));
    TapOn(game, "UI/Settings/Panel/Close Button");
    ASSERT_TRUE(game.RunUntil([&] { return !settings->IsPageDisplayed(); }, 2.0));

    game.RunFor(0.5);
    TapOn(game, "UI/Start Screen/Safe Area/Progression Button");
    ASSERT_TRUE(game.RunUntil([&] { return progression->IsPageDisplayed(); }, 2.0));
    EXPECT_TRUE(progression->Items()[0]->IsUnlocked());
    game.RunFor(0.5);
    TapOn(game, "UI/Progression/Safe Area/Back Button");
    ASSERT_TRUE(game.RunUntil([&] { return UIController::GetPage<UIStartScreen>()->IsPageDisplayed(); }, 2.0));

    // The panel has to exist in the scene and be inactive; removing the object fails the test too.
    GameObject* panel = FindByPath("Dev Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "the shipped content has no developer panel";
}

TEST(SettingsAndProgression, LevelOnesMeadowsCarryAGrassField)
{
    BootedGame game;
    auto* grass = FindObjectOfType<GrassField>();
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(grass->data, nullptr);
    EXPECT_GT(grass->data->InstanceCount(), 5000);
    // Resolving the shadowmask may take some frames after the boot, but must be done within this
    // tenth of a second.
    game.RunFor(0.1);
    EXPECT_TRUE(grass->IsShadowmaskResolved());
}
