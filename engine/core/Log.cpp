/*
 * Gathers log lines in two buffers, one for stderr and one for the file, and writes them out
 * together. Write appends a line to the buffers it belongs in, then flushes if the line is a
 * warning or error, if too much is held, or if the last flush is too long ago. That age is tested
 * only when a line arrives; no timer runs. Opening or closing a file flushes first, so held lines
 * reach the file they were gathered for.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ink {
namespace {

using Clock = std::chrono::steady_clock;

// Lines are gathered and written in one go: a line a frame to an unbuffered stderr costs more
// than the game's work behind it. Warnings and errors go out at once, with everything before
// them, so what led up to a failure is never held back.
constexpr size_t FLUSH_BYTES = 16 * 1024;
constexpr auto FLUSH_EVERY = std::chrono::milliseconds(500);

struct LogState {
    std::ofstream file;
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
        if (!forFile.empty() && file.is_open()) {
            file.write(forFile.data(), std::streamsize(forFile.size()));
            file.flush();
        }
        forFile.clear();
        lastFlush = Clock::now();
    }

    // Whatever is still held goes out when the program ends normally.
    ~LogState() { Flush(); }
};

// Built on first use, so a line logged while other statics are being initialised already finds it
// ready.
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
    // Recorded before any filtering and without the prefix, so LastLine also returns lines that
    // quiet mode keeps off stderr.
    state.lastLine.assign(message);
    if (ShownOnConsole(level)) {
        Append(state.forStderr, level, message);
    }
    if (state.file.is_open()) {
        Append(state.forFile, level, message);
    }
    // The two buffers count together: 10,000 bytes for stderr and 7,000 for the file make 17,000,
    // over the limit of 16,384.
    if (level >= Level::Warning || state.forStderr.size() + state.forFile.size() > FLUSH_BYTES ||
        Clock::now() - state.lastFlush > FLUSH_EVERY) {
        state.Flush();
    }
}

void Log::Flush() {
    State().Flush();
}

bool Log::OpenFile(const std::string& path) {
    return Open(path, std::ios::app);
}

bool Log::Open(const std::string& path, std::ios::openmode mode) {
    LogState& state = State();
    state.Flush();
    state.file.close();
    state.file.open(path, mode);
    if (!state.file.is_open()) {
        // Copied at once, because the calls that build and write the message may change errno. The
        // message can reach only stderr, as no file is open here.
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
    // Errors from the folder, remove and rename calls are ignored, since old logs may simply not
    // exist; the final Open decides the result.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(name(runs - 1), ec);
    // Goes from the oldest log to the newest so that each target name is already free. With runs =
    // 3, log 2 is removed, 1 becomes 2, and the last run's log becomes 1.
    for (int age = runs - 2; age >= 0; --age) {
        if (fs::exists(name(age), ec)) {
            fs::rename(name(age), name(age + 1), ec);
        }
    }
    return Open(name(0).string(), std::ios::trunc);
}

void Log::CloseFile() {
    LogState& state = State();
    state.Flush();
    state.file.close();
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
    // Quiet wins over verbose, and silences warnings and errors too.
    return !state.quiet && (state.verbose || level >= Level::Warning);
}

const std::string& Log::LastLine() {
    return State().lastLine;
}

}  // namespace ink
