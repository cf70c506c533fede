/*
 * Checks how long an AudioSource plays, what silences it and what reaches the output device. A
 * source hands its clip to the world's AudioSystem, which keeps a voice for it and moves it on
 * with each frame until the clip's length has passed. Most tests use silent output, where voices
 * run their time without being heard, so frames alone decide the result. One test swaps in a
 * device that records its calls, and the last goes through OpenAL Soft into a WAV file and
 * measures how loud it is.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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

// The tests count time in these frames: 6 make 0.1 s, 15 make 0.25 s and 30 make 0.5 s.
constexpr float FRAME = 1.0f / 60.0f;

// Remembers what reached the sound card.
class RecordingDevice : public AudioDevice {
public:
    // Kept outside the device, because the device is given away to the AudioSystem while the test
    // goes on reading the log. The gains start at -1, which no real gain can be, to show that
    // nothing has been set yet.
    struct Log {
        int playing = 0;
        int played = 0;
        float lastGain = -1.0f;
        float master = -1.0f;
    };
    explicit RecordingDevice(Log& log) : _log(log) {}
    bool IsSilent() const override { return false; }
    // Ids count up from 1, which leaves 0 to mean no voice.
    VoiceId Play(const AudioClipRef&, bool, float gain) override {
        ++_log.playing;
        ++_log.played;
        _log.lastGain = gain;
        return VoiceId(_log.played);
    }
    void SetGain(VoiceId, float gain) override { _log.lastGain = gain; }
    // Takes off one for a real voice and nothing for id 0.
    void Stop(VoiceId id) override { _log.playing -= id != 0; }
    void SetMasterGain(float gain) override { _log.master = gain; }

private:
    Log& _log;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // Runs before each test, so the same types are registered many times in one run and the
    // registry has to accept that.
    AudioSourceTest() {
        RegisterAudioTypes(TypeRegistry::Instance());
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
        source = world.CreateEntity("Speaker")->AddComponent<AudioSource>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(FRAME);
        }
    }

    World world;
    AudioSource* source;
};

TEST_F(AudioSourceTest, IsPlayingEndsAfterTheClipLengthInRealTime) {
    // 0.5 s is 30 frames of 1/60 s, paused or not: sound runs on real time.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        world.SetTimeScale(timeScale);
        // The second round puts a new clip on the same source, which must not count as playing
        // until Play is called.
        source->SetClip(Beep(0.5f));
        EXPECT_FALSE(source->IsPlaying());
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        // 29 frames are about 0.483 s, just short of the end; the next one reaches 0.5 s.
        Frames(29);
        EXPECT_TRUE(source->IsPlaying());
        Frames(1);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedAndOneShotsPlayAlongside) {
    auto* system = world.GetSystem<AudioSystem>();
    source->SetClip(Beep(0.2f, true));
    source->Play();
    // One second is five times the clip's length, so only a loop can still be playing.
    Frames(60);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(Beep(0.1f));
    source->PlayOneShot(Beep(0.1f));
    // The loop and two one-shots. Two one-shots of the same sound each get a voice of their own.
    EXPECT_EQ(system->VoiceCount(), 3u);
    source->Play();  // restarts the clip, leaves the one-shots alone
    EXPECT_EQ(system->VoiceCount(), 3u);
    // 0.1 s ends both one-shots and leaves the loop.
    Frames(6);
    EXPECT_EQ(system->VoiceCount(), 1u);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // A clip that is not made to loop loops when the source says so.
    source->SetClip(Beep(0.2f));
    source->SetLoop(true);
    source->Play();
    Frames(60);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlaying) {
    // No clip was ever set on this source, so the one-shot's voice is all that IsPlaying can be
    // counting.
    source->PlayOneShot(Beep(0.1f));
    EXPECT_TRUE(source->IsPlaying());
    Frames(6);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceSilencesIt) {
    source->SetClip(Beep(1.0f));
    source->Play();
    // Takes effect at once, with no frame in between.
    source->GetEntity().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // an inactive source cannot play
    EXPECT_FALSE(source->IsPlaying());

    AudioSource* other = world.CreateEntity("Other")->AddComponent<AudioSource>();
    other->SetClip(Beep(1.0f));
    other->Play();
    world.Destroy(&other->GetEntity());
    // The frames let the destruction take effect. The count covers the whole system, so it also
    // shows that the first source left no voice behind.
    Frames(2);
    EXPECT_EQ(world.GetSystem<AudioSystem>()->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, GainsReachTheDevice) {
    // Declared before the world so that it outlives the device, which holds a reference to it.
    RecordingDevice::Log log;
    // A world of its own, because the fixture's world already has a silent AudioSystem.
    World w;
    w.AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingDevice>(log)));
    AudioSource* s = w.CreateEntity("S")->AddComponent<AudioSource>();
    s->SetVolume(0.5f);
    s->SetClip(Beep(0.1f));
    s->Play();
    EXPECT_EQ(log.playing, 1);
    EXPECT_FLOAT_EQ(log.lastGain, 0.5f);
    // 1.7 is cut to 1. The new gain is read only after a frame, and the master volume travels
    // separately: the voice still gets 1.0 and not 0.3.
    s->SetVolume(1.7f);  // volumes stay within 0..1
    Audio::SetVolume(0.3f);
    w.Frame(FRAME);
    EXPECT_FLOAT_EQ(log.lastGain, 1.0f);
    EXPECT_FLOAT_EQ(log.master, 0.3f);
    // With the frame above this makes seven, about 0.117 s, which is past the 0.1 s clip.
    for (int i = 0; i < 6; ++i) {
        w.Frame(FRAME);
    }
    EXPECT_EQ(log.playing, 0);  // the finished voice was handed back
    // The master volume is not part of the world, so it is put back for the tests that follow.
    Audio::SetVolume(1.0f);
}

TEST_F(AudioSourceTest, ContentSourcesWithPlayOnAwakeStartAtOnce) {
    TempContent content;
    content.Write("Audio/Ping.json", R"({ "length": 0.25, "layers": [ { "wave": "sine" } ] })");
    content.Write("Sounds/Ping.json", R"({ "name": "Ping", "components": [
        { "type": "AudioSource", "clip": "Ping", "volume": 0.6 } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Entity* ping = world.Instantiate("Sounds/Ping");
    ASSERT_TRUE(ping);
    auto* s = ping->GetComponent<AudioSource>();
    // Neither Play nor a frame has run, so creating the entity from its template must have started
    // it.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Clip()->Name(), "Ping");
    EXPECT_FLOAT_EQ(s->Volume(), 0.6f);
    Frames(15);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, SoundsPlayedInSilenceAreNeverSynthesised) {
    TempContent content;
    content.Write("Audio/Hum.json", R"({ "length": 0.2, "layers": [ { "wave": "sine" } ] })");
    content.Write("Sounds/Hum.json", R"({ "name": "Hum", "components": [
        { "type": "AudioSource", "clip": "Hum" } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Entity* hum = world.Instantiate("Sounds/Hum");
    ASSERT_TRUE(hum);
    AudioClipRef clip = hum->GetComponent<AudioSource>()->Clip();
    ASSERT_TRUE(clip);
    // 6 frames are 0.1 s of the 0.2 s clip, and the 10 after that bring it to about 0.267 s. The
    // voice ends on time although no samples exist, as the length is known without them.
    Frames(6);
    EXPECT_TRUE(hum->GetComponent<AudioSource>()->IsPlaying());
    Frames(10);
    EXPECT_FALSE(hum->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FALSE(clip->Synthesised());

    // The first listener gets the whole clip, and so does everyone after.
    const std::vector<int16_t>& samples = clip->Samples();
    EXPECT_TRUE(clip->Synthesised());
    // Adding 0.5 before the cut rounds to the nearest whole sample.
    EXPECT_EQ(samples.size(), size_t(0.2f * AudioClip::SAMPLE_RATE + 0.5f));
    // The same address means the samples were kept and not made a second time.
    EXPECT_EQ(&clip->Samples(), &samples);
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 16000);
}

// The loudest sample of a WAV file OpenAL Soft wrote: 16-bit or float samples, the format plain
// or "extensible".
float Loudest(const std::vector<char>& wav) {
    // Reads two bytes, low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t stop bytes
    // above 127 from turning negative, and reading past the end gives 0.
    const auto u16 = [&](size_t at) {
        return at + 1 < wav.size() ? uint16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8) : 0;
    };
    const std::string_view text(wav.data(), wav.size());
    const size_t data = text.find("data");
    // The header fields read below reach up to byte 45. A shorter file, or one without a data
    // chunk, counts as silence.
    if (data == std::string_view::npos || wav.size() < 46) {
        return 0.0f;
    }
    // Byte 20 holds the format, where 3 means float. 0xFFFE means extensible, and the real format
    // then starts at byte 44.
    const bool isFloat = u16(20) == 3 || (u16(20) == 0xFFFE && u16(44) == 3);
    // Byte 34 holds the bits per sample, so 32 gives a width of 4 bytes.
    const size_t width = u16(34) / 8;
    float loudest = 0.0f;
    // Skips the word "data" and the four-byte size after it. Channels are not told apart, as only
    // the loudest sample matters.
    for (size_t at = data + 8; at + width <= wav.size(); at += width) {
        float sample = 0.0f;
        if (isFloat && width == 4) {
            std::memcpy(&sample, wav.data() + at, 4);
        } else if (width == 2) {
            // Brings 16-bit samples to the -1..1 range of float ones, so one threshold fits both.
            sample = float(int16_t(u16(at))) / 32768.0f;
        }
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

// OpenAL Soft can write its output to a file instead of a sound card, which lets this check the
// real device path on a machine without one. A clip is played before its samples are made, as
// a first run plays its music: it must sound once they are there, and a voice stopped while it
// waits must never sound.
TEST(OpenAlDeviceTest, PlaysThroughOpenAlOnceTheSamplesAreMade) {
    RegisterAudioTypes(TypeRegistry::Instance());
    const struct {
        const char* name;
        bool stopAtOnce;
    } cases[] = {{"played", false}, {"stopped while its samples are made", true}};
    // OpenAL reads its configuration once: each device opened rewrites the same file.
    TempFolder folder;
    const std::string wav = folder.File("out.wav");
    {
        std::ofstream conf(folder.File("alsoft.conf"));
        conf << "[general]\ndrivers=wave\n[wave]\nfile=" << wav << "\n";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the AudioSystem is made, since opening the device is what reads it.
        setenv("ALSOFT_CONF", folder.File("alsoft.conf").c_str(), 1);
        {
            // The inner block destroys the world, and the device with it, before the WAV file is
            // read, so that the file is finished and closed.
            World world;
            auto& system = world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Device));
            if (system.IsSilent()) {
                unsetenv("ALSOFT_CONF");
                GTEST_SKIP() << "OpenAL has no file output here";
            }
            AudioSource* source = world.CreateEntity("S")->AddComponent<AudioSource>();
            source->SetClip(Beep(0.3f));
            // If the samples were ready by now, the test would no longer cover playing a clip that
            // still has to wait for them.
            ASSERT_FALSE(source->Clip()->Ready());
            source->Play();
            if (c.stopAtOnce) {
                source->Stop();
            }
            // 24 frames are 0.4 s of world time for a 0.3 s clip. The sleep lets about as much
            // real time pass, which the making of the samples and OpenAL's own output both need.
            for (int i = 0; i < 24; ++i) {
                world.Frame(FRAME);
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
            EXPECT_FALSE(source->IsPlaying());
        }
        unsetenv("ALSOFT_CONF");
        std::ifstream in(wav, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        // One check for both cases: the played clip must rise above 0.03 and the stopped one must
        // not.
        EXPECT_EQ(Loudest(bytes) > 0.03f, !c.stopAtOnce);
    }
}

}  // namespace
}  // namespace ink::test
