#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BurstLedger.h"

namespace {

struct Hit {
    uint64_t by;
    const char* kind;
    float time;
    float lost;
};

struct BurstCase {
    const char* name;
    std::vector<Hit> hits;
    float worst;
    const char* worstBy;
};

class BurstLedgerTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(BurstLedgerTest, TheWorstIsWhatOneEnemyTookWithinTheWindow) {
    BurstLedger ledger(3.0f);
    for (const Hit& h : GetParam().hits) {
        ledger.Add(h.by, h.kind, h.time, h.lost);
    }
    EXPECT_NEAR(ledger.Worst(), GetParam().worst, 1e-6f);
    EXPECT_EQ(ledger.WorstBy(), GetParam().worstBy);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, BurstLedgerTest,
    ::testing::Values(
        BurstCase{"Nothing", {}, 0.0f, ""},
        // Two gunmen firing in the same frames are two bursts, not one of their sum.
        BurstCase{"TwoGunmenTogether",
                  {{1, "gunman", 0.5f, 0.2f},
                   {2, "gunman", 0.5f, 0.15f},
                   {1, "gunman", 1.0f, 0.1f},
                   {2, "gunman", 1.0f, 0.15f}},
                  0.3f,
                  "gunman"},
        // Hits more than the window apart do not add up.
        BurstCase{"SpreadOut",
                  {{1, "gunman", 0.0f, 0.3f}, {1, "gunman", 3.5f, 0.3f}, {1, "gunman", 7.0f, 0.3f}},
                  0.3f,
                  "gunman"},
        BurstCase{"InsideTheWindow",
                  {{1, "gunman", 0.0f, 0.3f}, {1, "gunman", 2.9f, 0.3f}},
                  0.6f,
                  "gunman"},
        // The worst keeps the kind of the enemy that dealt it, whoever hit last.
        BurstCase{"KindOfTheWorst",
                  {{7, "brawler", 1.0f, 0.4f}, {8, "spider", 2.0f, 0.1f}},
                  0.4f,
                  "brawler"}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

}  // namespace
