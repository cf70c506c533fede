/*
 * Holds the parts of the settings store that do not depend on how it is kept. Single writes become
 * batches of one, so they follow the same all-or-nothing path as larger ones. The process-wide
 * store sits in one owning slot that is filled with an in-memory store on demand, and the default
 * file path is worked out from the environment.
 */
#include "engine/prefs/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/prefs/MemorySettings.h"
#include "engine/prefs/SqliteSettings.h"

namespace ink {
namespace {

namespace fs = std::filesystem;

constexpr const char* FILE_NAME = "settings.sqlite3";
constexpr const char* APP_FOLDER = "inkfire";

std::unique_ptr<Settings>& CurrentSlot() {
    // Built on first use, so it does not depend on the order in which other files' statics are
    // initialised.
    static std::unique_ptr<Settings> slot;
    return slot;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    // Services and some sandboxes run without HOME; the password database still knows.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives status 0 with `found` null, so both are checked. The strings
    // in `entry` point into `buffer`; returning a std::string copies the folder before the buffer
    // goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

}  // namespace

std::unique_ptr<Settings> Settings::Open(const std::string& path) {
    return SqliteSettings::Open(path);
}

bool Settings::SetInt(const std::string& key, int value) {
    return Apply(SettingsBatch().SetInt(key, value));
}

bool Settings::SetFloat(const std::string& key, float value) {
    return Apply(SettingsBatch().SetFloat(key, value));
}

bool Settings::DeleteKey(const std::string& key) {
    return Apply(SettingsBatch().Delete(key));
}

std::string Settings::DefaultPath(const std::string& dataDir) {
    if (!dataDir.empty()) {
        return (fs::path(dataDir) / FILE_NAME).string();
    }
    // The base directory rules ignore a relative XDG_DATA_HOME, as they do an empty one.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With HOME=/home/ink and XDG_DATA_HOME=data, the relative value is passed over and the result
    // is /home/ink/.local/share/inkfire/settings.sqlite3.
    const fs::path dataHome = xdg && fs::path(xdg).is_absolute()
                                  ? fs::path(xdg)
                                  : fs::path(HomeFolder()) / ".local" / "share";
    return (dataHome / APP_FOLDER / FILE_NAME).string();
}

Settings& Settings::Current() {
    std::unique_ptr<Settings>& slot = CurrentSlot();
    // An empty slot means nothing was installed, or null was; this check is what turns either into
    // a fresh store.
    if (!slot) {
        slot = InMemory();
    }
    return *slot;
}

void Settings::SetCurrent(std::unique_ptr<Settings> store) {
    // The previous store is destroyed here, so references obtained from Current() dangle
    // afterwards.
    CurrentSlot() = std::move(store);
}

std::unique_ptr<Settings> Settings::Exchange(std::unique_ptr<Settings> store) {
    // May be null, when no store was installed and Current() has not yet made one.
    std::unique_ptr<Settings> previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(store);
    return previous;
}

std::unique_ptr<Settings> Settings::InMemory() {
    return std::make_unique<MemorySettings>();
}

std::unique_ptr<Settings> Settings::InMemory(const Values& values) {
    std::unique_ptr<Settings> store = InMemory();
    SettingsBatch batch;
    for (const auto& [key, value] : values) {
        // The setter is chosen by the alternative held, so each key keeps its kind in the new
        // store.
        if (const int* n = std::get_if<int>(&value)) {
            batch.SetInt(key, *n);
        } else {
            batch.SetFloat(key, std::get<float>(value));
        }
    }
    store->Apply(batch);
    return store;
}

}  // namespace ink
