#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the built inkfire executable with `args` and collects what it prints.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline RunResult RunInkfire(const std::string& args) {
    RunResult result;
    FILE* pipe = popen((std::string(INKFIRE_EXE) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
