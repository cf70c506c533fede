#include "engine/prefs/SqliteSettings.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace ink {
namespace {

namespace fs = std::filesystem;

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;

// Long enough to ride out another instance of the game committing a write, short enough that
// a stuck lock does not look like a hung game.
constexpr int BUSY_TIMEOUT_MS = 1000;

// Files SQLite keeps next to the store. They belong to it: moved together, they still open as
// the same database; left behind, SQLite could replay them into the fresh store.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Format 1; see SqliteSettings.h. One transaction, so a file never holds the table without
// its version, or the reverse.
constexpr const char* CREATE_SCHEMA =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " ivalue INTEGER,"
    " fvalue REAL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(SqliteSettings::SCHEMA_VERSION == 1, "CREATE_SCHEMA writes format 1");

constexpr const char* SELECT_ALL = "SELECT key, kind, ivalue, fvalue FROM settings";
constexpr const char* UPSERT =
    "INSERT INTO settings (key, kind, ivalue, fvalue) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET"
    " kind = excluded.kind, ivalue = excluded.ivalue, fvalue = excluded.fvalue";
constexpr const char* DELETE = "DELETE FROM settings WHERE key = ?1";

// SQLite's messages can span lines; the log keeps one line per event.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// An integrity report lists every broken page under a banner; the first problem and a count
// say enough, and keep the log line readable.
std::string FirstProblem(const std::string& report) {
    std::string first;
    int others = 0;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) {
            end = report.size();
        }
        const std::string line = report.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.rfind("***", 0) == 0) {
            continue;
        }
        if (first.empty()) {
            first = line;
        } else {
            ++others;
        }
    }
    if (first.empty()) {
        return OneLine(report);
    }
    return others == 0 ? first : first + ", and " + std::to_string(others) + " more problems";
}

StatementPtr Prepare(sqlite3* db, const char* sql, unsigned flags, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return StatementPtr(raw, sqlite3_finalize);
}

// Runs a fixed statement and hands its first row, if any, to `read`. Returns a SQLite status.
template <class Read>
int QueryFirst(sqlite3* db, const char* sql, Read read) {
    int code = SQLITE_OK;
    StatementPtr statement = Prepare(db, sql, 0, code);
    if (code != SQLITE_OK) {
        return code;
    }
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        read(statement.get());
        return SQLITE_OK;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int QueryText(sqlite3* db, const char* sql, std::string& text) {
    return QueryFirst(db, sql, [&text](sqlite3_stmt* row) {
        const unsigned char* value = sqlite3_column_text(row, 0);
        text.assign(value ? reinterpret_cast<const char*>(value) : "",
                    static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
}

int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& number) {
    return QueryFirst(db, sql,
                      [&number](sqlite3_stmt* row) { number = sqlite3_column_int64(row, 0); });
}

// This SQLite takes names starting with "file:" as URIs and ":memory:" as no file at all; a
// relative path made explicit is only ever a file.
std::string FileNameForSqlite(const std::string& path) {
    return fs::path(path).is_absolute() ? path : "./" + path;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

bool Taken(const std::string& aside) {
    if (Exists(aside)) {
        return true;
    }
    for (const char* suffix : SIDE_FILES) {
        if (Exists(aside + suffix)) {
            return true;
        }
    }
    return false;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "unknown-time";
    if (localtime_r(&now, &local)) {
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    }
    return text;
}

bool SameValue(const MemorySettings::Value* current, const MemorySettings::Value& next) {
    if (!current || current->index() != next.index()) {
        return false;
    }
    if (const int* value = std::get_if<int>(&next)) {
        return std::get<int>(*current) == *value;
    }
    // Bitwise, so that 0.0 and -0.0 count as different writes.
    return std::bit_cast<uint32_t>(std::get<float>(*current)) ==
           std::bit_cast<uint32_t>(std::get<float>(next));
}

}  // namespace

std::unique_ptr<Settings> SqliteSettings::Open(const std::string& path) {
    if (path.empty()) {
        Log::Error("The settings store needs a file path; none was given.");
        return nullptr;
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            Log::Error("Cannot create the folder ", folder.string(), " for the settings store ",
                       path, " (", error.message(), ").");
            return nullptr;
        }
    }

    Failure failure = Failure::None;
    std::string reason;
    std::unique_ptr<SqliteSettings> store = TryOpen(path, failure, reason);
    if (store) {
        return store;
    }
    if (failure == Failure::Unavailable) {
        Log::Error("Cannot use the settings store ", path, " because ", reason, ".");
        return nullptr;
    }
    if (!Exists(path)) {
        Log::Error("Cannot create the settings store ", path, " because ", reason, ".");
        return nullptr;
    }

    std::string aside;
    std::string moveError;
    if (!MoveAside(path, aside, moveError)) {
        Log::Error("The settings store ", path, " cannot be used because ", reason,
                   ", and moving it aside failed (", moveError, "), so it was left as it is.");
        return nullptr;
    }
    Log::Error("Moved the settings store ", path, " to ", aside, " because ", reason,
               "; a fresh store takes its place.");

    store = TryOpen(path, failure, reason);
    if (!store) {
        Log::Error("Cannot create a fresh settings store at ", path, " because ", reason, ".");
    }
    return store;
}

SqliteSettings::SqliteSettings(std::string path)
    : _path(std::move(path)),
      _db(nullptr, sqlite3_close),
      _upsert(nullptr, sqlite3_finalize),
      _delete(nullptr, sqlite3_finalize) {}

SqliteSettings::~SqliteSettings() = default;

std::unique_ptr<SqliteSettings> SqliteSettings::TryOpen(const std::string& path, Failure& failure,
                                                        std::string& reason) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings(path));
    failure = store->Connect(reason);
    if (failure != Failure::None) {
        return nullptr;
    }
    return store;
}

bool SqliteSettings::MoveAside(const std::string& path, std::string& aside, std::string& error) {
    // Renaming onto an existing name would destroy an earlier casualty, so count up instead.
    const std::string base = path + ".corrupt-" + Timestamp();
    aside = base;
    for (int n = 2; Taken(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::error_code failed;
    fs::rename(path, aside, failed);
    if (failed) {
        error = failed.message();
        return false;
    }
    for (const char* suffix : SIDE_FILES) {
        const std::string side = path + suffix;
        if (!Exists(side)) {
            continue;
        }
        fs::rename(side, aside + suffix, failed);
        if (failed) {
            Log::Warning("Could not move ", side, " to ", aside + suffix, " (", failed.message(),
                         ").");
        }
    }
    return true;
}

SqliteSettings::Failure SqliteSettings::Connect(std::string& reason) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(FileNameForSqlite(_path).c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open can still hand back a handle that needs closing.
    _db.reset(db);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    int status = sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Closing checkpoints the journal into the file and deletes it. Until the file has passed
    // its checks that must not happen: a damaged store goes aside with its journal as found.
    if (status == SQLITE_OK) {
        status = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (status != SQLITE_OK) {
        return Fail(status, reason);
    }
    Failure failure = CheckFormat(reason);
    if (failure == Failure::None) {
        failure = Load(reason);
    }
    if (failure != Failure::None) {
        return failure;
    }
    status = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return status == SQLITE_OK ? Failure::None : Fail(status, reason);
}

SqliteSettings::Failure SqliteSettings::CheckFormat(std::string& reason) {
    sqlite3* db = _db.get();
    std::string verdict;
    int code = QueryText(db, "PRAGMA integrity_check", verdict);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    if (verdict != "ok") {
        reason = "it failed its integrity check (" + FirstProblem(verdict) + ")";
        return Failure::Damaged;
    }

    sqlite3_int64 version = 0;
    code = QueryInt(db, "PRAGMA user_version", version);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    if (version < 0 || version > SCHEMA_VERSION) {
        reason = "it is in format " + std::to_string(version) + ", which this build cannot read";
        return Failure::Damaged;
    }
    if (version == 0) {
        sqlite3_int64 objects = 0;
        code = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (code != SQLITE_OK) {
            return Fail(code, reason);
        }
        if (objects > 0) {
            reason = "it is a database of something other than settings";
            return Failure::Damaged;
        }
    }

    // The journal mode is written into the file, so it is set only once the file passed: a
    // damaged file is moved aside exactly as it was found.
    std::string mode;
    code = QueryText(db, "PRAGMA journal_mode = WAL", mode);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    if (mode != "wal") {
        Log::Warning("The settings store ", _path,
                     " cannot use a write-ahead journal (it stays in ", mode,
                     " mode); writes remain durable.");
    }
    code = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    if (version == 0) {
        code = sqlite3_exec(db, CREATE_SCHEMA, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            const Failure failure = Fail(code, reason);
            RollBackIfOpen();
            return failure;
        }
    }
    return Failure::None;
}

SqliteSettings::Failure SqliteSettings::Load(std::string& reason) {
    sqlite3* db = _db.get();
    int code = SQLITE_OK;
    StatementPtr select = Prepare(db, SELECT_ALL, 0, code);
    if (code == SQLITE_ERROR) {
        reason = std::string("its settings table is not laid out as expected (") +
                 sqlite3_errmsg(db) + ")";
        return Failure::Damaged;
    }
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    sqlite3_stmt* row = select.get();
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        const std::string key(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        bool valid = false;
        if (kind == KIND_INT && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            valid = value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max();
            if (valid) {
                _cache.SetInt(key, static_cast<int>(value));
            }
        } else if (kind == KIND_FLOAT && sqlite3_column_type(row, 3) == SQLITE_FLOAT) {
            const double value = sqlite3_column_double(row, 3);
            // Only what a float can hold: converting anything larger is undefined.
            valid = !std::isnan(value) && (std::isinf(value) || std::fabs(value) <= FLT_MAX);
            if (valid) {
                _cache.SetFloat(key, static_cast<float>(value));
            }
        }
        if (!valid) {
            // One odd row should not cost the player every other setting.
            Log::Warning("Skipped the setting \"", key, "\" in ", _path,
                         ": its stored value is not an integer or a float this game wrote.");
        }
    }
    if (code != SQLITE_DONE) {
        return Fail(code, reason);
    }

    // Persistent: these two live as long as the store and run on every write.
    _upsert = Prepare(db, UPSERT, SQLITE_PREPARE_PERSISTENT, code);
    if (code == SQLITE_OK) {
        _delete = Prepare(db, DELETE, SQLITE_PREPARE_PERSISTENT, code);
    }
    if (code == SQLITE_ERROR) {
        reason = std::string("its settings table is not laid out as expected (") +
                 sqlite3_errmsg(db) + ")";
        return Failure::Damaged;
    }
    return code == SQLITE_OK ? Failure::None : Fail(code, reason);
}

SqliteSettings::Failure SqliteSettings::Fail(int code, std::string& reason) const {
    const std::string message = _db ? sqlite3_errmsg(_db.get()) : sqlite3_errstr(code);
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            reason = "it is not a database";
            return Failure::Damaged;
        case SQLITE_CORRUPT:
            reason = "it is damaged (" + message + ")";
            return Failure::Damaged;
        case SQLITE_CANTOPEN:
            reason = "it cannot be opened (" + message + ")";
            return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            reason = "another process holds it locked (" + message + ")";
            return Failure::Unavailable;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            reason = "it cannot be written (" + message + ")";
            return Failure::Unavailable;
        case SQLITE_FULL:
            reason = "the disk is full";
            return Failure::Unavailable;
        case SQLITE_NOMEM:
            reason = "SQLite ran out of memory";
            return Failure::Unavailable;
        default:
            reason = "it could not be read (" + message + ")";
            return Failure::Damaged;
    }
}

int SqliteSettings::GetInt(const std::string& key, int defaultValue) const {
    return _cache.GetInt(key, defaultValue);
}

float SqliteSettings::GetFloat(const std::string& key, float defaultValue) const {
    return _cache.GetFloat(key, defaultValue);
}

bool SqliteSettings::HasKey(const std::string& key) const {
    return _cache.HasKey(key);
}

bool SqliteSettings::SetInt(const std::string& key, int value) {
    const MemorySettings::Value next(value);
    // Already on disk: game code that saves every frame costs no disk sync.
    if (SameValue(_cache.Find(key), next)) {
        return true;
    }
    return Store(key, next) && _cache.SetInt(key, value);
}

bool SqliteSettings::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite would store NULL; refused as the in-memory store refuses it.
        Log::Warning("Refused to store NaN for the setting \"", key, "\"; it keeps its value.");
        return false;
    }
    const MemorySettings::Value next(value);
    if (SameValue(_cache.Find(key), next)) {
        return true;
    }
    return Store(key, next) && _cache.SetFloat(key, value);
}

bool SqliteSettings::DeleteKey(const std::string& key) {
    // Runs even for a key the copy lacks, which also clears a row that was skipped at load.
    sqlite3_stmt* statement = _delete.get();
    int code =
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    const bool deleted = code == SQLITE_DONE;
    if (!deleted) {
        LogWriteFailure("delete", key);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!deleted) {
        RollBackIfOpen();
        return false;
    }
    return _cache.DeleteKey(key);
}

bool SqliteSettings::Store(const std::string& key, const MemorySettings::Value& value) {
    sqlite3_stmt* statement = _upsert.get();
    const int* number = std::get_if<int>(&value);
    // SQLITE_STATIC is safe: the bindings are cleared below, before `key` can go away.
    int code =
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK) {
        code = sqlite3_bind_int(statement, 2, number ? KIND_INT : KIND_FLOAT);
    }
    if (code == SQLITE_OK) {
        code = number ? sqlite3_bind_int(statement, 3, *number) : sqlite3_bind_null(statement, 3);
    }
    if (code == SQLITE_OK) {
        code = number ? sqlite3_bind_null(statement, 4)
                      : sqlite3_bind_double(statement, 4, std::get<float>(value));
    }
    // Outside an explicit transaction the statement is one transaction of its own, committed
    // (and with synchronous=FULL, synced) before step returns.
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    const bool stored = code == SQLITE_DONE;
    if (!stored) {
        LogWriteFailure("save", key);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!stored) {
        RollBackIfOpen();
    }
    return stored;
}

void SqliteSettings::LogWriteFailure(const char* action, const std::string& key) const {
    Log::Error("Could not ", action, " the setting \"", key, "\" in ", _path, " (",
               OneLine(sqlite3_errmsg(_db.get())), "); it keeps its previous value.");
}

void SqliteSettings::RollBackIfOpen() {
    // SQLite rolls a failed autocommit statement back itself, except after some I/O and memory
    // errors; a transaction left open would swallow every later write.
    if (_db && !sqlite3_get_autocommit(_db.get())) {
        if (sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Warning("Could not roll back a failed write to ", _path, " (",
                         sqlite3_errmsg(_db.get()), ").");
        }
    }
}

}  // namespace ink
