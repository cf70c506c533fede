#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/MemorySettings.h"
#include "engine/prefs/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ink {

// The settings store on a SQLite file, with a MemorySettings in front of it for reads.
//
// File format 2 (`PRAGMA user_version = 2`), one row per key:
//
//   CREATE TABLE settings (
//       key    TEXT PRIMARY KEY NOT NULL,            -- the key's bytes, compared exactly
//       kind   INTEGER NOT NULL CHECK (kind IN (0, 1)),  -- 0 = integer, 1 = float
//       ivalue INTEGER,                              -- the value when kind = 0, else NULL
//       fvalue                                       -- the value when kind = 1, else NULL
//   ) WITHOUT ROWID;
//
// `fvalue` has no declared type on purpose: a REAL column stores whole numbers as integers and
// so reads -0.0 back as 0.0. Format 1 declared it REAL; such a file is upgraded when it opens.
// Any change to this layout bumps `SCHEMA_VERSION`. A file of a version this build does not
// know is handled as a damaged one: moved aside, never rewritten, so a newer build's data stays
// intact for that build.
class SqliteSettings final : public Settings {
public:
    static constexpr int SCHEMA_VERSION = 2;

    // See Settings::Open, which forwards here.
    static std::unique_ptr<Settings> Open(const std::string& path);

    ~SqliteSettings() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    bool HasKey(const std::string& key) const override;
    Values All() const override { return _cache.All(); }

    // While the file cannot be written, a batch lands in memory only (true unless a write
    // refuses it) and waits for the first later batch that finds the file usable again.
    bool Apply(const SettingsBatch& batch) override;

    const std::string& Path() const override { return _path; }

    // False while the game plays without saving.
    bool Saving() const { return _db != nullptr; }

private:
    // Why a file could not be used. A damaged file is moved aside and replaced; an unavailable
    // one (locked by another process, read-only, disk full, any I/O error) is left alone, since
    // a fresh store would not fare better and the player's data in it is probably fine.
    enum class Failure { None, Damaged, Unavailable };

    explicit SqliteSettings(std::string path);

    static bool MoveAside(const std::string& path, std::string& aside, std::string& error);

    // Connects, moving a damaged file aside and starting afresh; None, or why there is no
    // connection (Damaged: not even the fresh file could be made).
    Failure Attach(std::string& reason);
    Failure Connect(std::string& reason);
    Failure CheckFormat(int64_t& version, std::string& reason);
    Failure PrepareStatements(std::string& reason);
    // The file's format version, checked: an unknown one, or tables with no version, are
    // Damaged. Reads in a transaction of its own unless `inTransaction`.
    Failure ReadFormat(bool inTransaction, int64_t& version, std::string& reason);
    Failure Upgrade(int64_t version, std::string& reason);
    Failure Load(sqlite3* db, std::string& reason);
    Failure Fail(int code, std::string& reason) const;
    void Detach();
    void LoadReadOnly();
    bool Reattach();

    // False when nothing was written; `refused` tells a write that refused the batch from a
    // file that could not take it.
    bool Commit(const SettingsBatch& batch, bool* refused = nullptr);
    // The row as this build reads it; empty when absent or unreadable. False on an I/O error.
    bool ReadRow(const std::string& key, std::optional<SettingValue>& value);
    bool WriteRow(const std::string& key, const std::optional<SettingValue>& value);
    void LogWriteFailure(const SettingsBatch& batch) const;
    void RollBackIfOpen();

    std::string _path;
    MemorySettings _cache;
    // Batches applied in memory while the file could not be written, oldest first.
    std::vector<SettingsBatch> _waiting;
    // Declared before the statements, so they are finalized before the connection closes.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _db;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _select;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _upsert;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _delete;
};

}  // namespace ink
