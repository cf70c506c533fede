#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of `inkfire`.
struct Options {
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    bool dev = false;
    bool bot = false;                 // the autopilot plays
    std::string botSkill = "expert";  // how well: a name BotSkill::Named knows
    bool verbose = false;             // the whole log on stderr
    bool help = false;
    std::string scene;            // empty: the content's first scene
    std::optional<int> survival;  // a survival location to start in, in place of a scene
    std::optional<int> level;     // a level to start, in place of a scene
    std::optional<int> frames;
    std::optional<double> seconds;
    static constexpr int MAX_FPS = 1000;
    int fps = 60;
    std::optional<unsigned> seed;
    std::optional<std::string> dataDir;  // empty text: the store is kept in memory only
    std::string contentDir;
    std::string inputScript;
    std::string replay;  // a replay to play back instead of playing
    std::string trace;
    std::string log;
    std::string screenshot;

    // Parses argv[1..]. On a bad flag returns nothing and fills `error` with one line.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
