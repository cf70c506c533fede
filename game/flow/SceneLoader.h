#pragma once

#include <cstdint>

// The way into a survival match from anywhere (menu buttons, the levels controller).
class SceneLoader {
public:
    SceneLoader() = delete;

    // Remembers the location and replaces the current scene with the survival host, which then
    // loads that location's content.
    static void LoadSurvival(int32_t index);
};
