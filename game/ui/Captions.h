#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/model/SoundCues.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// Captions for the sounds a player must not miss (the CAPTIONS option): gunfire and a spider's
// lob from an enemy off the screen, with the side it came from ("◄ GUNFIRE"), and low health.
// A line shows for SHOW_SECONDS and fades over its last FADE_SECONDS; the same cue from the same
// side while its line shows (a burst of fire) keeps that line up instead of adding one, and at
// most as many lines as the box has show, the oldest giving way. The words are in the regular
// face: the bold one has no arrows. The lines stand in a box on the HUD (the entity's own
// rectangle, laid out under the time panel) that moves to the nearest spot clear of the health
// and ammo bars, the HUD's panels and every touch control (TouchLayoutView on the parent), at
// any shape, button size and text size. Content field: `_lines`, the box's line entities (each
// a plate with a Text child "Text"), top first.
class Captions : public ink::Component {
public:
    static constexpr float SHOW_SECONDS = 2.5f;
    static constexpr float FADE_SECONDS = 0.6f;
    // Health below which LOW HEALTH is told once (again after the health has risen above it).
    static constexpr float LOW_HEALTH = 0.3f;

    enum class Side { None, Left, Right, Behind };
    struct Line {
        SoundCue cue;
        Side side;
        float age;
    };

    // Where a sound at `where` comes from for the main camera: None while it is on the screen.
    static Side SideOf(const glm::vec3& where);
    static std::string Words(const Line& line);
    // What shows now, oldest first.
    const std::vector<Line>& Lines() const { return _shown; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Hear(SoundCue cue, glm::vec3 where);
    void OnHealthChanged();
    void Tell(SoundCue cue, Side side);
    void Place();

    std::vector<ink::Handle<ink::Entity>> _lines;
    std::vector<Line> _shown;
    bool _lowHealthTold = false;
    // The box as laid out in the content, where it stands when nothing is in the way.
    glm::vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _offset{0.0f};
};
