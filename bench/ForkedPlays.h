#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

// Runs `play(i)` for every i below `count`, each in a process of its own (the plays share static
// game state) and a few at a time (the machine is shared), and returns what each wrote into its
// `Record`, a plain struct of numbers; a play that did not finish keeps `unfinished`.
template <class Record>
std::vector<Record> ForkedPlays(size_t count, const std::function<Record(size_t)>& play,
                                const Record& unfinished, size_t atOnce = 8) {
    std::vector<Record> results(count, unfinished);
    for (size_t from = 0; from < count; from += atOnce) {
        const size_t to = std::min(count, from + atOnce);
        std::vector<int> pipes;
        std::vector<pid_t> children;
        for (size_t i = from; i < to; ++i) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("pipe");
                std::exit(1);
            }
            const pid_t child = fork();
            if (child == 0) {
                close(fds[0]);
                ink::Log::SetQuiet(true);
                const Record record = play(i);
                const ssize_t written = write(fds[1], &record, sizeof(record));
                _exit(written == sizeof(record) ? 0 : 1);
            }
            close(fds[1]);
            pipes.push_back(fds[0]);
            children.push_back(child);
        }
        for (size_t k = 0; k < pipes.size(); ++k) {
            Record record = unfinished;
            if (read(pipes[k], &record, sizeof(record)) == sizeof(record)) {
                results[from + k] = record;
            }
            close(pipes[k]);
            int status = 0;
            waitpid(children[k], &status, 0);
        }
    }
    return results;
}

// The median of `values`, which must not be empty.
inline float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5f * (values[n / 2 - 1] + values[n / 2]);
}
