/*
 * Tints the rim light or particle glow on its own entity by palette role. Awake records the
 * content's colours, and Apply paints from those records on each enable and each change of the
 * player's options.
 */
#include "game/ui/PaletteColour.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RimLight.h"
#include "game/model/PlayerOptions.h"

// Must run before the first Apply, which would otherwise paint from the zero defaults.
void PaletteColour::Awake() {
    if (const auto* rim = GetComponent<ink::RimLight>()) {
        _rim = rim->Color();
    }
    if (const auto* glow = GetComponent<ink::ParticleSystem>()) {
        _start = glow->StartColor();
        _end = glow->EndColor();
    }
}

void PaletteColour::OnEnable() {
    PlayerOptions::Changed.Subscribe(this, &PaletteColour::Apply);
    // The option may have changed while this was unsubscribed, so it paints at once instead of
    // waiting for the next event.
    Apply();
}

void PaletteColour::OnDisable() {
    PlayerOptions::Changed.Unsubscribe(this, &PaletteColour::Apply);
}

void PaletteColour::Apply() {
    // Starts from the recorded colour, not the live one, so repeated calls never map an already
    // mapped colour.
    auto paint = [this](const glm::vec4& content) {
        return glm::vec4(ColourPalette::Of(_role, glm::vec3(content)), content.a);
    };
    if (auto* rim = GetComponent<ink::RimLight>()) {
        rim->SetColor(paint(_rim));
    }
    if (auto* glow = GetComponent<ink::ParticleSystem>()) {
        glow->SetStartColor(paint(_start));
        glow->SetEndColor(paint(_end));
    }
}

void PaletteColour::RegisterType(ink::TypeRegistry& registry) {
    registry.AddEnum<ColourPalette::Role>("PaletteRole",
                                          {{"Enemy", ColourPalette::Role::Enemy},
                                           {"HealthPickup", ColourPalette::Role::HealthPickup},
                                           {"WeaponPickup", ColourPalette::Role::WeaponPickup},
                                           {"Damage", ColourPalette::Role::Damage}});
    registry.Add<PaletteColour>("PaletteColour").Field("role", &PaletteColour::_role);
}
