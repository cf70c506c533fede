#include "engine/prefs/SqliteSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "tests/support/TempFolder.h"

namespace ink {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, just as an empty file does, so callers that
// need to tell the two apart check for existence themselves.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is flushed and closed on return, so a store opened next
// sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing bytes; output mode alone would
    // truncate the file. The file must already exist.
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the file, as another tool or another copy of the game would have.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        // With no waiting, a lock conflict shows up at once as a failed expectation instead of a
        // stall.
        sqlite3_busy_timeout(_db, 0);
    }
    // Closing also rolls back an open transaction and drops its locks. sqlite3_close refuses while
    // statements are alive, which is why Text finalizes its own before returning.
    ~RawDatabase() { sqlite3_close(_db); }

    // A failure is recorded but does not stop the test. SQLite allocates the message, so it is
    // released with sqlite3_free, which accepts null, and only after it has been streamed.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

    // Gives the first column of the first row. No row gives an empty string and an SQL NULL gives
    // "<null>", so the two can be told apart.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(_db);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            // Copied here because the pointer from sqlite3_column_text dies when the statement is
            // finalized.
            text = value ? reinterpret_cast<const char*>(value) : "<null>";
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* _db = nullptr;
};

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Quiet mode must not stop Log::LastLine from recording, since the tests read it while
        // quiet is on.
        Log::SetQuiet(true);
        _path = _folder.File("settings.sqlite3");
    }
    void TearDown() override { Log::SetQuiet(false); }

    // For places where opening has to succeed. Tests that expect null or a store that is not
    // saving call Settings::Open themselves, and so do forked children, whose failed expectations
    // would not reach the parent.
    std::unique_ptr<Settings> OpenStore() {
        std::unique_ptr<Settings> store = Settings::Open(_path);
        EXPECT_NE(store, nullptr) << Log::LastLine();
        return store;
    }

    // Another process holding the file in the middle of writing `coins`, until reset.
    std::unique_ptr<RawDatabase> HoldExclusively(int coins) {
        auto raw = std::make_unique<RawDatabase>(_path);
        // Has to come before the first access to the file. In write-ahead mode BEGIN EXCLUSIVE
        // alone still lets readers in; this mode shuts out every other connection.
        raw->Exec("PRAGMA locking_mode = EXCLUSIVE");
        raw->Exec("BEGIN EXCLUSIVE");
        // There is no WHERE clause, so every row is changed. The callers have stored only "Coins"
        // at this point. The new value stays uncommitted until they run COMMIT.
        raw->Exec("UPDATE settings SET ivalue = " + std::to_string(coins));
        return raw;
    }

    // The files a damaged store was moved to, side files left out.
    std::vector<std::string> MovedAside() const {
        std::vector<std::string> moved;
        // Directory order is unspecified, so callers either expect a single entry or sort the
        // result.
        for (const auto& entry : fs::directory_iterator(_folder.Path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only there, so this is a "starts with"
            // test. Skipping the side files makes one damaged store count once.
            if (name.rfind("settings.sqlite3.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos &&
                name.find("-journal") == std::string::npos) {
                moved.push_back(entry.path().string());
            }
        }
        return moved;
    }

    test::TempFolder _folder;
    std::string _path;
};

// Write-ahead mode is recorded in the file itself, so the second connection reports it without
// having asked for it.
TEST_F(SqliteSettingsTest, FileIsAVersionedWalDatabase) {
    std::unique_ptr<Settings> store = OpenStore();
    ASSERT_TRUE(store->SetInt("Coins", 3));
    RawDatabase raw(_path);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqliteSettings::SCHEMA_VERSION));
    // Committed when SetInt returned: another connection sees it while the store is open.
    EXPECT_EQ(raw.Text("SELECT ivalue FROM settings WHERE key = 'Coins' AND kind = 0"), "3");
}

// The store keeps what was written before the process died without closing anything.
TEST_F(SqliteSettingsTest, WritesSurviveTheProcessBeingKilled) {
    // `die` ends the child and `diedThatWay` checks the wait status in the parent, so a child that
    // failed earlier is not mistaken for one that was killed as planned.
    struct Case {
        const char* name;
        std::function<void()> die;
        std::function<bool(int)> diedThatWay;
    };
    const Case cases[] = {
        {"_exit", [] { _exit(0); },
         [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }},
        {"SIGKILL", [] { raise(SIGKILL); },
         [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file. On the first pass there is nothing to remove, which
        // fs::remove reports by returning false rather than throwing.
        fs::remove(_path);
        {
            std::unique_ptr<Settings> store = OpenStore();
            ASSERT_TRUE(store->SetInt("Old", 1));
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::unique_ptr<Settings> store = Settings::Open(_path);
            const bool written = store && store->SetInt("Coins", 1234) &&
                                 store->SetFloat("Volume", 0.25f) && store->DeleteKey("Old");
            // The child reports through exit codes, because a failed ASSERT would only return from
            // the test body and leave a second test runner going. Codes 3 and 4 match neither
            // case's `diedThatWay`.
            if (!written) {
                _exit(3);
            }
            // `store` is still open here. Neither _exit nor SIGKILL runs destructors, so nothing
            // gets closed or folded back into the main file.
            c.die();
            _exit(4);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(c.diedThatWay(status)) << "wait status " << status;
        // The child never closed the store, so its journal is still there to recover from.
        EXPECT_TRUE(fs::exists(_path + "-wal"));

        std::unique_ptr<Settings> store = OpenStore();
        EXPECT_EQ(store->GetInt("Coins"), 1234);
        EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
        EXPECT_FALSE(store->HasKey("Old"));
        EXPECT_TRUE(MovedAside().empty());
    }
}

// A write the database refuses leaves both the copy and the file as they were.
TEST_F(SqliteSettingsTest, ARefusedWriteReturnsFalseAndChangesNothing) {
    std::unique_ptr<Settings> store = OpenStore();
    ASSERT_TRUE(store->SetInt("Coins", 5));
    ASSERT_TRUE(store->SetFloat("Volume", 0.5f));
    RawDatabase raw(_path);
    // The triggers make the table itself refuse, while the store's connection stays healthy.
    // RAISE(ABORT) undoes the statement but leaves a surrounding transaction open, so the store
    // has to roll back by itself.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        raw.Exec(std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                 " ON settings BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    }

    EXPECT_FALSE(store->SetInt("Coins", 9));
    EXPECT_NE(Log::LastLine().find("\"Coins\""), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("disk says no"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find(_path), std::string::npos) << Log::LastLine();
    // This would also change the key from int to float, so a half-applied write could lose the int
    // or leave a float behind.
    EXPECT_FALSE(store->SetFloat("Coins", 9.0f));
    EXPECT_FALSE(store->SetFloat("Volume", 0.75f));
    EXPECT_FALSE(store->SetInt("New", 1));
    EXPECT_FALSE(store->DeleteKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins"), 5);
    // "Coins" is still an int, so asking for a float gives the fallback. A copy changed too early
    // would answer 9.
    EXPECT_EQ(store->GetFloat("Coins", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(store->HasKey("New"));

    // No transaction was left hanging: once the database accepts writes again, they land.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        raw.Exec(std::string("DROP TRIGGER refuse_") + event);
    }
    EXPECT_TRUE(store->SetInt("Coins", 9));
    // Closing and reopening makes the file answer instead of the copy in memory.
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(store->HasKey("New"));
}

// Another copy of the game in the middle of a write holds the lock past our patience.
TEST_F(SqliteSettingsTest, AWriteBlockedByAnotherWriterFailsInsteadOfHanging) {
    std::unique_ptr<Settings> store = OpenStore();
    ASSERT_TRUE(store->SetInt("Coins", 5));
    RawDatabase raw(_path);
    // Takes the write lock without changing anything, so the store's next write has to wait and
    // then give up.
    raw.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store->SetInt("Coins", 6));
    EXPECT_NE(Log::LastLine().find("\"Coins\""), std::string::npos) << Log::LastLine();
    EXPECT_EQ(store->GetInt("Coins"), 5);
    raw.Exec("ROLLBACK");
    EXPECT_TRUE(store->SetInt("Coins", 6));
}

// A file held exclusively by another process is healthy; it must not be moved aside. The game
// plays without saving and saves once the lock is gone.
TEST_F(SqliteSettingsTest, ALockedFileIsLeftAlone) {
    // The temporary store is closed at the end of this statement. An open connection would keep
    // the exclusive lock below from being taken.
    OpenStore()->SetInt("Coins", 5);
    std::unique_ptr<RawDatabase> raw = HoldExclusively(6);
    std::unique_ptr<Settings> store = Settings::Open(_path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(static_cast<SqliteSettings&>(*store).Saving());
    EXPECT_NE(Log::LastLine().find(_path), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("locked"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("without saving"), std::string::npos) << Log::LastLine();
    EXPECT_TRUE(MovedAside().empty());

    // While the store is not saving, a write succeeds and waits in memory. That differs from a
    // refused write on a saving store, which returns false.
    EXPECT_TRUE(store->SetInt("Hat", 2));
    EXPECT_EQ(store->GetInt("Hat"), 2);
    // COMMIT alone does not free the file: exclusive locking mode keeps the lock until the
    // connection is closed by the reset.
    raw->Exec("COMMIT");
    raw.reset();
    // This write finds the file free again, so it brings the waiting "Hat" along with "Material".
    EXPECT_TRUE(store->SetInt("Material", 3));
    EXPECT_TRUE(static_cast<SqliteSettings&>(*store).Saving());
    store.reset();
    store = OpenStore();
    // 6 is the other connection's value. The session read no stored coins and wrote none, so
    // bringing its writes to the file must not put back the old 5.
    EXPECT_EQ(store->GetInt("Coins"), 6);
    EXPECT_EQ(store->GetInt("Hat"), 2);
    EXPECT_EQ(store->GetInt("Material"), 3);
}

// The file opens again but refuses the first waiting write: nothing of the session is lost,
// and it all lands once the file takes writes.
TEST_F(SqliteSettingsTest, WaitingWritesSurviveARetryThatFails) {
    OpenStore()->SetInt("Coins", 5);
    std::unique_ptr<RawDatabase> raw = HoldExclusively(6);
    std::unique_ptr<Settings> store = Settings::Open(_path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("Hat", 2));
    raw->Exec("COMMIT");
    raw.reset();
    RawDatabase refusing(_path);
    // Set up after the lock is gone but before the next write, so the retry gets as far as opening
    // the file and then fails on its first insert.
    refusing.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END");

    // Still true: the failed retry puts the store back to waiting, with "Hat" and "Material" both
    // kept in memory.
    EXPECT_TRUE(store->SetInt("Material", 3));
    EXPECT_FALSE(static_cast<SqliteSettings&>(*store).Saving());
    EXPECT_EQ(store->GetInt("Hat"), 2);
    EXPECT_EQ(store->GetInt("Material"), 3);

    refusing.Exec("DROP TRIGGER refuse");
    // The third attempt lands all three keys. "Coins" ends at 9, over the 6 that the other
    // connection committed.
    EXPECT_TRUE(store->SetInt("Coins", 9));
    EXPECT_TRUE(static_cast<SqliteSettings&>(*store).Saving());
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_EQ(store->GetInt("Hat"), 2);
    EXPECT_EQ(store->GetInt("Material"), 3);
}

TEST_F(SqliteSettingsTest, AFolderThatCannotBeMadeGivesNoStore) {
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the tests has.
    const std::string blocker = _folder.File("blocker");
    WriteBytes(blocker, "a file, not a folder");
    const std::string path = blocker + "/inkfire/settings.sqlite3";
    EXPECT_EQ(Settings::Open(path), nullptr);
    EXPECT_NE(Log::LastLine().find(path), std::string::npos) << Log::LastLine();
    EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
}

// Names this SQLite would otherwise read as a URI or as "no file", given relative to the
// working folder as a `--data-dir` can be.
TEST_F(SqliteSettingsTest, RelativeNamesAreAlwaysFiles) {
    const fs::path previous = fs::current_path();
    // The names are relative, so the working folder decides where the files land. It belongs to
    // the whole process and is therefore put back at the end.
    fs::current_path(_folder.Path());
    for (const std::string name : {"file:settings.sqlite3", ":memory:", "file:x?mode=ro"}) {
        SCOPED_TRACE(name);
        {
            std::unique_ptr<Settings> store = Settings::Open(name);
            ASSERT_NE(store, nullptr) << Log::LastLine();
            ASSERT_TRUE(store->SetInt("Coins", 8));
        }
        // The literal name must exist on disk. An in-memory database would accept the write above
        // and leave nothing here, and "file:x?mode=ro" read as a URI would mean a file called "x".
        EXPECT_TRUE(fs::is_regular_file(_folder.Path() / name));
        std::unique_ptr<Settings> store = Settings::Open(name);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Coins"), 8);
    }
    fs::current_path(previous);
}

TEST_F(SqliteSettingsTest, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
    // SQLite treats a file of zero bytes as a valid empty database, so there is nothing to move
    // aside.
    WriteBytes(_path, "");
    std::unique_ptr<Settings> store = OpenStore();
    EXPECT_TRUE(store->SetInt("Coins", 1));
    EXPECT_TRUE(MovedAside().empty());
}

// Damaged stores, each made from a real store holding enough keys to span many pages.
class DamagedStore : public SqliteSettingsTest {
protected:
    void SetUp() override {
        SqliteSettingsTest::SetUp();
        std::unique_ptr<Settings> store = OpenStore();
        // The keys are 44 to 46 characters long, over 18,000 bytes for all 400, so the file is
        // long enough for the cases that cut it in half or overwrite its middle. The store closes
        // when SetUp returns, which leaves the data in the main file.
        for (int i = 0; i < KEYS; ++i) {
            ASSERT_TRUE(store->SetInt("Key" + std::to_string(i) + std::string(40, 'x'), i));
        }
    }
    static constexpr int KEYS = 400;
};

TEST_F(DamagedStore, IsMovedAsideAndAFreshStoreTakesItsPlace) {
    struct Case {
        const char* name;
        // Receives the path of an intact store and ruins it. Connections opened inside must be
        // closed on return, because the bytes are read right afterwards.
        std::function<void(const std::string&)> damage;
        const char* reason;  // expected in the log line
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes(8192, '\0');
             for (size_t i = 0; i < bytes.size(); ++i) {
                 // A fixed formula gives the same bytes on every run. The first two are 13 and
                 // 151, so the file does not begin with SQLite's signature.
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             WriteBytes(path, bytes);
         },
         "not a database"},
        {"text file", [](const std::string& path) { WriteBytes(path, "coins=5\nvolume=1\n"); },
         "not a database"},
        {"damaged header", [](const std::string& path) { Overwrite(path, 0, "SQLite format 9"); },
         "not a database"},
        {"truncated",
         [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); },
         "damaged"},
        {"smashed pages",
         [](const std::string& path) {
             // Covers bytes 4196 to 16483. With 4096-byte pages the first page, which holds the
             // header and the schema, stays whole, so the file still opens and only a look through
             // its pages finds the damage.
             Overwrite(path, 4096 + 100, std::string(3 * 4096, '\xA5'));
         },
         "integrity check"},
        {"another program's database",
         [](const std::string& path) {
             fs::remove(path);
             // A new database has user_version 0, so the version alone does not show that it
             // belongs to another program; its tables do.
             RawDatabase(path).Exec("CREATE TABLE scores (name TEXT, points INTEGER)");
         },
         "other than settings"},
        {"newer format",
         [](const std::string& path) {
             // Counting up from the constant keeps this case ahead when the format number is
             // raised. The table itself stays correct, so only the version can cause the
             // rejection.
             RawDatabase(path).Exec("PRAGMA user_version = " +
                                    std::to_string(SqliteSettings::SCHEMA_VERSION + 1));
         },
         "which this build cannot read"},
        {"wrong layout",
         [](const std::string& path) {
             RawDatabase raw(path);
             // The version number stays current through both statements, so the column layout is
             // the only thing wrong.
             raw.Exec("DROP TABLE settings");
             raw.Exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value)");
         },
         "not laid out as expected"},
        // Its header still says "rollback journal": switching it to a write-ahead journal
        // before finding the layout wrong would change the file that goes aside.
        {"wrong layout, rollback journal",
         [](const std::string& path) {
             fs::remove(path);
             RawDatabase raw(path);
             raw.Exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value)");
             raw.Exec("INSERT INTO settings VALUES ('HIGH_SCORE0', 27.25)");
             // The current version gets this file past the version check and as far as the layout
             // check.
             raw.Exec("PRAGMA user_version = " + std::to_string(SqliteSettings::SCHEMA_VERSION));
         },
         "not laid out as expected"},
        {"folder in the way",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "cannot be opened"},
    };
    // Taken once, before any damage, so that each case starts from identical bytes.
    const std::string pristine = ReadBytes(_path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers of the case before would break the count of one below and could put the wrong
        // file in moved[0].
        for (const std::string& old : MovedAside()) {
            fs::remove_all(old);
        }
        fs::remove_all(_path);
        WriteBytes(_path, pristine);
        c.damage(_path);
        const bool isFile = fs::is_regular_file(_path);
        // Read before the store opens, as that is the moment the file may be moved. A folder has
        // no bytes to compare, so only its type is checked later.
        const std::string damaged = isFile ? ReadBytes(_path) : "";

        std::unique_ptr<Settings> store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Kept in a variable because the later writes and the reopening may log lines of their
        // own.
        const std::string logged = Log::LastLine();

        const std::vector<std::string> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // Moved exactly as it was found, not repaired, not emptied.
        if (isFile) {
            EXPECT_EQ(ReadBytes(moved[0]), damaged);
        } else {
            EXPECT_TRUE(fs::is_directory(moved[0]));
        }
        EXPECT_NE(logged.find(_path), std::string::npos) << logged;
        EXPECT_NE(logged.find(moved[0]), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        EXPECT_EQ(logged.find('\n'), std::string::npos) << logged;

        EXPECT_EQ(store->Path(), _path);
        // The replacement starts empty: no rows are carried over from the damaged store.
        EXPECT_FALSE(store->HasKey("Key0" + std::string(40, 'x')));
        ASSERT_TRUE(store->SetInt("Coins", 77));
        store.reset();
        store = OpenStore();
        EXPECT_EQ(store->GetInt("Coins"), 77);
        // Still one, so the replacement itself opened as a healthy store and was not moved aside
        // in turn.
        EXPECT_EQ(MovedAside().size(), 1u);
    }
}

TEST_F(DamagedStore, SideFilesMoveWithTheFile) {
    WriteBytes(_path, "not a database at all, just long enough to have a header here");
    // A journal left under the old name could be taken for the new store's journal, which is why
    // side files have to move too.
    WriteBytes(_path + "-wal", "old journal");
    WriteBytes(_path + "-shm", "old index");
    ASSERT_NE(OpenStore(), nullptr);
    const std::vector<std::string> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0] + "-wal"), "old journal");
    // SQLite rebuilds the shared-memory index whenever it looks at a journal; it holds no data
    // of its own, so only its going along matters.
    EXPECT_TRUE(fs::exists(moved[0] + "-shm"));
    // ReadBytes gives an empty string when no journal exists, so both an absent journal and a new
    // one pass.
    EXPECT_NE(ReadBytes(_path + "-wal"), "old journal");
}

TEST_F(DamagedStore, EveryDamagedFileIsKeptEvenWithinOneSecond) {
    for (int round = 0; round < 3; ++round) {
        // Overwrites the fresh store that the round before left in place. Three rounds can fall
        // within one clock second, so names built from the time alone would collide and fewer than
        // three contents would be found.
        WriteBytes(_path, "damaged, round " + std::to_string(round));
        ASSERT_NE(OpenStore(), nullptr);
    }
    std::vector<std::string> contents;
    for (const std::string& moved : MovedAside()) {
        contents.push_back(ReadBytes(moved));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damaged, round 0", "damaged, round 1",
                                                  "damaged, round 2"}));
}

// A row another tool wrote badly costs that key only, not the player's other settings.
TEST_F(SqliteSettingsTest, ABadRowIsSkippedAndTheRestLoads) {
    ASSERT_TRUE(OpenStore()->SetInt("Coins", 5));
    {
        RawDatabase raw(_path);
        // The values are key, kind, integer and float, with kind 0 for int and 1 for float.
        // 9000000000 is above the 32-bit limit of 2147483647, and 1e300 is above the largest
        // float, about 3.4e38.
        raw.Exec("INSERT INTO settings VALUES ('Huge', 0, 9000000000, NULL)");
        raw.Exec("INSERT INTO settings VALUES ('TooBigForFloat', 1, NULL, 1e300)");
        raw.Exec("INSERT INTO settings VALUES ('Missing', 1, NULL, NULL)");
        raw.Exec("INSERT INTO settings VALUES ('Text', 0, 'seven', NULL)");
    }
    std::unique_ptr<Settings> store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 5);
    for (const char* key : {"Huge", "TooBigForFloat", "Missing", "Text"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_TRUE(MovedAside().empty());
    // The skipped row is still in the file under this key, so the write has to replace it rather
    // than collide with it.
    ASSERT_TRUE(store->SetInt("Huge", 1));
    ASSERT_TRUE(store->DeleteKey("Missing"));
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("Huge"), 1);
    // Counted in the file because HasKey was false even while the bad row was there.
    EXPECT_EQ(RawDatabase(_path).Text("SELECT count(*) FROM settings WHERE key = 'Missing'"), "0");
}

}  // namespace
}  // namespace ink

namespace ink {
namespace {

// Runs `body` in a child process and gives its exit code (-1 when it died of a signal).
int InChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // `body` reports by its return value. _exit keeps the child from running the test
        // program's own exit handlers.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    // The order matters: after a failed fork there is no child, and waitpid with -1 would wait for
    // any child at all.
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies of the game on one data folder, each with its own stale copy of the store.
TEST_F(SqliteSettingsTest, TwoCopiesOfTheGameLoseNoCoinsAndNoBest) {
    constexpr int ROUNDS = 60;
    {
        std::unique_ptr<Settings> store = OpenStore();
        ASSERT_TRUE(store->SetInt("COINS", 0));
        ASSERT_TRUE(store->SetFloat("HIGH_SCORE4", 27.25f));
    }
    // The store is opened inside the inner lambda, so that happens in the child and each copy gets
    // its own connection.
    auto play = [this](float bestBase) {
        return [this, bestBase] {
            std::unique_ptr<Settings> store = Settings::Open(_path);
            bool ok = store != nullptr;
            for (int round = 0; ok && round < ROUNDS; ++round) {
                // Each round adds 2 coins and spends 1, a net gain of 1. The floor of 0 never
                // refuses the spending, because this copy has just added 2.
                ok = store->Apply(SettingsBatch().AddInt("COINS", 2)) &&
                     store->Apply(SettingsBatch().AddInt("COINS", -1, 0).AddInt("Purchases", 1)) &&
                     store->Apply(SettingsBatch().KeepLargerFloat(
                         "HIGH_SCORE4", bestBase + static_cast<float>(round) / ROUNDS));
                // A game writes between matches, not in a tight loop: back to back, one
                // writer can keep the lock from the other past its patience.
                usleep(10000);
            }
            return ok;
        };
    };
    std::vector<pid_t> children;
    for (const float base : {8.2f, 27.0f}) {
        // Both children start before either is waited for. InChild waits at once, which would run
        // them one after the other.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            _exit(play(base)() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    }
    std::unique_ptr<Settings> store = OpenStore();
    // Two copies times 60 rounds give 120 purchases and 120 coins. Writing back totals computed
    // from a stale copy would lose some of the other's.
    EXPECT_EQ(store->GetInt("Purchases"), 2 * ROUNDS);
    EXPECT_EQ(store->GetInt("COINS"), 2 * ROUNDS);
    // The larger copy's last best beats the stored 27.25, which beats all of the smaller's.
    EXPECT_EQ(store->GetFloat("HIGH_SCORE4"), 27.0f + static_cast<float>(ROUNDS - 1) / ROUNDS);
}

// The copy in memory learns what the write found in the file.
TEST_F(SqliteSettingsTest, AComputedWriteRefreshesWhatTheCopyShows) {
    std::unique_ptr<Settings> store = OpenStore();
    ASSERT_TRUE(store->SetInt("COINS", 10));
    ASSERT_TRUE(store->SetFloat("HIGH_SCORE0", 5.0f));
    {
        std::unique_ptr<Settings> other = OpenStore();
        ASSERT_TRUE(other->Apply(SettingsBatch().AddInt("COINS", 90)));
        ASSERT_TRUE(other->Apply(SettingsBatch().KeepLargerFloat("HIGH_SCORE0", 40.0f)));
    }
    // Our copy still says 10 coins, but the file holds enough for this.
    EXPECT_TRUE(store->Apply(SettingsBatch().AddInt("COINS", -50, 0)));
    // The file held 10 + 90 = 100, so 50 remain. Judged by the stale copy, 10 - 50 would fall
    // below the floor of 0 and be refused.
    EXPECT_EQ(store->GetInt("COINS"), 50);
    // Keeping the larger value succeeds even when nothing changes: 20 loses to the file's 40, and
    // the copy, which still showed 5, learns 40.
    EXPECT_TRUE(store->Apply(SettingsBatch().KeepLargerFloat("HIGH_SCORE0", 20.0f)));
    EXPECT_EQ(store->GetFloat("HIGH_SCORE0"), 40.0f);
    // A refused purchase shows the coins that were really there.
    OpenStore()->Apply(SettingsBatch().AddInt("COINS", -45));
    // The file is down to 50 - 45 = 5, and 5 - 10 is below the floor, so the whole batch is
    // dropped, "Owned" included.
    EXPECT_FALSE(store->Apply(SettingsBatch().AddInt("COINS", -10, 0).SetInt("Owned", 1)));
    EXPECT_EQ(store->GetInt("COINS"), 5);
    EXPECT_FALSE(store->HasKey("Owned"));
}

// Killed at any moment, a purchase is either wholly in the file or not at all.
TEST_F(SqliteSettingsTest, AKillBetweenTheWritesOfABatchLeavesItWholeOrAbsent) {
    // Large enough that the child does not run out of coins before it is killed.
    constexpr int START = 1000000;
    ASSERT_TRUE(OpenStore()->SetInt("COINS", START));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::unique_ptr<Settings> store = Settings::Open(_path);
            // Every batch moves one unit from "COINS" to "Items", so their sum stays at START. A
            // batch cut in half would shift the sum by one.
            while (store &&
                   store->Apply(SettingsBatch().AddInt("COINS", -1, 0).AddInt("Items", 1))) {
            }
            _exit(1);
        }
        // Waits of 20, 33, 46, 59 and 72 ms make the kill land at different points of the child's
        // work.
        usleep(20000 + 13000 * round);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

        std::unique_ptr<Settings> store = OpenStore();
        EXPECT_EQ(store->GetInt("COINS") + store->GetInt("Items"), START);
        EXPECT_EQ(RawDatabase(_path).Text("PRAGMA integrity_check"), "ok");
    }
    EXPECT_TRUE(MovedAside().empty());
}

// No file may grow, as on a full disk: the store is not damaged, only unwritable for now.
TEST_F(SqliteSettingsTest, AFullDiskAtStartKeepsTheStoreAndSavesOnceThereIsRoom) {
    {
        std::unique_ptr<Settings> store = OpenStore();
        ASSERT_TRUE(store->SetFloat("HIGH_SCORE4", 27.25f));
        ASSERT_TRUE(store->SetInt("COINS", 12));
    }
    const std::string original = ReadBytes(_path);
    // The file size limit and the signal setting apply to a whole process, so a child takes them
    // and the test runner keeps its own.
    const int code = InChild([this] {
        // By default this signal kills a process that writes past the limit. Ignored, it lets the
        // write fail with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Only the soft limit is lowered, so the child can raise it again later without special
        // rights.
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);

        std::unique_ptr<Settings> opened = Settings::Open(_path);
        auto* store = static_cast<SqliteSettings*>(opened.get());
        const std::string said = Log::LastLine();
        if (!store || store->Saving() || said.find("without saving") == std::string::npos ||
            said.find(_path) == std::string::npos) {
            return false;
        }
        // Progress stays visible and the session's writes count while nothing can be saved.
        const bool playable = store->GetFloat("HIGH_SCORE4") == 27.25f &&
                              store->Apply(SettingsBatch().KeepLargerFloat("HIGH_SCORE4", 30.5f)) &&
                              store->GetFloat("HIGH_SCORE4") == 30.5f &&
                              store->Apply(SettingsBatch().AddInt("COINS", 3));
        // With room again, the "Hat" write also brings the waiting ones to the file: the best
        // becomes 30.5 and the coins 12 + 3 = 15.
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        return playable && store->SetInt("Hat", 2) && store->Saving();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(MovedAside().empty());
    std::unique_ptr<Settings> store = OpenStore();
    EXPECT_EQ(store->GetFloat("HIGH_SCORE4"), 30.5f);
    EXPECT_EQ(store->GetInt("COINS"), 15);
    EXPECT_EQ(store->GetInt("Hat"), 2);
}

// A store written by a build that kept floats in a REAL column.
TEST_F(SqliteSettingsTest, AFormat1FileIsUpgradedWithItsValues) {
    {
        RawDatabase raw(_path);
        raw.Exec(
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL CHECK (kind IN (0, 1)), ivalue INTEGER, fvalue REAL)"
            " WITHOUT ROWID");
        raw.Exec(
            "INSERT INTO settings VALUES ('COINS', 0, 250, NULL), ('HIGH_SCORE2', 1, NULL, 61)");
        // Marks the file as format 1, so its REAL column is taken as something to upgrade and not
        // as a wrong layout.
        raw.Exec("PRAGMA user_version = 1");
    }
    std::unique_ptr<Settings> store = OpenStore();
    EXPECT_EQ(store->GetInt("COINS"), 250);
    EXPECT_EQ(store->GetFloat("HIGH_SCORE2"), 61.0f);
    // SQLite stores whole numbers in a REAL column as integers, which loses the sign of negative
    // zero. Getting it back shows that floats are no longer kept that way.
    ASSERT_TRUE(store->SetFloat("Zero", -0.0f));
    store.reset();
    store = OpenStore();
    // -0.0 equals 0.0, so only the sign bit tells them apart. The positive fallback makes a lost
    // key fail here too.
    EXPECT_TRUE(std::signbit(store->GetFloat("Zero", 1.0f)));
    EXPECT_EQ(store->GetFloat("HIGH_SCORE2"), 61.0f);
    EXPECT_EQ(RawDatabase(_path).Text("PRAGMA user_version"),
              std::to_string(SqliteSettings::SCHEMA_VERSION));
    EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
}  // namespace ink

namespace {

// Copies of the game starting together on a folder with no store yet: one makes the store,
// and none takes the one being made for a database of something else and moves it aside.
TEST(SqliteSettingsRace, CopiesStartingTogetherNeverMoveANewStoreAside) {
    constexpr int TRIALS = 40;
    constexpr int COPIES = 6;
    for (int trial = 0; trial < TRIALS; ++trial) {
        const ink::test::TempFolder folder;
        const std::string path = folder.File("settings.sqlite3");
        std::atomic<int> ready{0};
        std::atomic<int> opened{0};
        std::vector<std::thread> copies;
        ink::Log::SetQuiet(true);
        for (int c = 0; c < COPIES; ++c) {
            copies.emplace_back([&] {
                ++ready;
                while (ready < COPIES) {
                }
                if (std::unique_ptr<ink::Settings> store = ink::Settings::Open(path)) {
                    opened += store->SetInt("COINS", 1) ? 1 : 0;
                }
            });
        }
        for (std::thread& t : copies) {
            t.join();
        }
        ink::Log::SetQuiet(false);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "settings.sqlite3" && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                files.push_back(name);
            }
        }
        ASSERT_TRUE(files.empty()) << "trial " << trial << ": moved aside as " << files[0];
        EXPECT_EQ(opened, COPIES) << "trial " << trial;
    }
}

}  // namespace
