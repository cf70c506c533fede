#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace ink {

class Entity;
class TypeRegistry;

// Keeps a following camera's subject in view: the camera (a child of the subject) sits at the
// end of an arm from a pivot on the subject to where the content placed it. Each frame a
// sphere is swept along the arm; scenery that would come between pulls the camera in at once,
// and once the way is clear it eases back out, so it neither clips through walls nor pumps
// in and out at an edge; before it comes in, it swings up over the subject's shoulder (turning
// the camera with it), so a wall at the subject's back leaves a view from above, not a close-up
// of its back. Colliders are not all there is to see: whatever else is drawn along the
// arm (decor without a collider, a collider smaller than its shape) is found by the sight
// probe the world installs, and pulls the camera in the same way. A shake (a hit taken) jolts
// it briefly. Content fields: `pivot` (in
// the parent's space), `radius` (of the swept sphere), `minDistance` (from the pivot),
// `returnRate` (per second; higher eases out faster).
class CameraArm : public Component {
public:
    // A jolt of up to `amount` metres that dies away within a third of a second.
    void Shake(float amount);
    // How far the camera is from the pivot now, and at most.
    float Distance() const { return _distance; }
    float FullDistance() const { return glm::length(_rest - _pivot); }

    // The distance along a ray (`direction` of unit length) to the first drawn thing that is
    // not `subject`'s own and would come between it and its camera, within `maxDistance`, for
    // a ray `radius` thick; none when the way is clear.
    using SightProbe = std::function<std::optional<float>(
        const Entity& subject, const glm::vec3& from, const glm::vec3& direction, float maxDistance,
        float radius)>;
    static void SetSightProbe(SightProbe probe);

    static void RegisterType(TypeRegistry& registry);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 _pivot{0.0f, 1.5f, 0.0f};
    float _radius = 0.25f;
    float _minDistance = 0.5f;
    float _returnRate = 3.0f;
    float ClearAlong(const Entity& subject, const glm::vec3& pivot, const glm::vec3& arm,
                     float full) const;

    glm::vec3 _rest{0.0f};
    glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 _swing{0.0f};   // radians the arm is swung now: up, and round
    float _distance = -1.0f;  // not placed yet
    float _shake = 0.0f;
    inline static SightProbe _sightProbe;
};

}  // namespace ink
