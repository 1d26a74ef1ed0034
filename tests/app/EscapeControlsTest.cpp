#include <gtest/gtest.h>

#include "app/Script.h"

using namespace Kestova;

// What a message may quote from a script: text a terminal shows as it is, never a sequence it obeys.
TEST(EscapeControls, KeepsTextAndWritesControlsAsEscapes)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"press UI/Start Screen", "press UI/Start Screen"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}, // é € and an emoji stay
        {"a\x1B[2Jb", "a\\x1B[2Jb"},                 // ESC: clear screen
        {std::string("t\tn\nz\0!", 7), "t\\x09n\\x0Az\\x00!"},
        {"del\x7F", "del\\x7F"},
        {"csi\xC2\x9B" "31m", "csi\\u009B31m"}, // U+009B, the one-character CSI
        {"raw\x9B", "raw\\x9B"},                 // not UTF-8 at all
        {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
        {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
        {"cut\xE2\x82", "cut\\xE2\\x82"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeControls(c.in), c.out) << c.out;
}
