#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

// Keeps a following camera's subject in view: the camera (a child of the subject) sits at the
// end of an arm from a pivot on the subject to where the content placed it. Each frame a
// sphere is swept along the arm; scenery that would come between pulls the camera in at once,
// and once the way is clear it eases back out, so it neither clips through walls nor pumps
// in and out at an edge. A shake (a hit taken) jolts it briefly. Content fields: `pivot` (in
// the parent's space), `radius` (of the swept sphere), `minDistance` (from the pivot),
// `returnRate` (per second; higher eases out faster).
class CameraArm : public Component {
public:
    // A jolt of up to `amount` metres that dies away within a third of a second.
    void Shake(float amount);
    // How far the camera is from the pivot now, and at most.
    float Distance() const { return _distance; }
    float FullDistance() const { return glm::length(_rest - _pivot); }

    static void RegisterType(TypeRegistry& registry);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec3 _pivot{0.0f, 1.5f, 0.0f};
    float _radius = 0.25f;
    float _minDistance = 0.5f;
    float _returnRate = 3.0f;
    glm::vec3 _rest{0.0f};
    float _distance = -1.0f;  // not placed yet
    float _shake = 0.0f;
};

}  // namespace ink
