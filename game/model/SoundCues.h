#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"

// The sounds that tell the player of a danger they may not see, announced where they are made
// so the HUD can put them in words (captions) for a player who cannot hear them.
enum class SoundCue { Gunfire, SpiderLob, LowHealth };

class SoundCues {
public:
    SoundCues() = delete;

    // A cue and where in the world it sounded. The enemies raise Gunfire and SpiderLob; the HUD
    // tells LowHealth from the health itself.
    inline static ink::Event<SoundCue, glm::vec3> Heard;
};
