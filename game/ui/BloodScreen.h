#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Image;
class TypeRegistry;
}  // namespace ink

// The damage tint: a vignette round the edges of the screen (the image's shape) that flashes
// when the player is hurt and fades out over a second, and that stays on, deepening, while the
// health is low. Red on dry land (the colour palette's damage colour: orange in the colour-blind
// safe set, switched live), the water colour on a water level. A red frame alone vanishes
// on a red place, so it comes in two bands that differ in brightness, not only in hue: the
// bright colour inside, a dark shade (a second vignette, `_shadeImage`) at the rim; whatever the
// scene, one of them stands out. The middle of the screen stays clear and the HUD is drawn over
// it, so the player never loses sight of the fight. It is hidden while the game is paused and
// scaled by the player's tint strength option.
class BloodScreen : public ink::Component {
public:
    // Opacity of the frame's rim for a fresh hit, and at zero health.
    static constexpr float HIT_OPACITY = 0.6f;
    static constexpr float LOW_HEALTH_OPACITY = 0.55f;
    // Health below which the standing frame shows.
    static constexpr float LOW_HEALTH = 0.6f;
    static constexpr float MAX_OPACITY = 0.8f;
    // The dark rim is laid a little thicker than the colour, so it reads on a bright red place.
    static constexpr float SHADE_GAIN = 1.25f;

    void SetBlood();
    // The colour of the frame now.
    glm::vec3 Tint() const;

    // The rim's opacity for a flash level (1 just after a hit, fading to 0) and a health, before
    // the player's strength option.
    static float Opacity(float flash, float health);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    ink::Handle<ink::Image> _bloodImage;
    ink::Handle<ink::Image> _shadeImage;
    glm::vec4 _colorShade{0.1f, 0.0f, 0.0f, 1.0f};
    // Only red, green and blue are used.
    glm::vec4 _colorRed{0.8f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _colorWater{0.1f, 0.4f, 0.9f, 1.0f};
    bool _water = false;  // the last hit was on a water level
    float _flash = 0.0f;
};
