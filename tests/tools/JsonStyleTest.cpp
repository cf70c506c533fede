/*
 * Pins down the text JsonStyle gives for small inputs, for lists and values around the width limit
 * and for broken input, then holds the content files on disk to the same style. The tests go from
 * text to text through Restyle, except the one for filled lists, which builds a value and hands it
 * to Format. They share no state, so their order does not matter.
 */
#include "tools/jsonfmt/JsonStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ink::tools::test {
namespace {

struct StyleCase {
    const char* what;
    std::string input;
    std::string styled;
};

TEST(JsonStyleTest, ValuesStayOnOneLineUntilTheyPassTheWidth) {
    // Too long for a line once it has its quotes. Strings are not split, so the expected "name"
    // line is 133 columns wide: 2 of indent, 8 of key, 122 of text and a comma.
    const std::string longName(JsonStyle::WIDTH, 'x');
    const StyleCase cases[] = {
        {"short object and array", R"({"a":[1,2.5,-0.0],"b":{},"c":[],"d":"e"})",
         "{ \"a\": [1, 2.5, -0.0], \"b\": {}, \"c\": [], \"d\": \"e\" }\n"},
        {"keys keep their order", R"({"z":1,"a":2})", "{ \"z\": 1, \"a\": 2 }\n"},
        {"numbers keep their kind", R"([1.0, 1, 0.1, 1e-05, 1000000.0])",
         "[1.0, 1, 0.1, 1e-05, 1000000.0]\n"},
        {"text keeps its characters", R"(["Bjørk \"q\"\n"])", "[\"Bjørk \\\"q\\\"\\n\"]\n"},
        {"too long breaks one member per line, inner parts stay whole",
         R"({"name":")" + longName + R"(","at":[1,2,3]})",
         "{\n  \"name\": \"" + longName + "\",\n  \"at\": [1, 2, 3]\n}\n"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string styled;
        std::string error;
        ASSERT_TRUE(JsonStyle::Restyle(c.input, styled, error)) << error;
        EXPECT_EQ(styled, c.styled);
        // Styled text must come back unchanged, or jsonfmt --check would refuse files that jsonfmt
        // has just written.
        std::string again;
        ASSERT_TRUE(JsonStyle::Restyle(styled, again, error));
        EXPECT_EQ(again, styled);
    }
}

TEST(JsonStyleTest, LongListsOfNumbersAreFilledAsManyToALineAsFit) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (int i = 0; i < 40; ++i) {
        points.push_back({i, 0.5, -i});
    }
    const std::string styled = JsonStyle::Format({{"vertices", points}});
    std::istringstream lines(styled);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), size_t(JsonStyle::WIDTH)) << line;
        all.push_back(line);
    }
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[1], "  \"vertices\": [");
    EXPECT_EQ(all[2].rfind("    [0, 0.5, 0], [1, 0.5, -1], ", 0), 0u) << all[2];
    // Filled, not one point to a line, and no line could have taken the next point.
    EXPECT_LT(all.size(), 15u);
    EXPECT_GT(all[2].size() + std::string(" [10, 0.5, -10],").size(), size_t(JsonStyle::WIDTH));
    EXPECT_EQ(nlohmann::ordered_json::parse(styled)["vertices"], points);
}

TEST(JsonStyleTest, TheKeyAndTheCommaCountTowardsTheWidth) {
    // An array that fits alone but not after its key and before its comma.
    std::string numbers = "[";
    // Grows by 3 characters from 1 to 109, and the closing "1]" makes it 111. In place it needs 2
    // for the indent, 7 for the key and 1 for the comma, 121 in total, so the comma alone pushes
    // it over 120.
    while (numbers.size() < size_t(JsonStyle::WIDTH) - 12) {
        numbers += "1, ";
    }
    numbers += "1]";
    std::string styled;
    std::string error;
    ASSERT_TRUE(
        JsonStyle::Restyle(R"({"k": [[0]], "key": )" + numbers + ", \"z\": 0}", styled, error));
    std::istringstream lines(styled);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), size_t(JsonStyle::WIDTH)) << line;
    }
}

TEST(JsonStyleTest, CommentsAndBrokenJsonAreRefused) {
    std::string styled;
    std::string error;
    // Valid apart from the comment, so the comment is what gets it refused; the next input stops
    // before its value.
    EXPECT_FALSE(JsonStyle::Restyle("{\"a\": 1, // why\n}", styled, error));
    EXPECT_FALSE(JsonStyle::Restyle("{\"a\": ", styled, error));
    EXPECT_FALSE(error.empty());
}

TEST(JsonStyleTest, EveryContentFileIsInTheStyle) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(INKFIRE_CONTENT_DIR_FOR_TESTS)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        // Binary, so the comparison below also covers line endings.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string styled;
        std::string error;
        // A file that does not parse ends the test here, while a badly styled one is reported and
        // the loop goes on.
        ASSERT_TRUE(JsonStyle::Restyle(text.str(), styled, error)) << entry.path() << error;
        EXPECT_EQ(styled, text.str())
            << entry.path().string() << " is not in the content style; run "
            << "build/release/tools/jsonfmt/jsonfmt on it";
    }
    // With no files found the loop would compare nothing and still pass.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace ink::tools::test
