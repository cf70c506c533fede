#pragma once

#include <memory>
#include <string>

namespace ink {

// The persistent settings store: integers and floats by text key, on SQLite.
//
// Every write is durable when the call returns (one transaction, WAL journal,
// synchronous=FULL). Reads are served from an in-memory copy loaded when the store opens, so
// reading a key every frame costs nothing. A key holds either an integer or a float; reading it
// as the other kind gives the default, as reading a missing key does.
class Settings {
public:
    // Opens (or creates) the store at `path`, creating missing folders. A file that cannot be
    // opened, is not a database, fails its integrity check or holds another layout is moved
    // aside to `<path>.corrupt-<timestamp>` with its side files (never deleted), the reason is
    // logged, and a fresh store is created in its place. Returns null, and logs why, only when
    // no store can be had at `path`: the folder cannot be made, the file is locked by another
    // process or read-only (left untouched, since a fresh store would not fare better), or not
    // even a fresh store can be made.
    static std::unique_ptr<Settings> Open(const std::string& path);

    // The store file for a data directory: `<dataDir>/settings.sqlite3`. With an empty
    // `dataDir`: `$XDG_DATA_HOME/inkfire/settings.sqlite3`, or `~/.local/share/inkfire/...`
    // when XDG_DATA_HOME is unset, empty or relative. Touches nothing on disk.
    static std::string DefaultPath(const std::string& dataDir = "");

    virtual ~Settings() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    // Return false (and log) when the write did not reach the disk; the in-memory value is
    // then left as it was, so what the game reads is what is stored.
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;

    virtual const std::string& Path() const = 0;

    // The process-wide store the game reads and writes. Until one is installed, an in-memory
    // store (nothing persisted) answers, so code and tests never meet a missing store.
    // Main thread only; the reference lasts until the next SetCurrent.
    static Settings& Current();
    // Installs `store`, closing the previous one. Null goes back to a fresh in-memory store.
    static void SetCurrent(std::unique_ptr<Settings> store);
    // An in-memory store with the same semantics and no file; for tests and `--data-dir ""`.
    static std::unique_ptr<Settings> InMemory();
};

}  // namespace ink
