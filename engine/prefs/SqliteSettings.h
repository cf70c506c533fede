#pragma once

#include <memory>
#include <string>

#include "engine/prefs/MemorySettings.h"
#include "engine/prefs/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ink {

// The settings store on a SQLite file, with a MemorySettings in front of it for reads.
//
// File format 1 (`PRAGMA user_version = 1`), one row per key:
//
//   CREATE TABLE settings (
//       key    TEXT PRIMARY KEY NOT NULL,            -- the key's bytes, compared exactly
//       kind   INTEGER NOT NULL CHECK (kind IN (0, 1)),  -- 0 = integer, 1 = float
//       ivalue INTEGER,                              -- the value when kind = 0, else NULL
//       fvalue REAL                                  -- the value when kind = 1, else NULL
//   ) WITHOUT ROWID;
//
// Any change to this layout bumps `SCHEMA_VERSION`. A file of a version this build does not
// know is handled as a damaged one: moved aside, never rewritten, so a newer build's data stays
// intact for that build.
class SqliteSettings final : public Settings {
public:
    static constexpr int SCHEMA_VERSION = 1;

    // See Settings::Open, which forwards here.
    static std::unique_ptr<Settings> Open(const std::string& path);

    ~SqliteSettings() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    bool HasKey(const std::string& key) const override;

    bool SetInt(const std::string& key, int value) override;
    bool SetFloat(const std::string& key, float value) override;
    bool DeleteKey(const std::string& key) override;

    const std::string& Path() const override { return _path; }

private:
    // Why a file could not be used. A damaged file is moved aside and replaced; an unavailable
    // one (locked by another process, read-only, disk full) is left alone, since a fresh store
    // would not fare better and the player's data in it is probably fine.
    enum class Failure { None, Damaged, Unavailable };

    explicit SqliteSettings(std::string path);

    static std::unique_ptr<SqliteSettings> TryOpen(const std::string& path, Failure& failure,
                                                   std::string& reason);
    static bool MoveAside(const std::string& path, std::string& aside, std::string& error);

    Failure Connect(std::string& reason);
    Failure CheckFormat(std::string& reason);
    Failure Load(std::string& reason);
    Failure Fail(int code, std::string& reason) const;

    bool Store(const std::string& key, const MemorySettings::Value& value);
    void LogWriteFailure(const char* action, const std::string& key) const;
    void RollBackIfOpen();

    std::string _path;
    MemorySettings _cache;
    // Declared before the statements, so they are finalized before the connection closes.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> _db;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _upsert;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> _delete;
};

}  // namespace ink
