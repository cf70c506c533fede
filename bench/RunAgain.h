#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Runs this benchmark again with `args` in a process of its own (so its memory and its static
// state are its own), its log lines out of the way, as a terminal would take them from a
// player's run. Given `lines`, what it prints is also kept there, a line each. True when it
// ends well.
inline bool RunAgain(const char* self, std::vector<std::string> args,
                     std::vector<std::string>* lines = nullptr) {
    std::vector<char*> argv = {const_cast<char*>(self)};
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2] = {-1, -1};
    if (lines && pipe(out) != 0) {
        return false;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        if (lines) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
        }
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (lines) {
        close(out[1]);
        if (FILE* in = fdopen(out[0], "r")) {
            char* line = nullptr;
            size_t capacity = 0;
            while (getline(&line, &capacity, in) > 0) {
                std::fputs(line, stdout);
                lines->emplace_back(line);
            }
            std::free(line);
            std::fclose(in);
        } else {
            close(out[0]);
        }
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
