/*
 * Turns a camera's pose and lens settings into view and projection matrices, and maps points
 * between the world and the picture with them. The picture's size is one value shared by the
 * cameras, and both mappings take their aspect ratio from it. Enabling and disabling a camera also
 * informs the animation system.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

namespace {
glm::ivec2 g_viewport{1280, 720};
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    Camera* first = nullptr;
    for (Camera* c : World::Current().FindObjectsOfType<Camera>()) {
        // A tagged camera wins at once; the first one met is only kept in case no tag turns up.
        if (c->GetEntity().CompareTag(MAIN_TAG)) {
            return c;
        }
        if (!first) {
            first = c;
        }
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The entity's scale is left out, so it can't stretch the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The engine's axes are left-handed with +Z ahead, as OpenGL's clip space is, so a
    // left-handed projection maps right to right and up to up.
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, _nearClipPlane, _farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(ViewportAspect()) * view;
    // Keeps the division finite where clip.w is 0, level with the camera. Behind it w is negative
    // and x and y come out flipped, so callers need to check z first.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::mat4 inv = glm::inverse(ViewProjection(ViewportAspect()));
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = GetTransform().Position();
    // Both points lie on one line through the camera: viewport (0.5, 0.5) becomes ndc (0, 0),
    // which gives straight ahead.
    ray.direction = glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint));
    return ray;
}

void Camera::OnEnable() {
    AnimationSystem* animation = GetWorld().GetSystem<AnimationSystem>();
    if (animation && GetEntity().CompareTag(MAIN_TAG)) {
        animation->SetViewpoint(GetEntity());
    }
}

void Camera::OnDisable() {
    // Does not look at the tag, so a camera retagged since OnEnable still gets here.
    if (AnimationSystem* animation = GetWorld().GetSystem<AnimationSystem>()) {
        animation->ClearViewpoint(GetEntity());
    }
}

void Camera::SetViewportSize(int width, int height) {
    // At least 1 each way, so ViewportAspect never divides by zero.
    g_viewport = {width > 0 ? width : 1, height > 0 ? height : 1};
}

glm::ivec2 Camera::ViewportSize() {
    return g_viewport;
}

float Camera::ViewportAspect() {
    return float(g_viewport.x) / float(g_viewport.y);
}

void Camera::RegisterType(TypeRegistry& registry) {
    registry.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("clearColor", &Camera::_clearColor);
}

}  // namespace ink
