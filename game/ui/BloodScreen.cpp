/*
 * Hits and health are combined into one opacity that Update lays on the images each frame. A hit
 * only sets the flash to full and records whether the level is a water one; Update fades the flash
 * by game time, adds the share for low health and applies the player's strength option. The damage
 * event reaches SetBlood only between OnEnable and OnDisable.
 */
#include "game/ui/BloodScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/model/ColourPalette.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"

void BloodScreen::OnEnable() {
    GameModel::OnGetDamage.Subscribe(this, &BloodScreen::SetBlood);
}

void BloodScreen::OnDisable() {
    GameModel::OnGetDamage.Unsubscribe(this, &BloodScreen::SetBlood);
}

void BloodScreen::Start() {
    if (ink::Image* image = _bloodImage.Get()) {
        image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    if (ink::Image* shade = _shadeImage.Get()) {
        shade->SetColor({glm::vec3(_colorShade), 0.0f});
    }
}

void BloodScreen::SetBlood() {
    ink::Log::Debug(" SetBlood GameModel.WaterLevel = ", GameModel::WaterLevel ? "True" : "False");
    _water = GameModel::WaterLevel;
    _flash = 1.0f;
}

// Follows the last hit, not the present level flag; the palette is asked on each call, so a switch
// of colours shows at once.
glm::vec3 BloodScreen::Tint() const {
    return _water ? glm::vec3(_colorWater)
                  : ColourPalette::Of(ColourPalette::Role::Damage, glm::vec3(_colorRed));
}

// At health 0.3 the danger is (0.6 - 0.3) / 0.6 = 0.5, giving 0.275; a fresh hit adds 0.6, and the
// sum 0.875 is held to 0.8. At health 0.6 or more only the flash counts.
float BloodScreen::Opacity(float flash, float health) {
    const float danger = std::clamp((LOW_HEALTH - health) / LOW_HEALTH, 0.0f, 1.0f);
    return std::min(MAX_OPACITY,
                    std::clamp(flash, 0.0f, 1.0f) * HIT_OPACITY + danger * LOW_HEALTH_OPACITY);
}

void BloodScreen::Update() {
    ink::Image* image = _bloodImage.Get();
    if (!image) {
        return;
    }
    // Paused, the panel gets a clean screen; the flash waits and goes on fading on resume.
    ink::Image* shade = _shadeImage.Get();
    if (ink::Time::TimeScale() == 0.0f) {
        image->SetColor({Tint(), 0.0f});
        if (shade) {
            shade->SetColor({glm::vec3(_colorShade), 0.0f});
        }
        return;
    }
    _flash = std::max(0.0f, _flash - ink::Time::DeltaTime());
    // A dead player's screen belongs to the end panel.
    const float health = GameModel::Player ? GameModel::Health() : 1.0f;
    const float strength = PlayerOptions::Get(PlayerOptions::Option::DamageTint);
    const float opacity = Opacity(_flash, health) * strength;
    image->SetColor({Tint(), opacity});
    if (shade) {
        // At the 0.8 cap and a strength of 1 the shade reaches 0.8 * 1.25 = 1.
        shade->SetColor({glm::vec3(_colorShade), std::min(1.0f, opacity * SHADE_GAIN)});
    }
}

void BloodScreen::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<BloodScreen>("BloodScreen")
        .Field("_bloodImage", &BloodScreen::_bloodImage)
        .Field("_shadeImage", &BloodScreen::_shadeImage)
        .Field("_colorShade", &BloodScreen::_colorShade)
        .Field("_colorRed", &BloodScreen::_colorRed)
        .Field("_colorWater", &BloodScreen::_colorWater)
        .Method("SetBlood", &BloodScreen::SetBlood);
}
