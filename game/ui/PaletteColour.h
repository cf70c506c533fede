#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/model/ColourPalette.h"

namespace ink {
class TypeRegistry;
}  // namespace ink

// Draws the outline (RimLight) or the glow (ParticleSystem) on its own entity in the colour
// palette's colour for its `role`: the content's own colour, or the colour-blind safe one, as
// the player's option says, switched live. The alpha (the outline's strength, the glow's fade)
// stays the content's.
class PaletteColour : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();

    ColourPalette::Role _role = ColourPalette::Role::Enemy;
    // The content's colours, kept before the palette first paints over them.
    glm::vec4 _rim{0.0f}, _start{0.0f}, _end{0.0f};
};
