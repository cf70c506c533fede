/*
 * Checks the store's prices, its ownership flags and its selected items, and that buying ties
 * coins and item together. The getters and setters work on whichever settings object is current,
 * so a test can write through one side and read through the other. One fixture swaps in an empty
 * in-memory store before each test and compares exact keys. The other opens a real SQLite file and
 * reopens it, so what it reads back has to come from disk.
 */
#include "game/model/StoreRegistry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "game/model/GameModel.h"
#include "tests/support/TempFolder.h"

namespace {

// Indexed by item. The leading zeros are real prices of free items, which is a different answer
// from having no price.
constexpr std::array<int32_t, 14> EXPECTED_PRICES = {0,    0,    0,    0,    0,    100,  500,
                                                     1200, 2000, 3500, 4000, 5000, 6000, 6000};

// SetUp installs an empty store first, so no key from an earlier test is seen. Store() looks up
// the current settings at each call, so it follows a test that swaps them midway.
class StoreRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        StoreRegistry::Init();
    }
    static ink::Settings& Store() { return ink::Settings::Current(); }
};

// Items 0 to 4 cost nothing, yet they too start out not owned: a price of 0 does not imply
// ownership, and neither does being selected, as item 0 is here.
TEST_F(StoreRegistryTest, FreshInstallSelectsItemZeroAndOwnsNothing) {
    EXPECT_EQ(StoreRegistry::PlayerMaterialIndex(), 0);
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 0);
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(StoreRegistry::GetColorPurchased(i));
        EXPECT_FALSE(StoreRegistry::GetHatPurchased(i));
    }
}

// The lookups return optionals, and an empty optional equals no number, so a missing price fails
// here even where 0 is expected.
TEST_F(StoreRegistryTest, ColoursAndHatsShareOnePriceList) {
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StoreRegistry::GetColorPrice(i), EXPECTED_PRICES[i]);
        EXPECT_EQ(StoreRegistry::GetHatPrice(i), EXPECTED_PRICES[i]);
    }
}

// An index past either end of the tables is no item of the store: it has no price at all,
// rather than a price of 0 that would sell it for nothing, and the lookup says so in the log.
TEST_F(StoreRegistryTest, AnIndexOutsideThePriceTablesHasNoPriceAndIsLogged) {
    // The lookups below are meant to log. Quiet mode must still record the last line, because the
    // checks read it.
    ink::Log::SetQuiet(true);
    // Just below the table, the first index past its 14 entries, and one far outside.
    for (int32_t index : {-1, 14, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(StoreRegistry::GetColorPrice(index), std::nullopt);
        // Read straight after its own lookup, since the hat lookup below logs a line of its own.
        EXPECT_NE(ink::Log::LastLine().find("No colour price for index " + std::to_string(index)),
                  std::string::npos)
            << ink::Log::LastLine();
        EXPECT_EQ(StoreRegistry::Price(StoreRegistry::Item::Hat, index), std::nullopt);
        EXPECT_NE(ink::Log::LastLine().find("No hat price"), std::string::npos);
    }
    ink::Log::SetQuiet(false);
}

// SetUp has already called Init, so the call here repeats it on filled tables.
TEST_F(StoreRegistryTest, SecondInitKeepsThePrices) {
    StoreRegistry::Init();
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StoreRegistry::GetColorPrice(i), EXPECTED_PRICES[i]);
        EXPECT_EQ(StoreRegistry::GetHatPrice(i), EXPECTED_PRICES[i]);
    }
}

// Plain function pointers let one loop run colours and hats alike. The key is spelled out in full
// instead of being built from the index, so a change in how the store builds keys cannot slip
// through.
struct OwnershipKeyCase {
    const char* kind;
    void (*set)(int32_t);
    bool (*get)(int32_t);
    int32_t index;
    const char* key;
};

// Stored player data depends on these exact keys: prefix, then the index's plain digits.
const OwnershipKeyCase OWNERSHIP_KEYS[] = {
    {"colour", StoreRegistry::SetColorPurchased, StoreRegistry::GetColorPurchased, 0,
     "COLOR_PURCHASED0"},
    {"colour", StoreRegistry::SetColorPurchased, StoreRegistry::GetColorPurchased, 7,
     "COLOR_PURCHASED7"},
    {"colour", StoreRegistry::SetColorPurchased, StoreRegistry::GetColorPurchased, 10,
     "COLOR_PURCHASED10"},
    {"colour", StoreRegistry::SetColorPurchased, StoreRegistry::GetColorPurchased, 12,
     "COLOR_PURCHASED12"},
    {"hat", StoreRegistry::SetHatPurchased, StoreRegistry::GetHatPurchased, 0, "PLAYER_HAT0"},
    {"hat", StoreRegistry::SetHatPurchased, StoreRegistry::GetHatPurchased, 3, "PLAYER_HAT3"},
    {"hat", StoreRegistry::SetHatPurchased, StoreRegistry::GetHatPurchased, 10, "PLAYER_HAT10"},
};

TEST_F(StoreRegistryTest, OwnershipIsStoredAsOneUnderPrefixAndIndex) {
    for (const OwnershipKeyCase& c : OWNERSHIP_KEYS) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.index));
        // A fresh store for each case, so a key left by an earlier case cannot satisfy this one.
        ink::Settings::SetCurrent(ink::Settings::InMemory());

        c.set(c.index);

        EXPECT_TRUE(Store().HasKey(c.key));
        // The default of -1 tells a missing key apart from a stored 0 or 1.
        EXPECT_EQ(Store().GetInt(c.key, -1), 1);
        EXPECT_TRUE(c.get(c.index));
        // The neighbour must stay unowned. The highest index in the table is 12, so its neighbour
        // 13 is still an item of the store.
        EXPECT_FALSE(c.get(c.index + 1));
    }
}

TEST_F(StoreRegistryTest, OwnershipIsReadFromTheSameKeys) {
    for (const OwnershipKeyCase& c : OWNERSHIP_KEYS) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.index));
        ink::Settings::SetCurrent(ink::Settings::InMemory());

        // Bypasses the setter. If setter and getter agreed on a wrong key, a round trip through
        // both would pass, but this would not.
        Store().SetInt(c.key, 1);

        EXPECT_TRUE(c.get(c.index));
    }
}

// Covers separators, zero padding and a hat key modelled on the colour prefix. Any of these would
// lose track of purchases already stored.
TEST_F(StoreRegistryTest, OwnershipKeysHaveNothingBetweenPrefixAndDigits) {
    StoreRegistry::SetColorPurchased(10);
    StoreRegistry::SetHatPurchased(3);
    for (const char* wrong :
         {"COLOR_PURCHASED", "COLOR_PURCHASED_10", "COLOR_PURCHASED 10", "COLOR_PURCHASED010",
          "PLAYER_HAT_3", "PLAYER_HAT03", "HAT_PURCHASED3"}) {
        EXPECT_FALSE(Store().HasKey(wrong)) << wrong;
    }
}

// Ownership is an exact comparison with 1, not a test for non-zero: 2, -1 and 100 all read as not
// owned.
TEST_F(StoreRegistryTest, OnlyAStoredOneCountsAsOwned) {
    struct Case {
        int value;
        bool owned;
    };
    for (const Case c :
         {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{100, false}}) {
        SCOPED_TRACE(c.value);
        Store().SetInt("COLOR_PURCHASED5", c.value);
        Store().SetInt("PLAYER_HAT5", c.value);
        EXPECT_EQ(StoreRegistry::GetColorPurchased(5), c.owned);
        EXPECT_EQ(StoreRegistry::GetHatPurchased(5), c.owned);
    }
    // A float 1 is not the boolean form.
    Store().SetFloat("COLOR_PURCHASED6", 1.0f);
    // Index 6 was not touched by the loop above, so the float is the only value stored under its
    // key.
    EXPECT_FALSE(StoreRegistry::GetColorPurchased(6));
}

// The selected hat lives under the bare PLAYER_HAT, which is also the prefix of the ownership
// keys. Buying hat 3 must write PLAYER_HAT3 and leave the 5 under PLAYER_HAT as it is.
TEST_F(StoreRegistryTest, OwningAHatLeavesTheSelectedHatAlone) {
    StoreRegistry::SetPlayerHatlIndex(5);

    StoreRegistry::SetHatPurchased(3);

    EXPECT_EQ(Store().GetInt("PLAYER_HAT3", -1), 1);
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 5);
    EXPECT_EQ(Store().GetInt("PLAYER_HAT", -1), 5);
}

// Selecting does not check ownership: hat 3 becomes the selected one while still unowned. Later,
// moving the selection from 3 to 1 must not take away the purchase.
TEST_F(StoreRegistryTest, SelectingAHatLeavesItsOwnershipAlone) {
    StoreRegistry::SetPlayerHatlIndex(3);
    EXPECT_EQ(Store().GetInt("PLAYER_HAT", -1), 3);
    EXPECT_FALSE(StoreRegistry::GetHatPurchased(3));
    EXPECT_FALSE(Store().HasKey("PLAYER_HAT3"));

    StoreRegistry::SetHatPurchased(3);
    StoreRegistry::SetPlayerHatlIndex(1);
    EXPECT_TRUE(StoreRegistry::GetHatPurchased(3));
}

TEST_F(StoreRegistryTest, SelectedColourIsStoredUnderItsOwnKey) {
    StoreRegistry::SetPlayerMaterialIndex(9);

    EXPECT_EQ(Store().GetInt("PLAYER_MATERIAL", -1), 9);
    EXPECT_EQ(StoreRegistry::PlayerMaterialIndex(), 9);
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 0);
    EXPECT_FALSE(StoreRegistry::GetColorPurchased(9));

    // Written behind the registry's back: an index remembered from the setter would still answer
    // 9.
    Store().SetInt("PLAYER_MATERIAL", 4);
    EXPECT_EQ(StoreRegistry::PlayerMaterialIndex(), 4);
}

TEST_F(StoreRegistryTest, ColourAndHatOfTheSameIndexAreOwnedSeparately) {
    StoreRegistry::SetColorPurchased(4);
    EXPECT_FALSE(StoreRegistry::GetHatPurchased(4));

    StoreRegistry::SetHatPurchased(8);
    EXPECT_FALSE(StoreRegistry::GetColorPurchased(8));
}

}  // namespace

namespace {

// The real store in a throw-away file, for purchases that must survive the process dying.
class StoreRegistryOnDiskTest : public testing::Test {
protected:
    void SetUp() override { StoreRegistry::Init(); }
    // Runs before the fixture's members are destroyed, so the settings are let go while the folder
    // object still exists.
    void TearDown() override { ink::Settings::SetCurrent(nullptr); }
    void Reopen() { ink::Settings::SetCurrent(ink::Settings::Open(_path)); }
    // SQLite may keep a write-ahead log and a shared-memory file beside the database, and an old
    // log must not be paired with a new file. Removing a file that is absent is no error.
    void RemoveFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(_path + suffix);
        }
    }
    // Must be declared before _path, whose initialiser uses it: members are initialised in
    // declaration order.
    const ink::test::TempFolder _folder;
    const std::string _path = _folder.File("store.sqlite3");
};

// 2500 coins less 2000 for the hat leaves 500, so the colour at 1200 is refused and must change
// neither coins, ownership nor selection. A successful purchase also selects the item, hence hat 8
// after reopening.
TEST_F(StoreRegistryOnDiskTest, BuyingTakesTheCoinsOnlyWithTheItemAndNeverBelowZero) {
    Reopen();
    GameModel::SetCoins(2500);
    EXPECT_TRUE(StoreRegistry::Buy(StoreRegistry::Item::Hat, 8, 2000));
    EXPECT_FALSE(StoreRegistry::Buy(StoreRegistry::Item::Color, 7, 1200)) << "500 left";
    Reopen();
    EXPECT_EQ(GameModel::Coins(), 500);
    EXPECT_TRUE(StoreRegistry::GetHatPurchased(8));
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 8);
    EXPECT_FALSE(StoreRegistry::GetColorPurchased(7));
    EXPECT_EQ(StoreRegistry::PlayerMaterialIndex(), 0);
}

// Killed at any moment while buying, each purchase is in the file whole or not at all: no coins
// go without their item, no item comes free.
TEST_F(StoreRegistryOnDiskTest, AKillWhileBuyingLeavesEveryPurchaseWholeOrAbsent) {
    // Far more than the hats cost together (fourteen would come to 14091), so no purchase is
    // refused for lack of coins.
    constexpr int32_t START = 1000000;
    auto price = [](int32_t hat) { return 1000 + hat; };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RemoveFiles();
        Reopen();
        GameModel::SetCoins(START);
        // Let go before the fork, because an SQLite connection must not be carried into a child
        // process. The child opens its own.
        ink::Settings::SetCurrent(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ink::Settings::SetCurrent(ink::Settings::Open(_path));
            for (int32_t hat = 0; hat < StoreRegistry::ITEM_COUNT; ++hat) {
                StoreRegistry::Buy(StoreRegistry::Item::Hat, hat, price(hat));
            }
            // Ends the child without exit handlers or the rest of the test run, which belong to
            // the parent.
            _exit(0);
        }
        // Waits of 3, 10, 17, 24, 31 and 38 ms spread the kill over different stages of the
        // buying. A child that has already finished stays a zombie until waitpid, so its pid still
        // refers to it.
        usleep(useconds_t(3000 + 7000 * round));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        Reopen();
        int32_t spent = 0;
        int32_t last = -1;
        for (int32_t hat = 0; hat < StoreRegistry::ITEM_COUNT; ++hat) {
            if (StoreRegistry::GetHatPurchased(hat)) {
                // With hats 0 and 2 owned but not 1, last is 0 where 1 is needed, and the gap
                // fails.
                EXPECT_EQ(last, hat - 1) << "bought in order, so owned in order";
                spent += price(hat);
                last = hat;
            }
        }
        // With hats 0 to 2 owned, spent is 1000 + 1001 + 1002 = 3003, so 996997 coins must remain.
        EXPECT_EQ(GameModel::Coins(), START - spent);
        // If the kill came before the first purchase, last is still -1 and the selection must read
        // as the default 0.
        EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), std::max(last, 0));
    }
}

}  // namespace
