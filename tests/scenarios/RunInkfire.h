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

// `environment`: shell assignments put before the command ("HOME=/tmp/x"); `launcher`: a
// command that runs the game ("xvfb-run -a").
inline RunResult RunInkfire(const std::string& args, const std::string& environment = "",
                            const std::string& launcher = "") {
    RunResult result;
    const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                                (launcher.empty() ? "" : launcher + " ") + INKFIRE_EXE + " " +
                                args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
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
