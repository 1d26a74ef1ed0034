/*
 * Checks a JSON parser that refuses an object naming the same member twice, which the plain
 * nlohmann parser accepts. A failure fills the error text, and a repeat also gives the member's
 * path; valid text must give the same value as the plain parser.
 */
#include "platform/io/StrictJson.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

struct DuplicateCase {
    const char* text;
    const char* path; // the repeated member
};

TEST(StrictJson, RefusesARepeatedMemberAndNamesItsPath)
{
    // Array indices in a path count from 0, and the third case repeats "x" only across siblings,
    // so the fault is "m" in levels[2].
    const DuplicateCase cases[] = {
        {R"({"containers":[],"containers":[{"key":"a"}]})", "containers"},
        {R"({"a":{"b":1,"c":2,"b":3}})", "a.b"},
        {R"({"levels":[{"x":1},{"x":1},{"m":1,"m":2}]})", "levels[2].m"},
        {R"([[1,2],[3,{"k":[],"k":[]}]])", "[1][1].k"},
        {R"({"a":[1,[2,3],{"z":0}],"b":{"c":{"d":1,"d":1}}})", "b.c.d"},
    };
    for (const auto& c : cases) {
        std::string error, path;
        EXPECT_FALSE(ParseJsonStrict(c.text, error, &path)) << c.text;
        EXPECT_EQ(path, c.path) << c.text;
        EXPECT_EQ(error, std::string("duplicate member \"") + c.path + "\"") << c.text;
    }
}

TEST(StrictJson, ReadsWhatThePlainParserReads)
{
    // The same name in sibling objects is not a repeat.
    const char* text = R"({"a":{"k":1},"b":{"k":2},"list":[{"k":3},{"k":4}],"s":"x\u00e9"})";
    std::string error;
    auto value = ParseJsonStrict(text, error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(*value, nlohmann::json::parse(text));
    EXPECT_TRUE(error.empty());
}

TEST(StrictJson, ReportsSyntaxErrorsWithoutTheLibraryPrefix)
{
    for (const char* text : {"", "{", R"({"a":1,})", "[1] 2", "\xff"}) {
        // Starts filled to show that a syntax error clears the path.
        std::string error, path = "stale";
        EXPECT_FALSE(ParseJsonStrict(text, error, &path)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
        EXPECT_TRUE(path.empty());
    }
}

} // namespace
} // namespace Platform
