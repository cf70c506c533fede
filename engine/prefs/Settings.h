#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/prefs/SettingsBatch.h"

namespace ink {

// The persistent settings store: integers and floats by text key, on SQLite.
//
// Every write is durable when the call returns (one transaction, WAL journal,
// synchronous=FULL). Reads are served from an in-memory copy loaded when the store opens, so
// reading a key every frame costs nothing. A key holds either an integer or a float; reading it
// as the other kind gives the default, as reading a missing key does.
//
// Another copy of the game may share the file. Plain writes are last-writer-wins; best values
// and coins go through the computed writes of SettingsBatch, which read the file inside the
// write's transaction, so nothing another copy stored is lost.
class Settings {
public:
    // Opens (or creates) the store at `path`, creating missing folders. A file that cannot be
    // opened as a database, fails its integrity check or holds another layout is moved aside
    // untouched to `<path>.corrupt-<timestamp>` with its side files (never deleted), the reason
    // is logged, and a fresh store is created in its place. A file that is fine but cannot be
    // written now (disk full, read-only, locked by another process) is left where it is: the
    // store reads what it can from it, says once that the game plays without saving, keeps
    // this session's writes in memory and writes them at the first write that finds the file
    // usable again. Returns null, and logs why, only when the folder cannot be made or not even
    // a fresh store can be made after moving a damaged one aside.
    static std::unique_ptr<Settings> Open(const std::string& path);

    // The store file for a data directory: `<dataDir>/settings.sqlite3`. With an empty
    // `dataDir`: `$XDG_DATA_HOME/inkfire/settings.sqlite3`, or `~/.local/share/inkfire/...`
    // when XDG_DATA_HOME is unset, empty or relative. Touches nothing on disk.
    static std::string DefaultPath(const std::string& dataDir = "");

    virtual ~Settings() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Every key with its value (a replay keeps the store its run started from).
    using Values = std::map<std::string, SettingValue, std::less<>>;
    virtual Values All() const = 0;

    // Applies every write of `batch` in one transaction, or none. Returns false (and logs)
    // when a write refuses the batch (NaN, a sum out of its range) or the batch did not reach
    // the disk; nothing changes then, so what the game reads is what is stored. Afterwards the
    // touched keys read what the file held and the writes made of it: a larger best another
    // copy stored, the coins it added. A refused batch also refreshes what it read.
    virtual bool Apply(const SettingsBatch& batch) = 0;

    // A batch of one write.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool DeleteKey(const std::string& key);

    virtual const std::string& Path() const = 0;

    // The process-wide store the game reads and writes. Until one is installed, an in-memory
    // store (nothing persisted) answers, so code and tests never meet a missing store.
    // Main thread only; the reference lasts until the next SetCurrent.
    static Settings& Current();
    // Installs `store`, closing the previous one. Null goes back to a fresh in-memory store.
    static void SetCurrent(std::unique_ptr<Settings> store);
    // Installs `store` and hands back the previous one, still open (a watched replay plays
    // against its own store and gives the player's back after).
    static std::unique_ptr<Settings> Exchange(std::unique_ptr<Settings> store);
    // An in-memory store with the same semantics and no file; for tests and `--data-dir ""`.
    static std::unique_ptr<Settings> InMemory();
    // One that starts with `values` (a replay: the store its run began with).
    static std::unique_ptr<Settings> InMemory(const Values& values);
};

}  // namespace ink
