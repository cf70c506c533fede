#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/core/Entity.h"

namespace ink {

class World;

// Where scenes and templates come from: the content loader implements this, so the world knows
// nothing about files or JSON.
class ContentProvider {
public:
    virtual ~ContentProvider() = default;
    // Creates the scene's objects in `scene`. Returns false, having logged why and created
    // nothing, when the scene is missing or broken.
    virtual bool LoadScene(World& world, const std::string& name, SceneId scene) = 0;
    // Creates an instance of the template at `path`, awake and enabled; null (logged) when the
    // template is missing or broken. Without a position or rotation the template's own is kept.
    virtual Entity* Instantiate(World& world, const std::string& path,
                                std::optional<glm::vec3> position,
                                std::optional<glm::quat> rotation, Entity* parent) = 0;
};

}  // namespace ink
