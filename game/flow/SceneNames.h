#pragma once

#include <string_view>

// Names the match flow finds scenes and objects by; the content must use the same ones.
struct SceneNames {
    static constexpr std::string_view MENU = "Menu";
    static constexpr std::string_view SURVIVAL = "Survival";
    static constexpr std::string_view GAME_LEVELS = "GameLevels";
    // The host scene's object that carries the match controller.
    static constexpr std::string_view GAME_CONTROLLER = "GameController";
    // The background music object; one is made per run when none is found.
    static constexpr std::string_view MUSIC = "Music";
};
