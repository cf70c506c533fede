/*
 * Writes a file by filling a freshly created neighbour and renaming it over the target, and sweeps
 * up neighbours that a dead process left behind. The process id put into each partial name links
 * the two halves: the sweep parses it back out and asks the system whether that process still
 * runs. Failures travel through errno, so it has to be read before a later system call replaces
 * it.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace ink {
namespace {

// One write may take only part of the bytes, so this loops on the rest. A signal's interruption is
// retried; a return of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// The process that wrote the partial file `name` ("x.replay.123-4.partial"), or 0 for one with
// no process id in its name (an older game's "x.replay.partial", or its cache's ".part").
pid_t WriterOf(std::string_view name) {
    for (std::string_view suffix : {AtomicFile::PARTIAL, std::string_view(".part")}) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    // "x.replay.123-4" leaves "123-4", which parses to 123 and stops at the dash; "x.replay"
    // leaves "replay", which gives 0.
    const std::string_view token = name.substr(name.rfind('.') + 1);
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), pid);
    return ec == std::errc() && end != token.data() && *end == '-' ? pid : 0;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path,
                       std::initializer_list<std::string_view> pieces, std::string& error) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path partial = path;
    partial +=
        "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + std::string(PARTIAL);
    const int fd =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::string_view piece : pieces) {
        ok = ok && WriteAll(fd, piece);
    }
    // Saved before close, which may set errno itself.
    const int cause = errno;
    // close stands first so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error = std::strerror(cause ? cause : errno);
    } else if (::rename(partial.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(partial.c_str());
    }
    return ok;
}

int AtomicFile::RemoveStalePartials(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(PARTIAL) && !name.ends_with(".part")) {
            continue;
        }
        // Signal 0 delivers nothing and only tests for the process. Just ESRCH means it is gone; a
        // refusal for lack of permission means it exists.
        const pid_t writer = WriterOf(name);
        // Another copy of the game may be writing its own right now: only a gone writer's go.
        if (writer == getpid() || (writer > 0 && (::kill(writer, 0) == 0 || errno != ESRCH))) {
            continue;
        }
        removed += std::filesystem::remove(entry.path(), ec) ? 1 : 0;
    }
    return removed;
}

}  // namespace ink
