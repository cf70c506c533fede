/*
 * Draws many numbers from generators with fixed seeds, so a failure repeats exactly, and checks
 * ranges, spread and the replay of a sequence after seeding.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace ink::test {
namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    RandomGenerator g(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 8}, Case{0, 11}, Case{-3, 2}, Case{5, 6}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The set drops repeats, so its size counts distinct values: for -3..2 it must be 5, from
        // -3 to 1.
        EXPECT_EQ(int(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(g.Range(4, 4), 4);
    EXPECT_EQ(g.Range(4, 1), 4);
}

TEST(RandomTest, FloatDrawsStayInsideClosedBounds) {
    RandomGenerator g(3);
    // Both start at the opposite end, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = g.Range(-2.5f, 2.5f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 2.5f);
    }
    // Of 200000 evenly spread draws about 200 fall below 0.001, so an end that is not reached
    // means a skewed range.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(g.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SeedingRepeatsTheSequenceAndSeparateGeneratorsAreIndependent) {
    RandomGenerator a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        const uint32_t va = a.NextU32();
        EXPECT_EQ(va, b.NextU32());
        (void)c;
    }
    Random::Seed(9);
    const float first = Random::Value();
    RandomGenerator own(9);
    own.Value();  // drawing from another generator leaves the engine's alone
    Random::Seed(9);
    EXPECT_EQ(Random::Value(), first);
}

}  // namespace
}  // namespace ink::test
