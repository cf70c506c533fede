#include "engine/prefs/SqliteSettings.h"

#include <sqlite3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"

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

// Format 2; see SqliteSettings.h. Each in one transaction, so a file never holds the table
// without its version, or the reverse.
#define INK_SETTINGS_TABLE(name)                     \
    "CREATE TABLE " name                             \
    " ("                                             \
    " key TEXT PRIMARY KEY NOT NULL,"                \
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1))," \
    " ivalue INTEGER,"                               \
    " fvalue"                                        \
    ") WITHOUT ROWID;"
// Run inside the write transaction that found the file empty (Upgrade).
constexpr const char* CREATE_SCHEMA = INK_SETTINGS_TABLE("settings") "PRAGMA user_version = 2;";
// Format 1 differs only in `fvalue REAL`, and never held a negative zero to lose.
constexpr const char* UPGRADE_FROM_1 =
    "BEGIN IMMEDIATE;" INK_SETTINGS_TABLE("settings_2")
    "INSERT INTO settings_2 SELECT key, kind, ivalue, fvalue FROM settings;"
    "DROP TABLE settings;"
    "ALTER TABLE settings_2 RENAME TO settings;"
    "PRAGMA user_version = 2;"
    "COMMIT;";
#undef INK_SETTINGS_TABLE
static_assert(SqliteSettings::SCHEMA_VERSION == 2, "CREATE_SCHEMA writes format 2");

constexpr const char* SELECT_ALL = "SELECT key, kind, ivalue, fvalue FROM settings";
constexpr const char* SELECT_ONE = "SELECT key, kind, ivalue, fvalue FROM settings WHERE key = ?1";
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

int QueryInt(sqlite3* db, const char* sql, int64_t& number) {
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

// A path in the form a "file:" URI needs: every byte that could end the path or start an
// escape is written as %XX.
std::string UriPath(const std::string& path) {
    static const char* HEX = "0123456789ABCDEF";
    std::string uri;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri;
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

bool SameValue(const std::optional<SettingValue>& current,
               const std::optional<SettingValue>& next) {
    if (!current || !next) {
        return !current && !next;
    }
    if (current->index() != next->index()) {
        return false;
    }
    if (const int* value = std::get_if<int>(&*next)) {
        return std::get<int>(*current) == *value;
    }
    // Bitwise, so that 0.0 and -0.0 count as different writes.
    return BitCast<uint32_t>(std::get<float>(*current)) ==
           BitCast<uint32_t>(std::get<float>(*next));
}

// A row of SELECT_ALL or SELECT_ONE as a value; empty for a row this build did not write.
std::optional<SettingValue> RowValue(sqlite3_stmt* row) {
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    if (kind == KIND_INT && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return SettingValue(static_cast<int>(value));
        }
    } else if (kind == KIND_FLOAT && sqlite3_column_type(row, 3) == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(row, 3);
        // Only what a float can hold: converting anything larger is undefined.
        if (!std::isnan(value) && (std::isinf(value) || std::fabs(value) <= FLT_MAX)) {
            return SettingValue(static_cast<float>(value));
        }
    }
    return std::nullopt;
}

// "the setting \"Coins\"" or "the settings \"Coins\", \"Hat3\"", for log lines.
std::string KeysOf(const SettingsBatch& batch) {
    std::vector<std::string> keys;
    for (const SettingsBatch::Write& write : batch.Writes()) {
        if (std::find(keys.begin(), keys.end(), write.key) == keys.end()) {
            keys.push_back(write.key);
        }
    }
    std::string text = keys.size() == 1 ? "the setting " : "the settings ";
    for (size_t i = 0; i < keys.size(); ++i) {
        text.append(i == 0 ? "\"" : ", \"").append(keys[i]).append("\"");
    }
    return text;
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

    std::unique_ptr<SqliteSettings> store(new SqliteSettings(path));
    std::string reason;
    switch (store->Attach(reason)) {
        case Failure::None:
            return store;
        case Failure::Damaged:
            return nullptr;
        case Failure::Unavailable:
            store->LoadReadOnly();
            Log::Warning("Playing without saving: the settings store ", path,
                         " cannot be written because ", reason,
                         ". It is left as it is; this session's progress is kept in memory and "
                         "saved as soon as the store can be written again.");
            return store;
    }
    return nullptr;
}

SqliteSettings::SqliteSettings(std::string path)
    : _path(std::move(path)),
      _db(nullptr, sqlite3_close),
      _select(nullptr, sqlite3_finalize),
      _upsert(nullptr, sqlite3_finalize),
      _delete(nullptr, sqlite3_finalize) {}

SqliteSettings::~SqliteSettings() = default;

SqliteSettings::Failure SqliteSettings::Attach(std::string& reason) {
    const Failure failure = Connect(reason);
    if (failure != Failure::Damaged) {
        if (failure != Failure::None) {
            Detach();
        }
        return failure;
    }
    Detach();
    if (!Exists(_path)) {
        Log::Error("Cannot create the settings store ", _path, " because ", reason, ".");
        return Failure::Damaged;
    }
    std::string aside;
    std::string moveError;
    if (!MoveAside(_path, aside, moveError)) {
        Log::Error("The settings store ", _path, " cannot be used because ", reason,
                   ", and moving it aside failed (", moveError, "), so it was left as it is.");
        return Failure::Damaged;
    }
    Log::Error("Moved the settings store ", _path, " to ", aside, " because ", reason,
               "; a fresh store takes its place.");
    const Failure fresh = Connect(reason);
    if (fresh != Failure::None) {
        Detach();
        Log::Error("Cannot create a fresh settings store at ", _path, " because ", reason, ".");
    }
    return fresh == Failure::None ? Failure::None : Failure::Damaged;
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
    std::error_code ignored;
    if (Exists(_path) && !fs::is_regular_file(_path, ignored)) {
        reason = "it cannot be opened (it is not a file)";
        return Failure::Damaged;
    }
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
    int64_t version = 0;
    Failure failure = CheckFormat(version, reason);
    if (failure == Failure::None) {
        failure = Upgrade(version, reason);
    }
    if (failure == Failure::None) {
        failure = Load(db, reason);
    }
    if (failure != Failure::None) {
        return failure;
    }
    status = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return status == SQLITE_OK ? Failure::None : Fail(status, reason);
}

SqliteSettings::Failure SqliteSettings::CheckFormat(int64_t& version, std::string& reason) {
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

    const Failure format = ReadFormat(false, version, reason);
    if (format != Failure::None) {
        return format;
    }
    if (version != 0) {
        // Preparing writes nothing, so a table of the wrong shape is found while the file is
        // still exactly as it was.
        const Failure shape = PrepareStatements(reason);
        if (shape != Failure::None) {
            return shape;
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
    return code == SQLITE_OK ? Failure::None : Fail(code, reason);
}

SqliteSettings::Failure SqliteSettings::ReadFormat(bool inTransaction, int64_t& version,
                                                   std::string& reason) {
    sqlite3* db = _db.get();
    // The version and the schema are read in one transaction: read apart, another copy of the
    // game creating the store in between would make it look like a database of something else.
    int code = inTransaction ? SQLITE_OK : sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int64_t objects = 0;
    if (code == SQLITE_OK) {
        code = QueryInt(db, "PRAGMA user_version", version);
    }
    if (code == SQLITE_OK) {
        code = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    }
    if (!inTransaction) {
        RollBackIfOpen();
    }
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    if (version < 0 || version > SCHEMA_VERSION) {
        reason = "it is in format " + std::to_string(version) + ", which this build cannot read";
        return Failure::Damaged;
    }
    if (version == 0 && objects > 0) {
        reason = "it is a database of something other than settings";
        return Failure::Damaged;
    }
    return Failure::None;
}

SqliteSettings::Failure SqliteSettings::PrepareStatements(std::string& reason) {
    sqlite3* db = _db.get();
    int code = SQLITE_OK;
    // Persistent: these live as long as the store and run on every write.
    _select = Prepare(db, SELECT_ONE, SQLITE_PREPARE_PERSISTENT, code);
    if (code == SQLITE_OK) {
        _upsert = Prepare(db, UPSERT, SQLITE_PREPARE_PERSISTENT, code);
    }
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

SqliteSettings::Failure SqliteSettings::Upgrade(int64_t version, std::string& reason) {
    if (version == SCHEMA_VERSION) {
        return Failure::None;
    }
    // The statements name the old table; they are made again for the new one.
    _select.reset();
    _upsert.reset();
    _delete.reset();
    if (version != 0) {
        const int code = sqlite3_exec(_db.get(), UPGRADE_FROM_1, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            const Failure failure = Fail(code, reason);
            RollBackIfOpen();
            return failure;
        }
        return PrepareStatements(reason);
    }
    // An empty file gets its table under the write lock, after a second look: another copy of
    // the game may have made it since the first, and then it is only used.
    int code = sqlite3_exec(_db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, reason);
    }
    const Failure format = ReadFormat(true, version, reason);
    if (format == Failure::None && version == 0) {
        code = sqlite3_exec(_db.get(), CREATE_SCHEMA, nullptr, nullptr, nullptr);
    } else if (format == Failure::None && version != SCHEMA_VERSION) {
        reason = "another copy of the game made it in format " + std::to_string(version);
        RollBackIfOpen();
        return Failure::Unavailable;
    }
    if (format != Failure::None || code != SQLITE_OK) {
        const Failure failure = format != Failure::None ? format : Fail(code, reason);
        RollBackIfOpen();
        return failure;
    }
    code = sqlite3_exec(_db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        const Failure failure = Fail(code, reason);
        RollBackIfOpen();
        return failure;
    }
    return PrepareStatements(reason);
}

SqliteSettings::Failure SqliteSettings::Load(sqlite3* db, std::string& reason) {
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
    // Into a copy of its own: a load that fails halfway must not cost what is in memory.
    MemorySettings loaded;
    sqlite3_stmt* row = select.get();
    while ((code = sqlite3_step(row)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(row, 0);
        const std::string key(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const std::optional<SettingValue> value = RowValue(row);
        if (value) {
            loaded.Put(key, value);
        } else {
            // One odd row should not cost the player every other setting.
            Log::Warning("Skipped the setting \"", key, "\" in ", _path,
                         ": its stored value is not an integer or a float this game wrote.");
        }
    }
    if (code != SQLITE_DONE) {
        return Fail(code, reason);
    }
    _cache = std::move(loaded);
    return Failure::None;
}

SqliteSettings::Failure SqliteSettings::Fail(int code, std::string& reason) const {
    const std::string message = OneLine(_db ? sqlite3_errmsg(_db.get()) : sqlite3_errstr(code));
    // Only what SQLite reads as a broken file is damage. Everything else says the file could
    // not be used right now, and moving a healthy store aside would lose the player's progress.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            reason = "it is not a database";
            return Failure::Damaged;
        case SQLITE_CORRUPT:
            reason = "it is damaged (" + message + ")";
            return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            reason = "another process holds it locked (" + message + ")";
            return Failure::Unavailable;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            reason = "it is read-only (" + message + ")";
            return Failure::Unavailable;
        case SQLITE_CANTOPEN:
            reason = "it cannot be opened (" + message + ")";
            return Failure::Unavailable;
        case SQLITE_FULL:
            reason = "the disk is full";
            return Failure::Unavailable;
        case SQLITE_NOMEM:
            reason = "SQLite ran out of memory";
            return Failure::Unavailable;
        case SQLITE_IOERR:
            reason = "the disk reported an error (" + message + "; a full disk is the usual cause)";
            return Failure::Unavailable;
        default:
            reason = "it could not be used (" + message + ")";
            return Failure::Unavailable;
    }
}

void SqliteSettings::Detach() {
    _select.reset();
    _upsert.reset();
    _delete.reset();
    _db.reset();
}

void SqliteSettings::LoadReadOnly() {
    // A read-only look shows the player's progress while nothing can be saved. With the
    // journal's index unavailable (a full disk cannot hold it), the main file alone is read:
    // it holds everything up to the last clean exit.
    const std::string uri = "file:" + UriPath(fs::absolute(_path).string());
    for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
        sqlite3* db = nullptr;
        const int code =
            sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(db, sqlite3_close);
        std::string ignored;
        if (code == SQLITE_OK && Load(db, ignored) == Failure::None) {
            return;
        }
    }
    _cache = MemorySettings();
}

bool SqliteSettings::Reattach() {
    std::string reason;
    if (Attach(reason) != Failure::None) {
        return false;
    }
    // Connecting read the file afresh; the session's writes go on top, oldest first.
    std::vector<SettingsBatch> waiting = std::move(_waiting);
    _waiting.clear();
    for (size_t i = 0; i < waiting.size(); ++i) {
        bool refused = false;
        if (Commit(waiting[i], &refused) || refused) {
            continue;
        }
        // The file stopped taking writes again: this write and the later ones wait on.
        Detach();
        for (size_t k = i; k < waiting.size(); ++k) {
            _cache.Apply(waiting[k]);
            _waiting.push_back(std::move(waiting[k]));
        }
        return false;
    }
    Log::Info("The settings store ", _path, " can be written again; saving resumes.");
    return true;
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

bool SqliteSettings::Apply(const SettingsBatch& batch) {
    // What the batch does to the copy. Nothing to do: game code that saves every frame costs
    // no disk sync. Refused: the file may still accept it, since another copy of the game may
    // have changed what the copy read. A delete always runs, which also clears a row that was
    // skipped at load.
    SettingsBatch::Outcome outcome;
    std::string refusal;
    const bool fits = batch.Resolve([this](const std::string& key) { return _cache.Read(key); },
                                    outcome, refusal);
    const bool deletes =
        std::any_of(batch.Writes().begin(), batch.Writes().end(),
                    [](const auto& write) { return write.kind == SettingsBatch::Kind::Delete; });
    if (fits && !deletes && std::all_of(outcome.begin(), outcome.end(), [this](const auto& entry) {
            return SameValue(_cache.Read(entry.first), entry.second);
        })) {
        return true;
    }
    if (!_db && !Reattach()) {
        if (!_cache.Apply(batch)) {
            return false;
        }
        _waiting.push_back(batch);
        return true;
    }
    return Commit(batch);
}

bool SqliteSettings::Commit(const SettingsBatch& batch, bool* refused) {
    sqlite3* db = _db.get();
    // IMMEDIATE takes the write lock before the reads, so no other copy of the game can change
    // a row between our reading it and writing what follows from it.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogWriteFailure(batch);
        return false;
    }
    bool readable = true;
    SettingsBatch::Outcome found;
    SettingsBatch::Outcome outcome;
    std::string refusal;
    const bool accepted = batch.Resolve(
        [&](const std::string& key) {
            std::optional<SettingValue> value;
            readable = ReadRow(key, value) && readable;
            found.emplace_back(key, value);
            return value;
        },
        outcome, refusal);
    if (!readable) {
        LogWriteFailure(batch);
        RollBackIfOpen();
        return false;
    }
    if (!accepted) {
        if (refused) {
            *refused = true;
        }
        RollBackIfOpen();
        // What the file holds is news to this copy: show it.
        for (const auto& [key, value] : found) {
            _cache.Put(key, value);
        }
        Log::Warning("Refused to change ", refusal, "; nothing was changed.");
        return false;
    }
    bool written = true;
    for (const auto& [key, value] : outcome) {
        written = written && WriteRow(key, value);
    }
    written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!written) {
        LogWriteFailure(batch);
        RollBackIfOpen();
        return false;
    }
    for (const auto& [key, value] : outcome) {
        _cache.Put(key, value);
    }
#ifdef __EMSCRIPTEN__
    // In the browser the data folder is a copy in memory of what IndexedDB keeps: the page
    // writes it back soon after each committed batch.
    EM_ASM({
        if (Module.inkfireDataChanged) {
            Module.inkfireDataChanged();
        }
    });
#endif
    return true;
}

bool SqliteSettings::ReadRow(const std::string& key, std::optional<SettingValue>& value) {
    sqlite3_stmt* statement = _select.get();
    // SQLITE_STATIC is safe: the bindings are cleared below, before `key` can go away.
    int code =
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    value.reset();
    if (code == SQLITE_ROW) {
        value = RowValue(statement);
        code = SQLITE_DONE;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool SqliteSettings::WriteRow(const std::string& key, const std::optional<SettingValue>& value) {
    sqlite3_stmt* statement = value ? _upsert.get() : _delete.get();
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    int code =
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value && code == SQLITE_OK) {
        code = sqlite3_bind_int(statement, 2, number ? KIND_INT : KIND_FLOAT);
        if (code == SQLITE_OK) {
            code =
                number ? sqlite3_bind_int(statement, 3, *number) : sqlite3_bind_null(statement, 3);
        }
        if (code == SQLITE_OK) {
            code = number ? sqlite3_bind_null(statement, 4)
                          : sqlite3_bind_double(statement, 4, std::get<float>(*value));
        }
    }
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

void SqliteSettings::LogWriteFailure(const SettingsBatch& batch) const {
    Log::Error("Could not save ", KeysOf(batch), " in ", _path, " (",
               OneLine(sqlite3_errmsg(_db.get())), "); nothing was changed.");
}

void SqliteSettings::RollBackIfOpen() {
    // A transaction left open would swallow every later write.
    if (_db && !sqlite3_get_autocommit(_db.get())) {
        if (sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Warning("Could not roll back a failed write to ", _path, " (",
                         sqlite3_errmsg(_db.get()), ").");
        }
    }
}

}  // namespace ink
