#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace ink {

class TypeRegistry;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A perspective view from the entity, looking along its forward (+Z) with +Y up. Only the main
// camera draws; a camera tagged "MainCamera" is also where the animation system measures how far
// figures are. Content fields: `fieldOfView` (vertical, degrees), `nearClipPlane`,
// `farClipPlane`, `clearColor`.
class Camera : public Component {
public:
    static constexpr const char* MAIN_TAG = "MainCamera";
    static constexpr float DEFAULT_FAR = 1000.0f;

    // The first active camera tagged "MainCamera" in the current world, else the first active
    // camera; null when there is none.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    const glm::vec4& ClearColor() const { return _clearColor; }
    void SetClearColor(const glm::vec4& color) { _clearColor = color; }

    // World to camera space: +X right, +Y up, +Z ahead.
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space, keeping +X on the right of the picture (no mirror).
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    // x, y in 0..1 from the bottom-left of the view, z the distance ahead of the camera.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The ray from the camera through a viewport point (0..1, bottom-left origin).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // The size of the picture the cameras draw into (pixels); the renderer keeps it current.
    static void SetViewportSize(int width, int height);
    static glm::ivec2 ViewportSize();
    static float ViewportAspect();

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = DEFAULT_FAR;
    glm::vec4 _clearColor{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace ink
