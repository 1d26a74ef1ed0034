/*
 * Checks the generated icon atlas by name lookup and by reading its pixels. The first test walks a
 * list of sprite names and requires of each that it exists, has some paint, lies within the
 * texture and keeps a stretchable middle. The second looks closely at a few shapes for clear
 * corners, soft edges and premultiplied colour. Both read the same atlas, which is generated once
 * and not changed afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/IconAtlas.h"

using namespace Platform;

namespace {

// The local static is generated on the first call and shared by the tests, so sprite pointers
// taken from it stay valid for the whole run.
const IconAtlas& Atlas()
{
    static const IconAtlas atlas = IconAtlas::Generate();
    return atlas;
}

// Every sprite the content and the pages name: a missing one would draw as a blank tile.
TEST(IconAtlasTest, EverySpriteTheContentNamesIsDrawn)
{
    const char* names[] = {"button_buy", "button_continue", "button_double_video", "button_restart", "button_retry",
                           "button_back", "button_close", "button_settings", "button_progression", "button_modifiers", "currency_panel",
                           "upgrade_slot_panel", "result_panel", "popup_panel", "system_toast_background", "icon_coin",
                           "icon_gem", "icon_fuel", "icon_video", "icon_lock", "upgrade_stage_pip", "upgrade_level_badge",
                           "x2", "speed_gauge", "speed_gauge_fill", "pull_ring", "pull_ring_fill", "timing_dial",
                           "timing_needle", "progress_track", "progress_fill", "fuel_track", "fuel_fill", "fuel_fill_low",
                           "marker_player", "marker_record", "stick_background", "stick_handle", "loading_background",
                           "loading_bar_frame", "loading_bar_fill", "loading_spinner", "system_spinner", "reward_coins_few",
                           "reward_coins_pile", "reward_coins_sack", "reward_coins_chest", "reward_gems_few",
                           "reward_gems_pile", "upgrade_launch_power", "upgrade_car", "upgrade_income", "icon_arrow_left", "icon_arrow_right", "icon_arrow_up", "icon_arrow_down",
                           "booster_slot", "booster_slot_timer", "icon_booster_turbo", "icon_booster_iron_skin",
                           "icon_booster_vehicle_swap", "icon_booster_coin_fever", "settings_panel", "toggle_on", "toggle_off",
                           "toggle_knob", "button_choice", "button_link", "button_dev", "icon_check", "progression_background",
                           "progression_card", "progression_card_locked", "progression_dot", "progression_road",
                           "progression_road_fill", "icon_character_car", "icon_character_sled", "icon_character_airplane",
                           "icon_character_simple_plane", "icon_character_wheel"};
    for (const char* name : names) {
        const AtlasSprite* sprite = Atlas().Find(name);
        // A missing name ends the test here, because the checks below read through the pointer.
        ASSERT_NE(sprite, nullptr) << name;
        // Something is painted, and the sprite lies inside the atlas.
        bool painted = false;
        // Every second pixel in both directions is sampled, and both loops stop at the first
        // painted one, so a full scan happens only for a sprite that looks empty.
        for (int y = 0; y < static_cast<int>(sprite->size.y) && !painted; y += 2)
            for (int x = 0; x < static_cast<int>(sprite->size.x) && !painted; x += 2)
                painted = Atlas().PixelOf(*sprite, x, y).a > 0.1f; // some are translucent by design
        EXPECT_TRUE(painted) << name;
        EXPECT_LE(sprite->uv.x + sprite->uv.width, 1.0f) << name;
        EXPECT_LE(sprite->uv.y + sprite->uv.height, 1.0f) << name;
        // A nine-slice whose borders meet would have no middle to stretch.
        EXPECT_LT(sprite->border.x + sprite->border.z, sprite->size.x) << name;
        // Border x and z take from the width, y and w from the height. At a size of 32, borders of
        // 12 and 12 leave 8 pixels to stretch, while 16 and 16 leave none and fail.
        EXPECT_LT(sprite->border.y + sprite->border.w, sprite->size.y) << name;
    }
    EXPECT_EQ(Atlas().Find("no_such_sprite"), nullptr);
    // The whole catalogue fits: the last sprite drawn is still in.
    EXPECT_NE(Atlas().Find("icon_booster_coin_fever"), nullptr);
    // Find answers null for an unknown name, whereas Resolve hands out the fallback sprite.
    // Comparing addresses shows that it is that very sprite and not a copy.
    EXPECT_EQ(&Atlas().Resolve("no_such_sprite"), Atlas().Find(IconAtlas::Fallback));
}

// Round icons are opaque in the middle and clear in the corners; colours are premultiplied.
TEST(IconAtlasTest, ShapesAreAntialiasedAndPremultiplied)
{
    const struct {
        const char* name;
        bool centreOpaque;
    } cases[] = {{"icon_coin", true}, {"icon_gem", true}, {"stick_handle", true}, {"pull_ring", false}, {"speed_gauge_fill", false}};
    for (const auto& c : cases) {
        const AtlasSprite& s = *Atlas().Find(c.name);
        const int w = static_cast<int>(s.size.x), h = static_cast<int>(s.size.y);
        EXPECT_EQ(Atlas().PixelOf(s, 0, 0).a, 0.0f) << c.name;
        EXPECT_EQ(Atlas().PixelOf(s, w - 1, h - 1).a, 0.0f) << c.name;
        // The comparison works both ways: a ring or gauge marked false has to stay at an alpha of
        // 0.9 or less in the middle, though it need not be fully clear.
        EXPECT_EQ(Atlas().PixelOf(s, w / 2, h / 2).a > 0.9f, c.centreOpaque) << c.name;
        bool partial = false, premultiplied = true;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color p = Atlas().PixelOf(s, x, y);
                // A premultiplied channel cannot exceed its alpha. Half-transparent white is
                // stored as 0.5 in all four channels; stored as 1.0 with alpha 0.5 it would fail.
                // The 0.001 allows for rounding.
                premultiplied = premultiplied && p.r <= p.a + 1e-3f && p.g <= p.a + 1e-3f && p.b <= p.a + 1e-3f;
                // One pixel that is neither nearly clear nor nearly solid is enough to show a
                // softened edge.
                partial = partial || (p.a > 0.05f && p.a < 0.95f);
            }
        EXPECT_TRUE(premultiplied) << c.name;
        EXPECT_TRUE(partial) << c.name << ": hard edges";
    }
}

} // namespace
