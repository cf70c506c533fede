#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace ink {
namespace {

struct LogState {
    std::ofstream file;
    bool quiet = false;
    bool verbose = false;
    std::string lastLine;
};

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

}  // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& state = State();
    state.lastLine.assign(message);
    if (ShownOnConsole(level)) {
        std::cerr << Prefix(level) << message << '\n';
    }
    if (state.file.is_open()) {
        state.file << Prefix(level) << message << '\n';
        state.file.flush();
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    state.file.close();
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        Error("Cannot open the log file ", path, " for writing; logging to stderr only.");
        return false;
    }
    return true;
}

void Log::CloseFile() {
    State().file.close();
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

bool Log::ShownOnConsole(Level level) {
    const LogState& state = State();
    return !state.quiet && (state.verbose || level >= Level::Warning);
}

const std::string& Log::LastLine() {
    return State().lastLine;
}

}  // namespace ink
