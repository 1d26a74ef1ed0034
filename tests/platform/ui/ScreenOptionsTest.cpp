/*
 * Checks the parsing of a screen size and a safe area from text, and their hand-over to the shared
 * screen state. Parsing and validation return an empty string on success and a full message
 * otherwise. Applying the options then sets the resolution, from which the orientation follows,
 * and the safe area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/ui/ScreenOptions.h"

using namespace Platform;

TEST(ScreenOptionsTest, ParsesSizesAndSafeAreasAndRefusesBadOnes)
{
    // An area must end inside the screen: 100 + 1900 = 2000 is more than the height of 1920 and is
    // refused, while 88 + 1744 = 1832 fits in a width of 1920.
    const struct {
        const char* screen;
        const char* safe;
        const char* error; // empty: accepted
    } cases[] = {
        {"1080x1920", "0,0,1080,1800", ""},
        {"1920x1080", "88,0,1744,1080", ""},
        {"800x600", "", ""},
        {"1080", "", "--screen: \"1080\" is not WIDTHxHEIGHT in whole pixels (e.g. 1080x1920)"},
        {"10.5x20", "", "--screen: \"10.5x20\" is not WIDTHxHEIGHT in whole pixels (e.g. 1080x1920)"},
        {"0x600", "", "--screen: 0x600 is out of range; each side must be 1 to 16384 pixels"},
        {"-5x600", "", "--screen: -5x600 is out of range; each side must be 1 to 16384 pixels"},
        {"1080x1920", "0,0,1080", "--safe-area: \"0,0,1080\" is not X,Y,WIDTH,HEIGHT in pixels (e.g. 0,0,1080,1800)"},
        {"1080x1920", "0,0,a,1800", "--safe-area: \"0,0,a,1800\" is not X,Y,WIDTH,HEIGHT in pixels (e.g. 0,0,1080,1800)"},
        {"1080x1920", "0,0,0,1800", "--safe-area: \"0,0,0,1800\" needs X and Y of 0 or more and a positive width and height"},
        {"1080x1920", "-1,0,10,10", "--safe-area: \"-1,0,10,10\" needs X and Y of 0 or more and a positive width and height"},
        {"1080x1920", "0,100,1080,1900", "--safe-area: 0,100,1080,1900 reaches outside the 1080x1920 screen"},
        {"800x600", "0,0,1080,1800", "--safe-area: 0,0,1080,1800 reaches outside the 800x600 screen"},
    };
    for (const auto& c : cases) {
        ScreenOptions o;
        // The first failure wins, as the later steps run only while the error is still empty, and
        // an empty safe area text skips its parsing.
        std::string error = o.ParseSize(c.screen);
        if (error.empty() && *c.safe)
            error = o.ParseSafeArea(c.safe);
        if (error.empty())
            error = o.Validate();
        EXPECT_EQ(error, c.error) << c.screen << " " << c.safe;
    }
    ScreenOptions defaults;
    EXPECT_EQ(defaults.width, 1080);
    EXPECT_EQ(defaults.height, 1920);
    EXPECT_TRUE(defaults.ParseSize("x").size() > 0);
    EXPECT_EQ(defaults.width, 1080); // a failed parse changes nothing
}

TEST(ScreenOptionsTest, AppliedValuesReachTheScreen)
{
    Engine engine;
    ScreenOptions o;
    ASSERT_EQ(o.ParseSize("2400x1080"), "");
    o.Apply();
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::LandscapeLeft);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2400, 1080})); // no safe area: the whole screen

    ASSERT_EQ(o.ParseSize("1080x2340"), "");
    // 34 + 2226 = 2260 leaves 80 of the 2340 pixels free at the top, as y counts from the bottom.
    ASSERT_EQ(o.ParseSafeArea("0,34,1080,2226"), ""); // a notch at the top, a home bar below
    int changes = 0;
    // Subscribed before Apply so that its notifications are counted; the check below asks for at
    // least one and leaves the exact number open.
    Screen::changed().Add([&] { ++changes; });
    o.Apply();
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 34, 1080, 2226}));
    EXPECT_GE(changes, 1);

    LogCapture log;
    // Each bad rect is refused whole, leaves the earlier area in place and logs once, which gives
    // the count of two below.
    for (Rect bad : {Rect{0, 0, -1, 100}, Rect{std::nanf(""), 0, 1080, 2226}}) {
        Screen::SetSafeArea(bad);
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 34, 1080, 2226}));
    }
    EXPECT_EQ(log.Count(LogType::Error,
                        "[Screen]: SetSafeArea refused a safe area that is not finite or has a negative size; the previous one stays."),
              2);
}
