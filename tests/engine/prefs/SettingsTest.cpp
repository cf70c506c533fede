/*
 * Checks the settings store through its public interface: typed reads with defaults, exact values,
 * all-or-nothing batches, deletes, keys of odd bytes, the process-wide current store and the
 * choice of the default path. Each SettingsSemantics case runs once per StoreKind and follows the
 * same path: write, call Reopen(), read again. With the file store the second read can only come
 * from disk, while the in-memory store carries on untouched. The other two fixtures guard state
 * shared by the whole process: CurrentSettings clears the installed store around each test, and
 * DefaultPath saves and restores two environment variables.
 */
#include "engine/prefs/Settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace ink {
namespace {

using namespace std::string_literals;

// Every behaviour of the store, checked on the in-memory store and on the file store. The file
// store is reopened between writing and reading, so each case also proves what reached disk.
enum class StoreKind { Memory, File };

class SettingsSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // Quiet must not stop lines from being recorded: the NaN case below still reads
        // Log::LastLine() in this state.
        Log::SetQuiet(true);
        _store = GetParam() == StoreKind::Memory ? Settings::InMemory()
                                                 : Settings::Open(_folder.File("settings.sqlite3"));
        // A fatal failure in SetUp makes googletest skip the test body, so Store() is not reached
        // with a null pointer.
        ASSERT_NE(_store, nullptr);
    }
    void TearDown() override { Log::SetQuiet(false); }

    // Call this afresh after Reopen() rather than keeping the reference: for the file store the
    // object behind it is destroyed and replaced.
    Settings& Store() { return *_store; }

    // Stands for quitting and starting the game again.
    void Reopen() {
        // The in-memory store is left as it is, since a new one would start without the values the
        // case wrote.
        if (GetParam() == StoreKind::File) {
            // The path is copied before the reset destroys the store it comes from, and the old
            // store is closed before the new one opens, so no reading can be served by the old
            // object.
            const std::string path = _store->Path();
            _store.reset();
            _store = Settings::Open(path);
            ASSERT_NE(_store, nullptr);
        }
    }

private:
    // Declared before the store, so destroyed after it: the file is closed while the folder object
    // still exists.
    test::TempFolder _folder;
    std::unique_ptr<Settings> _store;
};

// Every TEST_P of this fixture runs once per kind. The lambda puts the kind in the test's name, as
// in Stores/SettingsSemantics.ValuesComeBackExactly/File, where googletest would otherwise print
// an index.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsSemantics,
                         ::testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const auto& info) {
                             return info.param == StoreKind::Memory ? "Memory"s : "File"s;
                         });

TEST_P(SettingsSemantics, MissingKeysGiveTheCallersDefault) {
    // One stored key makes sure the lookups below miss in a store that holds something, not just
    // in an empty one.
    Store().SetInt("Coins", 10);
    Reopen();
    // Several fallbacks, so that a store answering with a fixed value of its own cannot pass.
    for (const int fallback : {0, -1, 42, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(Store().GetInt("Gems", fallback), fallback);
    }
    for (const float fallback : {0.0f, -2.5f, 1e30f}) {
        EXPECT_EQ(Store().GetFloat("Volume", fallback), fallback);
    }
    // With no second argument the fallback is zero.
    EXPECT_EQ(Store().GetInt("Gems"), 0);
    EXPECT_EQ(Store().GetFloat("Volume"), 0.0f);
    EXPECT_FALSE(Store().HasKey("Gems"));
    EXPECT_TRUE(Store().HasKey("Coins"));
}

// A key holds one value of one kind, and reading it as the other kind neither converts it nor
// finds an older value. For IntThenFloat, 7 and then 0.5 are written: GetFloat gives 0.5 and
// GetInt gives its fallback -99, not 7 and not 0.
TEST_P(SettingsSemantics, ReadingTheOtherKindGivesTheDefault) {
    struct Case {
        const char* key;
        std::vector<std::variant<int, float>> writes;  // in order; the last one counts
    };
    const Case cases[] = {
        {"IntOnly", {7}},
        {"FloatOnly", {0.5f}},
        {"IntThenFloat", {7, 0.5f}},
        {"FloatThenInt", {0.5f, 7}},
        // An integral float is still a float, and zero is no wildcard.
        {"IntegralFloat", {3.0f}},
        {"ZeroInt", {0}},
    };
    // All cases share one store and one reopening, which works because each has a key of its own.
    for (const Case& c : cases) {
        for (const auto& write : c.writes) {
            if (const int* i = std::get_if<int>(&write)) {
                ASSERT_TRUE(Store().SetInt(c.key, *i));
            } else {
                ASSERT_TRUE(Store().SetFloat(c.key, std::get<float>(write)));
            }
        }
    }
    Reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto& last = c.writes.back();
        EXPECT_TRUE(Store().HasKey(c.key));
        if (const int* i = std::get_if<int>(&last)) {
            // The fallbacks -99 and -9.5 are not among the written values, so getting one back
            // proves that nothing was found.
            EXPECT_EQ(Store().GetInt(c.key, -99), *i);
            EXPECT_EQ(Store().GetFloat(c.key, -9.5f), -9.5f);
        } else {
            EXPECT_EQ(Store().GetFloat(c.key, -9.5f), std::get<float>(last));
            EXPECT_EQ(Store().GetInt(c.key, -99), -99);
        }
    }
}

TEST_P(SettingsSemantics, ValuesComeBackExactly) {
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Values that rounding, clamping or flushing tiny numbers to zero would change. Both
    // infinities must be kept; of the special values only NaN is refused, in a case of its own
    // below.
    const float floats[] = {0.1f,
                            0.0f,
                            -0.0f,
                            -1e-30f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(ints); ++i) {
        ASSERT_TRUE(Store().SetInt("i" + std::to_string(i), ints[i]));
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        ASSERT_TRUE(Store().SetFloat("f" + std::to_string(i), floats[i]));
    }
    Reopen();
    for (size_t i = 0; i < std::size(ints); ++i) {
        // 12345 is in neither list, so a lost key cannot pass for a stored value.
        EXPECT_EQ(Store().GetInt("i" + std::to_string(i), 12345), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bitwise: -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(Store().GetFloat("f" + std::to_string(i), 12345.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    }
}

// Each case starts from the same stored values; a refused batch must leave every one of them.
TEST_P(SettingsSemantics, ABatchAppliesWhollyOrNotAtAll) {
    using Value = std::optional<SettingValue>;
    // In `after`, nullopt means that the key must be absent; otherwise the kind held by the
    // variant must match too.
    struct Case {
        const char* name;
        SettingsBatch batch;
        bool applied;
        std::vector<std::pair<const char*, Value>> after;  // keys the case looks at
    };
    const int MAX = std::numeric_limits<int>::max();
    // Each case starts with COINS at the int 100, Best at the float 27.25 and the other keys
    // absent. The third argument of AddInt is the least result allowed: -60 leaves 40 and passes,
    // while -101 would leave -1 and refuses the batch, including the Owned3 written before it. A
    // value of the other kind counts as missing, so adding 2 to Best gives the int 2, and
    // KeepLargerInt stores 3 although 27.25 is larger.
    const Case cases[] = {
        {"a purchase takes coins and records the item",
         SettingsBatch().AddInt("COINS", -60, 0).SetInt("Owned3", 1),
         true,
         {{"COINS", 40}, {"Owned3", 1}}},
        {"a purchase the coins do not cover changes nothing",
         SettingsBatch().SetInt("Owned3", 1).AddInt("COINS", -101, 0),
         false,
         {{"COINS", 100}, {"Owned3", std::nullopt}}},
        {"coins can be spent down to exactly the minimum",
         SettingsBatch().AddInt("COINS", -100, 0),
         true,
         {{"COINS", 0}}},
        {"adding to a missing key starts from zero",
         SettingsBatch().AddInt("Gems", 5),
         true,
         {{"Gems", 5}}},
        {"adding to a float starts from zero",
         SettingsBatch().AddInt("Best", 2),
         true,
         {{"Best", 2}}},
        {"a sum past the integer range is refused",
         SettingsBatch().SetInt("Gems", 1).AddInt("COINS", MAX),
         false,
         {{"COINS", 100}, {"Gems", std::nullopt}}},
        {"writes to one key apply in order",
         SettingsBatch().AddInt("COINS", 5).AddInt("COINS", -10).SetInt("Gems", 1).Delete("Gems"),
         true,
         {{"COINS", 95}, {"Gems", std::nullopt}}},
        {"a larger best replaces the stored one",
         SettingsBatch().KeepLargerFloat("Best", 27.5f),
         true,
         {{"Best", 27.5f}}},
        {"a smaller best leaves the stored one",
         SettingsBatch().KeepLargerFloat("Best", 8.2f),
         true,
         {{"Best", 27.25f}}},
        {"a best of the other kind is replaced",
         SettingsBatch().KeepLargerInt("Best", 3),
         true,
         {{"Best", 3}}},
        {"a first best is stored",
         SettingsBatch().KeepLargerInt("Stars2", 2),
         true,
         {{"Stars2", 2}}},
        {"a shorter best time replaces the stored one",
         SettingsBatch().KeepSmallerFloat("Best", 8.2f),
         true,
         {{"Best", 8.2f}}},
        {"a longer best time leaves the stored one",
         SettingsBatch().KeepSmallerFloat("Best", 27.5f),
         true,
         {{"Best", 27.25f}}},
        {"a first best time is stored",
         SettingsBatch().KeepSmallerFloat("Gems", 31.0f),
         true,
         {{"Gems", 31.0f}}},
        {"a NaN refuses the batch",
         SettingsBatch().AddInt("COINS", 1).KeepLargerFloat("Best", std::nanf("")),
         false,
         {{"COINS", 100}, {"Best", 27.25f}}},
        {"an empty batch is a success", SettingsBatch(), true, {{"COINS", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so whatever an earlier one created has to go. A case that
        // writes a further key must add it to this list. Deleting an absent key succeeds, so the
        // first round passes as well.
        for (const char* key : {"Owned3", "Gems", "Stars2"}) {
            ASSERT_TRUE(Store().DeleteKey(key));
        }
        ASSERT_TRUE(Store().SetInt("COINS", 100));
        // This also turns Best back into a float after a case that left an int there.
        ASSERT_TRUE(Store().SetFloat("Best", 27.25f));
        EXPECT_EQ(Store().Apply(c.batch), c.applied);
        // The first pass checks what the live store shows after Apply, the second what a reopened
        // store loads. A refused batch must leave no trace in either.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& [key, value] : c.after) {
                SCOPED_TRACE(key);
                if (!value) {
                    EXPECT_FALSE(Store().HasKey(key));
                } else if (const int* number = std::get_if<int>(&*value)) {
                    EXPECT_EQ(Store().GetInt(key, -1), *number);
                } else {
                    EXPECT_EQ(Store().GetFloat(key, -1.0f), std::get<float>(*value));
                }
            }
            Reopen();
        }
    }
}

TEST_P(SettingsSemantics, OverwritesAndDeletesStick) {
    ASSERT_TRUE(Store().SetInt("Coins", 1));
    ASSERT_TRUE(Store().SetInt("Coins", 2));
    ASSERT_TRUE(Store().SetInt("Coins", 2));  // unchanged, still a success
    ASSERT_TRUE(Store().SetInt("Gone", 5));
    ASSERT_TRUE(Store().DeleteKey("Gone"));
    // Deleting what is not there is a success, not an error.
    EXPECT_TRUE(Store().DeleteKey("NeverThere"));
    EXPECT_FALSE(Store().HasKey("Gone"));
    Reopen();
    EXPECT_EQ(Store().GetInt("Coins"), 2);
    EXPECT_FALSE(Store().HasKey("Gone"));
    EXPECT_EQ(Store().GetInt("Gone", -1), -1);
    // A deleted key can be written again, as the other kind.
    ASSERT_TRUE(Store().SetFloat("Gone", 1.5f));
    Reopen();
    EXPECT_EQ(Store().GetFloat("Gone"), 1.5f);
    // The whole store, as a replay keeps it: each key once, of the kind last written.
    EXPECT_EQ(Store().All(), (Settings::Values{{"Coins", 2}, {"Gone", 1.5f}}));
}

TEST_P(SettingsSemantics, NanIsRefusedAndTheOldValueKept) {
    ASSERT_TRUE(Store().SetFloat("Volume", 0.75f));
    EXPECT_FALSE(Store().SetFloat("Volume", std::numeric_limits<float>::quiet_NaN()));
    // The log line has to name the refused key.
    EXPECT_NE(Log::LastLine().find("Volume"), std::string::npos) << Log::LastLine();
    // Fresh has no earlier value to fall back on: the refused write must not create the key at
    // all.
    EXPECT_FALSE(Store().SetFloat("Fresh", std::nanf("")));
    EXPECT_EQ(Store().GetFloat("Volume"), 0.75f);
    Reopen();
    EXPECT_EQ(Store().GetFloat("Volume"), 0.75f);
    EXPECT_FALSE(Store().HasKey("Fresh"));
}

// Keys come from outside (content, old saves); none of them may be read as SQL or collide.
TEST_P(SettingsSemantics, KeysAreExactBytesWhateverTheyContain) {
    // Neighbours differ by letter case, a trailing space or what follows a NUL byte. The s suffix
    // on the NUL entry keeps its full length; as a plain literal it would end at the NUL and equal
    // the next key, "nul".
    const std::string keys[] = {
        "Coins",
        "coins",
        "COINS",
        "Coins ",
        "",
        "'",
        "\"",
        "''",
        "'); DROP TABLE settings; --",
        "x' OR '1'='1",
        "a; DELETE FROM settings",
        "?1",
        ":key",
        "@key",
        "$key",
        "%_*",
        "back\\slash",
        "line\nbreak",
        "nul\0inside"s,
        "nul",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xF0\x9F\x94\x91",
        std::string(2000, 'k'),
    };
    // Each key gets its own number, so a collision shows. If letter case were ignored, "Coins"
    // would read back as 102, written last through "COINS", instead of its own 100.
    for (size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_TRUE(Store().SetInt(keys[i], static_cast<int>(i) + 100)) << i;
    }
    Reopen();
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(Store().GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    }
    ASSERT_TRUE(Store().DeleteKey("'); DROP TABLE settings; --"));
    // A new key written after that delete shows that the table is still there and takes writes.
    ASSERT_TRUE(Store().SetInt("AfterAll", 1));
    Reopen();
    EXPECT_FALSE(Store().HasKey("'); DROP TABLE settings; --"));
    EXPECT_EQ(Store().GetInt("Coins"), 100);
    EXPECT_EQ(Store().GetInt("AfterAll"), 1);
}

// The current store belongs to the whole process, so it is cleared before and after each test to
// keep them independent of their order. TearDown runs before _folder is destroyed, so a store
// installed from that folder is closed first.
class CurrentSettings : public ::testing::Test {
protected:
    void SetUp() override { Settings::SetCurrent(nullptr); }
    void TearDown() override { Settings::SetCurrent(nullptr); }

    test::TempFolder _folder;
};

TEST_F(CurrentSettings, AnInMemoryStoreAnswersUntilOneIsInstalled) {
    Settings& current = Settings::Current();
    // An empty path is how an in-memory store shows itself.
    EXPECT_TRUE(current.Path().empty());
    EXPECT_EQ(current.GetInt("Coins", 3), 3);
    ASSERT_TRUE(current.SetInt("Coins", 4));
    // A second call to Current() must reach the same store, not make a new one.
    EXPECT_EQ(Settings::Current().GetInt("Coins"), 4);
}

TEST_F(CurrentSettings, TheInstalledStoreIsTheOneUsedUntilReplaced) {
    const std::string path = Settings::DefaultPath(_folder.Path().string());
    Settings::Current().SetInt("Coins", 1);
    Settings::SetCurrent(Settings::Open(path));
    EXPECT_EQ(Settings::Current().Path(), path);
    // Installing a store replaces the in-memory one without carrying over the Coins written to it
    // above.
    EXPECT_FALSE(Settings::Current().HasKey("Coins"));
    ASSERT_TRUE(Settings::Current().SetInt("Coins", 12));

    // Clearing closes the file store; what answers afterwards is a fresh in-memory one.
    Settings::SetCurrent(nullptr);
    EXPECT_TRUE(Settings::Current().Path().empty());
    // The fallback shows that neither the 1 of the first in-memory store nor the 12 of the file is
    // visible here.
    EXPECT_EQ(Settings::Current().GetInt("Coins", -1), -1);
    std::unique_ptr<Settings> reopened = Settings::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Coins"), 12);
}

// Each test points HOME and XDG_DATA_HOME where it likes and gets the real values back.
class DefaultPath : public ::testing::Test {
protected:
    void SetUp() override {
        _home = Saved("HOME");
        _xdg = Saved("XDG_DATA_HOME");
    }
    void TearDown() override {
        Restore("HOME", _home);
        Restore("XDG_DATA_HOME", _xdg);
    }

    // Copies the text, because a later setenv may invalidate the pointer getenv returned. Unset
    // comes back as nullopt, distinct from a variable set to an empty string.
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // An unset variable is removed again rather than set to an empty string. The path cases below
    // also use this to put a variable into a wanted state.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    test::TempFolder _folder;

private:
    std::optional<std::string> _home;
    std::optional<std::string> _xdg;
};

TEST_F(DefaultPath, FollowsDataDirThenXdgThenHome) {
    struct Case {
        const char* name;
        const char* dataDir;
        const char* xdg;  // null: unset
        const char* expected;
    };
    // A data dir is used as given, even a relative one, and gets no inkfire folder. XDG_DATA_HOME
    // counts only when it is an absolute path: empty or relative, it is passed over for
    // .local/share under HOME.
    const Case cases[] = {
        {"data dir wins", "/games/ink", "/xdg", "/games/ink/settings.sqlite3"},
        {"data dir with slash", "/games/ink/", nullptr, "/games/ink/settings.sqlite3"},
        {"relative data dir", "saves", nullptr, "saves/settings.sqlite3"},
        {"xdg set", "", "/xdg/data", "/xdg/data/inkfire/settings.sqlite3"},
        {"xdg unset", "", nullptr, "/home/player/.local/share/inkfire/settings.sqlite3"},
        {"xdg empty", "", "", "/home/player/.local/share/inkfire/settings.sqlite3"},
        {"xdg relative", "", "rel/data", "/home/player/.local/share/inkfire/settings.sqlite3"},
    };
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        EXPECT_EQ(Settings::DefaultPath(c.dataDir), c.expected);
    }
    // The last case left a relative value here. With it gone, calling without an argument must
    // give the same path as an empty data dir.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::DefaultPath(), "/home/player/.local/share/inkfire/settings.sqlite3");
}

TEST_F(DefaultPath, OpeningCreatesTheMissingFolders) {
    // The test makes neither folder itself, so Settings::Open has to create every level of the
    // path.
    setenv("HOME", _folder.File("home").c_str(), 1);
    setenv("XDG_DATA_HOME", _folder.File("xdg").c_str(), 1);
    const std::string path = Settings::DefaultPath();
    EXPECT_EQ(path, _folder.File("xdg") + "/inkfire/settings.sqlite3");
    {
        // The inner scope closes the store before the file is looked for.
        std::unique_ptr<Settings> store = Settings::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("Coins", 1));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // Without XDG_DATA_HOME the default moves under HOME, where the missing chain of folders is
    // longer. TearDown puts the real value back.
    unsetenv("XDG_DATA_HOME");
    const std::string underHome = Settings::DefaultPath();
    EXPECT_EQ(underHome, _folder.File("home") + "/.local/share/inkfire/settings.sqlite3");
    ASSERT_NE(Settings::Open(underHome), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(underHome));
}

}  // namespace
}  // namespace ink
