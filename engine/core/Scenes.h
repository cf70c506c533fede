#pragma once

#include <string>

#include "engine/core/World.h"

namespace ink {

// Static facade over the current world's scene loading.
class Scenes {
public:
    static void Load(const std::string& name) { World::Current().LoadScene(name); }
    static void LoadAdditive(const std::string& name) { World::Current().LoadSceneAdditive(name); }
    static const std::string& ActiveName() { return World::Current().ActiveSceneName(); }
};

}  // namespace ink
