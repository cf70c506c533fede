/*
 * Checks the sounds in the Audio content folder against a table of lengths and loops, and the
 * synthesis behind them. Each file is loaded and its samples are made and measured for loudness, a
 * smooth seam if it loops and a quiet end if it does not. Further tests give the synthesiser small
 * JSON sounds of their own, some correct and some broken, to pin down repeatable noise, the
 * folding of loops and the place an error names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ink::test {
namespace {

struct Expected {
    float length;
    bool loop;
};

// Every sound the game plays, with the length its file asks for and whether it loops.
const std::map<std::string, Expected>& ContentSounds() {
    // Static, so that find() and end() from separate calls refer to the same map.
    static const std::map<std::string, Expected> sounds = {
        {"Pistol", {0.5f, false}},      {"Shotgun", {0.9f, false}}, {"MachineGun", {0.4f, true}},
        {"Flamethrower", {1.0f, true}}, {"WaterGun", {1.0f, true}}, {"Explosion", {2.0f, false}},
        {"Hurt1", {0.42f, false}},      {"Hurt2", {0.4f, false}},   {"Hurt3", {0.5f, false}},
        {"PickUp", {0.45f, false}},     {"Button", {0.2f, false}},  {"Music", {15.0f, true}},
    };
    return sounds;
}

// Root mean square of `count` samples from `from` on, as a share of full scale: a steady 16384
// gives 0.5. The range must lie inside the samples and hold at least one.
float Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += double(s[i]) * s[i];
    }
    return float(std::sqrt(sum / double(count)) / 32768.0);
}

TEST(SoundContentTest, EverySoundSynthesisesWithItsLengthAndLoop) {
    // Counted to catch the opposite case too: the loop finds files missing from the table, and the
    // total at the end finds table entries without a file.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Path("Audio"))) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++files;
        auto expected = ContentSounds().find(name);
        ASSERT_NE(expected, ContentSounds().end()) << "add the new sound to the table above";
        ContentError error;
        AudioClipRef clip = AudioClip::Load(name, error);
        ASSERT_TRUE(clip) << error.Text();
        // Lengths may differ by one sample, since a clip holds a whole number of them.
        EXPECT_NEAR(clip->Length(), expected->second.length, 1.0f / AudioClip::SAMPLE_RATE);
        EXPECT_EQ(clip->Loops(), expected->second.loop);

        const std::vector<int16_t>& s = clip->Samples();
        int peak = 0;
        // The largest step between neighbouring samples inside the clip. It serves as the measure
        // for the seam of a loop: a jump from last to first sample no bigger than this does not
        // stand out.
        int interiorJump = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) {
                interiorJump = std::max(interiorJump, std::abs(int(s[i]) - int(s[i - 1])));
            }
        }
        // A sound has to use at least half of the 16-bit range somewhere, or it would be too
        // faint.
        EXPECT_GT(peak, 0.5f * 32767);
        // The last twentieth of a second, 50 ms.
        const size_t tail = AudioClip::SAMPLE_RATE / 20;
        if (clip->Loops()) {
            // Folded tails make the end run on into the start: no click where it repeats.
            EXPECT_LE(std::abs(int(s.back()) - int(s.front())), interiorJump);
        } else {
            // A one-shot has died away by its end rather than being cut off.
            EXPECT_LT(Rms(s, s.size() - tail, tail), 0.02f) << "still sounding at its end";
        }
    }
    EXPECT_EQ(files, ContentSounds().size());
}

// The burst runs from 0.25 s to 0.45 s in a clip of 0.3 s, so 0.15 s of it hangs over the end. A
// loop adds that part to its beginning; a one-shot has nothing there.
TEST(SoundContentTest, SynthesisIsRepeatableAndLoopsRingIntoTheirStart) {
    const nlohmann::json shot = nlohmann::json::parse(R"({ "length": 0.3, "loop": true,
        "layers": [ { "wave": "noise", "attack": 0.001, "decay": 0.2, "sustain": 0,
                      "start": 0.25 } ] })");
    ContentError error;
    AudioClipRef a = SoundSynth::Synthesise(shot, "A", "(test)", error);
    // The layer is noise and the names differ, so equal samples show that the noise depends on the
    // parameters alone.
    AudioClipRef b = SoundSynth::Synthesise(shot, "B", "(test)", error);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Samples(), b->Samples());
    // The burst starts at 0.25 s and rings for 0.2 s: the rest of it sounds at the start.
    EXPECT_GT(Rms(a->Samples(), 0, 2000), 0.01f);
    // The same sound without looping: its first 2000 samples come before the burst and must be
    // silent.
    nlohmann::json once = shot;
    once["loop"] = false;
    AudioClipRef c = SoundSynth::Synthesise(once, "C", "(test)", error);
    EXPECT_LT(Rms(c->Samples(), 0, 2000), 1e-4f);
}

TEST(SoundContentTest, BrokenSoundsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* jsonPath;
    };
    // Each case breaks one thing, so the path can point to only one place, and a missing field is
    // named as well as a wrong one. The order matters: the third case becomes Broken2, which the
    // template further down uses, so new cases belong at the end.
    const Case cases[] = {
        {R"({ "layers": [ { "wave": "sine" } ] })", "/length"},
        {R"({ "length": 1, "layers": [] })", "/layers"},
        {R"({ "length": 1, "layers": [ { "wave": "kazoo" } ] })", "/layers/0/wave"},
        {R"({ "length": 1, "layers": [ { "wave": "sine", "colour": 2 } ] })", "/layers/0/colour"},
        {R"({ "length": 1, "layers": [ { "wave": "sine",
              "filter": { "type": "lowpass", "cutoff": -5 } } ] })",
         "/layers/0/filter/cutoff"},
        {R"({ "length": 1, "layers": [ { "wave": "sine", "notes": [ [0] ] } ] })",
         "/layers/0/notes/0"},
        {R"({ "length": 1, "echo": { "delay": 0.1, "feedback": 2 },
              "layers": [ { "wave": "sine" } ] })",
         "/echo/feedback"},
        {R"({ "length": 1, "loop": "yes", "layers": [ { "wave": "sine" } ] })", "/loop"},
    };
    TempContent content;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].json);
        const std::string name = "Broken" + std::to_string(i);
        content.Write("Audio/" + name + ".json", cases[i].json);
        ContentError error;
        EXPECT_FALSE(AudioClip::Load(name, error));
        // The error names the full path of the file, not the short name that was passed to Load.
        EXPECT_EQ(error.file, content.Path("Audio/" + name + ".json"));
        EXPECT_EQ(error.jsonPath, cases[i].jsonPath);
        EXPECT_FALSE(error.message.empty());
    }

    // Through a template, the load error names the template's field and the sound file.
    RegisterAudioTypes(TypeRegistry::Instance());
    content.Write("Noisy.json", R"({ "name": "Noisy", "components": [
        { "type": "AudioSource", "clip": "Broken2" } ] })");
    World world;
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    // The failure is expected, so its message is kept out of the test output. Logging is turned on
    // again before the checks that can end the test.
    Log::SetQuiet(true);
    EXPECT_FALSE(world.Instantiate("Noisy"));
    Log::SetQuiet(false);
    ASSERT_TRUE(loader.LastError());
    // Two places are reported: the path leads to the clip field in the template, and the message
    // carries the sound file with the path inside it.
    EXPECT_EQ(loader.LastError()->jsonPath, "/components/0/clip");
    EXPECT_NE(loader.LastError()->message.find("Broken2.json: /layers/0/wave"), std::string::npos)
        << loader.LastError()->Text();
}

}  // namespace
}  // namespace ink::test
