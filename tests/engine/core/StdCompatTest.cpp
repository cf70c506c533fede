#include "engine/core/StdCompat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace ink {
namespace {

// FromChars stands in for std::from_chars into a double in both builds: it must take and refuse
// what that does, and stop where it stops, or a replay, a script or a command line read in the
// browser would mean something else than on the desktop.
struct Case {
    std::string_view text;
    std::errc error;
    size_t used;  // characters taken
    double value;
};

class FromCharsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FromCharsTest, ReadsAsTheStandardDoes) {
    const Case& c = GetParam();
    double value = -12345.0;
    const auto [ptr, ec] = FromChars(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(ec, c.error) << c.text;
    EXPECT_EQ(size_t(ptr - c.text.data()), c.used) << c.text;
    if (c.error == std::errc()) {
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << c.text;
        } else {
            EXPECT_EQ(value, c.value) << c.text;
        }
    } else {
        EXPECT_EQ(value, -12345.0) << c.text << ": a refused number leaves the value alone";
    }
#if defined(__cpp_lib_to_chars)
    // Where the standard library has it (the desktop), the table is what it does.
    double standard = -12345.0;
    const auto [stdPtr, stdEc] =
        std::from_chars(c.text.data(), c.text.data() + c.text.size(), standard);
    EXPECT_EQ(stdEc, ec) << c.text;
    EXPECT_EQ(stdPtr, ptr) << c.text;
    EXPECT_TRUE(standard == value || (std::isnan(standard) && std::isnan(value))) << c.text;
#endif
}

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Numbers, FromCharsTest,
    ::testing::Values(Case{"0.25", std::errc(), 4, 0.25}, Case{"-3", std::errc(), 2, -3.0},
                      Case{"1e3", std::errc(), 3, 1000.0}, Case{"2.5E-1", std::errc(), 6, 0.25},
                      Case{".5", std::errc(), 2, 0.5}, Case{"5.", std::errc(), 2, 5.0},
                      Case{"0.1", std::errc(), 3, 0.1},   // rounded as the compiler rounds it
                      Case{"1.5x", std::errc(), 3, 1.5},  // stops before what is not a number
                      Case{"7e", std::errc(), 1, 7.0},    // an exponent needs its digits
                      Case{"7e+", std::errc(), 1, 7.0}, Case{"0x10", std::errc(), 1, 0.0},
                      Case{"inf", std::errc(), 3, INF}, Case{"-Infinity", std::errc(), 9, -INF},
                      Case{"nan", std::errc(), 3, NaN},
                      // Refused as the standard refuses them: blanks, a plus, nothing at all.
                      Case{"", std::errc::invalid_argument, 0, 0.0},
                      Case{" 1", std::errc::invalid_argument, 0, 0.0},
                      Case{"+1", std::errc::invalid_argument, 0, 0.0},
                      Case{"-", std::errc::invalid_argument, 0, 0.0},
                      Case{".", std::errc::invalid_argument, 0, 0.0},
                      Case{"abc", std::errc::invalid_argument, 0, 0.0},
                      Case{"1e999", std::errc::result_out_of_range, 5, 0.0},
                      Case{"-1e999", std::errc::result_out_of_range, 6, 0.0}));

TEST(FromCharsTest, ReadsOnlyTheGivenRange) {
    // A number in a longer line: nothing past `last` is looked at.
    const char line[] = "12345";
    double value = 0.0;
    const auto [ptr, ec] = FromChars(line, line + 2, value);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(ptr, line + 2);
    EXPECT_EQ(value, 12.0);
}

TEST(FromCharsTest, FloatsRoundOnceToTheNearestFloat) {
    // Through a double first, 1.00000005960464477539062500000001 would round twice to 1.
    const std::string_view text = "1.00000005960464477539062500000001";
    float value = 0.0f;
    const auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
}

TEST(BitCastTest, GivesTheBitsOfAFloat) {
    static_assert(BitCast<uint32_t>(1.0f) == 0x3f800000u);
    EXPECT_EQ(BitCast<uint32_t>(-0.0f), 0x80000000u);
    EXPECT_EQ(BitCast<float>(0x7f800000u), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace ink
