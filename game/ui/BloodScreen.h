#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Image;
class TypeRegistry;
}  // namespace ink

// A full-screen tint that flashes when the player is hurt and fades out over a second: red on
// dry land, the water colour on a water level.
class BloodScreen : public ink::Component {
public:
    void SetBlood();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    ink::Handle<ink::Image> _bloodImage;
    // Only red, green and blue are used; the flash is always fully opaque.
    glm::vec4 _colorRed{0.8f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _colorWater{0.1f, 0.4f, 0.9f, 1.0f};
};
