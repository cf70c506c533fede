/*
 * Gathers log lines in two buffers, one for stderr and one for an optional file, and writes them
 * out in batches. A line enters through Write, which remembers it, appends it to the buffers that
 * take it at that moment, and then decides whether to flush. All of this works on the one LogState
 * behind State(), which has no lock. Opening or closing a file and changing the console settings
 * flush first, so held lines go out before the change takes effect.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace ink {
namespace {

using Clock = std::chrono::steady_clock;

// Lines are gathered and written in one go: a line a frame to an unbuffered stderr costs more
// than the game's work behind it. Warnings and errors go out at once, with everything before
// them, so what led up to a failure is never held back.
constexpr size_t FLUSH_BYTES = 16 * 1024;
// Compared only when a line is written, as no timer runs: after a quiet spell the next line takes
// the held ones out with it.
constexpr auto FLUSH_EVERY = std::chrono::milliseconds(500);

struct LogState {
    // -1 means no file is open; Write then leaves forFile alone.
    int file = -1;
    std::string path;
    bool quiet = false;
    bool verbose = false;
    std::string lastLine;
    std::string forStderr;
    std::string forFile;
    Clock::time_point lastFlush = Clock::now();

    void Flush() {
        if (!forStderr.empty()) {
            std::fwrite(forStderr.data(), 1, forStderr.size(), stderr);
            std::fflush(stderr);
            forStderr.clear();
        }
        std::string_view rest = forFile;
        // A write may take only part of the data: if 60 of 100 bytes go out, the next turn offers
        // the other 40.
        while (file >= 0 && !rest.empty()) {
            const ssize_t n = ::write(file, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // Said once, where it can still be read; the file gets nothing more.
                const std::string line = "error: Cannot write the log file " + path + " (" +
                                         std::strerror(n < 0 ? errno : ENOSPC) +
                                         "); the log goes on on the console only.\n";
                // Written directly, even when quiet is set: Log::Error would come back into this
                // Flush while forFile is still full.
                std::fwrite(line.data(), 1, line.size(), stderr);
                std::fflush(stderr);
                Close();
                break;
            }
            rest.remove_prefix(size_t(n));
        }
        // After a failed write this also drops what the file did not take.
        forFile.clear();
        lastFlush = Clock::now();
    }

    void Close() {
        if (file >= 0) {
            ::close(file);
        }
        file = -1;
    }

    // Whatever is still held goes out when the program ends normally.
    ~LogState() {
        Flush();
        Close();
    }
};

// Built on first use, so a line logged while other statics are being made finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Debug:
        case Log::Level::Info:
            return "";
        case Log::Level::Warning:
            return "warning: ";
        case Log::Level::Error:
            return "error: ";
    }
    return "";
}

void Append(std::string& buffer, Log::Level level, std::string_view message) {
    buffer.append(Prefix(level));
    buffer.append(message);
    buffer.push_back('\n');
}

}  // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& state = State();
    // Kept without prefix and before the console filter, so LastLine also sees lines that quiet
    // mode hides.
    state.lastLine.assign(message);
    if (ShownOnConsole(level)) {
        Append(state.forStderr, level, message);
    }
    if (state.file >= 0) {
        Append(state.forFile, level, message);
    }
    // Both buffers count toward the size, so a line bound for both counts twice. The comparison
    // relies on Level rising from Debug to Error.
    if (level >= Level::Warning || state.forStderr.size() + state.forFile.size() > FLUSH_BYTES ||
        Clock::now() - state.lastFlush > FLUSH_EVERY) {
        state.Flush();
    }
}

void Log::Flush() {
    State().Flush();
}

bool Log::OpenFile(const std::string& path) {
    return Open(path, O_APPEND);
}

bool Log::Open(const std::string& path, int flags) {
    LogState& state = State();
    state.Flush();
    state.Close();
    state.path = path;
    state.file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (state.file < 0) {
        // Copied before building the message can change errno. With file at -1, this error can
        // reach the console only.
        const int cause = errno;
        Error("Cannot open the log file ", path, " for writing (", std::strerror(cause), ").");
        return false;
    }
    return true;
}

bool Log::OpenRotating(const std::filesystem::path& folder, int runs) {
    namespace fs = std::filesystem;
    auto name = [&](int age) {
        return folder / (age == 0 ? "inkfire.log" : "inkfire." + std::to_string(age) + ".log");
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(name(runs - 1), ec);
    // Oldest first, so each target name is free: with runs at 3, inkfire.2.log is removed,
    // inkfire.1.log becomes inkfire.2.log, then inkfire.log becomes inkfire.1.log.
    for (int age = runs - 2; age >= 0; --age) {
        if (fs::exists(name(age), ec)) {
            fs::rename(name(age), name(age + 1), ec);
        }
    }
    // Removed first, then made exclusively: a link planted in its place is never followed.
    fs::remove(name(0), ec);
    return Open(name(0).string(), O_TRUNC | O_EXCL | O_NOFOLLOW);
}

void Log::CloseFile() {
    LogState& state = State();
    state.Flush();
    state.Close();
}

void Log::SetQuiet(bool quiet) {
    LogState& state = State();
    state.Flush();
    state.quiet = quiet;
}

void Log::SetVerbose(bool verbose) {
    LogState& state = State();
    state.Flush();
    state.verbose = verbose;
}

bool Log::ShownOnConsole(Level level) {
    const LogState& state = State();
    return !state.quiet && (state.verbose || level >= Level::Warning);
}

const std::string& Log::LastLine() {
    return State().lastLine;
}

}  // namespace ink
