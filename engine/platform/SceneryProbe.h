#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"

namespace ink {

class Entity;
class World;

// The drawn scenery along a ray, as the box round each mesh: what a following camera must not
// pass behind, collider or not (a gate's mouth, the tip of a spike taller than its collider).
// Scenery is whatever is drawn and stays put: figures (anything animated), bodies and agents
// that move, and see-through surfaces are not; nor is anything the ray starts inside (a sky
// dome, the ground a camera sinks into), which no camera could look past.
class SceneryProbe {
public:
    SceneryProbe() = delete;

    // The distance along the ray (`direction` of unit length) to the first scenery box, grown by
    // `radius`, within `maxDistance` (from within `radius` of a box, where the ray goes through
    // the box itself); `subject`'s own tree is never scenery.
    static std::optional<float> Cast(const World& world, const Entity& subject,
                                     const glm::vec3& from, const glm::vec3& direction,
                                     float maxDistance, float radius);
    // Drops what it keeps of a world that is going away.
    static void Forget();

private:
    struct Box {
        Handle<Entity> entity;
        glm::mat4 toLocal{1.0f};
        glm::vec3 min{0.0f}, max{0.0f};  // the mesh's own bounds
        glm::vec3 scale{1.0f};           // of each local axis in the world
        glm::vec3 centre{0.0f};          // in the world
        float reach = 0.0f;              // from the centre to a corner, in the world
    };
    static const std::vector<Box>& BoxesOf(const World& world);
    // Whether `entity` itself is one of the things that move (animated, walked, thrown about).
    static bool Moves(const Entity& entity);
    // The boxes of the scenery at and below `entity`, none of whose ancestors moves.
    static void AddBoxes(const Entity& entity);

    inline static std::vector<Box> _boxes;
    inline static const World* _boxesWorld = nullptr;
    inline static int _boxesFrame = -1;
};

}  // namespace ink
