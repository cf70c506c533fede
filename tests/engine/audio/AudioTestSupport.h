/*
 * Makes short clips for the audio tests straight from parameters, so that no sound file is needed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundSynth.h"
#include "tests/support/TempContent.h"
#include "tests/support/TempFolder.h"

namespace ink::test {

// A plain tone of `length` seconds.
inline AudioClipRef Beep(float length, bool loop = false) {
    nlohmann::json j = {
        {"length", length}, {"loop", loop}, {"layers", {{{"wave", "sine"}, {"frequency", 660}}}}};
    ContentError error;
    AudioClipRef clip = SoundSynth::Synthesise(j, "Beep", "(test)", error);
    // Only reports the failure; the caller still gets the empty clip back.
    EXPECT_TRUE(clip) << error.Text();
    return clip;
}

}  // namespace ink::test
