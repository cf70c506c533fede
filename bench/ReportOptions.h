#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "game/bot/BotSkill.h"

// The command line the play reports share: `--profile expert|casual|idle` (idle: nobody touches
// the controls), `--seeds N`, `--seconds S` (the limit per play) and `--levels A-B`.
struct ReportOptions {
    std::string profile;
    int seeds = 0;
    float seconds = 0.0f;
    int first = 1;
    int last = 20;
    std::optional<BotSkill> skill;  // empty for idle

    // Reads argv over the defaults already set; false, with a line on stderr, for a profile
    // the autopilot does not know.
    bool Parse(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) {
            if (!std::strcmp(argv[i], "--levels")) {
                std::sscanf(argv[i + 1], "%d-%d", &first, &last);
                last = std::max(first, last);
            } else if (!std::strcmp(argv[i], "--seeds")) {
                seeds = std::max(1, std::atoi(argv[i + 1]));
            } else if (!std::strcmp(argv[i], "--seconds")) {
                seconds = float(std::atof(argv[i + 1]));
            } else if (!std::strcmp(argv[i], "--profile")) {
                profile = argv[i + 1];
            }
        }
        skill = BotSkill::Named(profile);
        if (!skill && profile != "idle") {
            std::fprintf(stderr, "--profile needs expert, casual or idle, not \"%s\"\n",
                         profile.c_str());
            return false;
        }
        return true;
    }
};
