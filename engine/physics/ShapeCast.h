#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ink {

// Exact ray casts against the simple solids the game is made of. A capsule swept against a box,
// a sphere or an upright capsule is a ray from its centre against their Minkowski sum with the
// capsule (a rounded box, or a longer capsule), so the character mover's sweeps use these too.
// They are far cheaper than general convex casts, which matters with hundreds of movers.
class ShapeCast {
public:
    enum class Result { Miss, Hit, Inside };

    struct Hit {
        float t = 0.0f;  // along the ray's direction vector: point = origin + t * direction
        glm::vec3 normal{0.0f};
    };

    // The ray is origin + t * direction for t in [0, maxT]. A ray that starts inside reports
    // Inside with t = 0 and the outward normal at the nearest surface point.
    static Result Sphere(const glm::vec3& origin, const glm::vec3& direction, float maxT,
                         const glm::vec3& centre, float radius, Hit& hit);
    // A capsule round the segment from `a` to `b`.
    static Result Capsule(const glm::vec3& origin, const glm::vec3& direction, float maxT,
                          const glm::vec3& a, const glm::vec3& b, float radius, Hit& hit);
    // A box with `halfExtents` along the axes of `rotation`, every edge rounded by `rounding`
    // (0 for a plain box).
    static Result Box(const glm::vec3& origin, const glm::vec3& direction, float maxT,
                      const glm::vec3& centre, const glm::quat& rotation,
                      const glm::vec3& halfExtents, float rounding, Hit& hit);
};

}  // namespace ink
