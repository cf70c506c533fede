#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio/SoundSynth.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

constexpr DiskCache::Kind SOUND_FILES{"Sounds", SoundSynth::RECIPE_VERSION};

AudioClipRef Tone(float frequency) {
    const nlohmann::json j = {{"length", 0.25},
                              {"layers", {{{"wave", "saw"}, {"frequency", frequency}}}}};
    ContentError error;
    AudioClipRef clip = SoundSynth::Synthesise(j, "Tone", "(test)", error);
    EXPECT_TRUE(clip) << error.Text();
    return clip;
}

// Samples made with no folder to keep them in: what synthesis gives.
std::vector<int16_t> Synthesised(float frequency) {
    DiskCache::SetFolder({});
    return Tone(frequency)->Samples();
}

// Samples are kept in the data folder's cache and, for the very same parameters, read back by
// a later run instead of made again.
class AudioClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        expected = Synthesised(440.0f);
        DiskCache::SetFolder(folder.Path());
        Log::SetQuiet(true);
    }
    void TearDown() override {
        DiskCache::SetFolder({});
        Log::SetQuiet(false);
    }
    // The one file kept so far, and the key it is kept under.
    std::filesystem::path KeptFile(uint64_t& key) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path() / "Sounds")) {
            files.push_back(e.path());
        }
        EXPECT_EQ(files.size(), 1u);
        key = std::stoull(files.at(0).stem().string(), nullptr, 16);
        return files.at(0);
    }

    TempFolder folder;
    std::vector<int16_t> expected;
};

TEST_F(AudioClipCacheTest, ALaterRunReadsTheSamplesKeptForTheSameParameters) {
    EXPECT_EQ(Tone(440.0f)->Samples(), expected);
    uint64_t key = 0;
    KeptFile(key);
    // Kept samples are what a later run hears: plant recognisable ones under the key.
    std::vector<int16_t> planted(expected.size(), 1234);
    ASSERT_TRUE(DiskCache::Write(folder.Path(), SOUND_FILES, key,
                                 {reinterpret_cast<const unsigned char*>(planted.data()),
                                  planted.size() * sizeof(int16_t)}));
    AudioClipRef later = Tone(440.0f);
    EXPECT_EQ(later->Samples(), planted);
    // Other parameters are another sound.
    EXPECT_NE(Tone(441.0f)->Samples(), planted);
}

TEST_F(AudioClipCacheTest, DamagedKeptSamplesAreMadeAgainAndKeptAfresh) {
    ASSERT_EQ(Tone(440.0f)->Samples(), expected);
    uint64_t key = 0;
    const std::filesystem::path file = KeptFile(key);
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cut short",
         [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) - 7); }},
        {"overwritten", [&] { std::ofstream(file, std::ios::trunc) << "RIFF nonsense"; }},
        {"whole but of another length",
         [&] {
             const std::vector<unsigned char> half(expected.size(), 0);
             DiskCache::Write(folder.Path(), SOUND_FILES, key, half);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        EXPECT_EQ(Tone(440.0f)->Samples(), expected);
        EXPECT_NE(Log::LastLine().find("damaged"), std::string::npos) << Log::LastLine();
        const DiskCache::Entry mended = DiskCache::Read(folder.Path(), SOUND_FILES, key);
        ASSERT_EQ(mended.status, DiskCache::Status::Found);
        EXPECT_EQ(mended.bytes.size(), expected.size() * sizeof(int16_t));
    }
}

TEST_F(AudioClipCacheTest, SamplesMadeOnAWorkerAreTheSameAndAreKept) {
    AudioClipRef clip = Tone(440.0f);
    EXPECT_FALSE(clip->Ready());
    clip->Prepare();
    clip->Prepare();  // once is enough
    for (int i = 0; i < 2000 && !clip->Ready(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(clip->Samples(), expected);
    uint64_t key = 0;
    KeptFile(key);
    // Asked for before the worker is done, the samples are waited for.
    AudioClipRef other = Tone(220.0f);
    other->Prepare();
    EXPECT_EQ(other->Samples(), Synthesised(220.0f));
}

#ifdef __linux__
// The worker must never take a core from the frames: it runs at the least share of a core, and
// the thread that asked (the game's) keeps its own.
TEST(AudioClipWorkerTest, SamplesAreMadeAtTheLeastShareOfACore) {
    const int asking = getpriority(PRIO_PROCESS, 0);
    std::atomic<int> worker{asking};
    auto clip = std::make_shared<AudioClip>("probe", 4, false, 0x5eed, [&worker] {
        worker = getpriority(PRIO_PROCESS, 0);
        return std::vector<int16_t>(4, 0);
    });
    clip->Prepare();
    EXPECT_EQ(clip->Samples().size(), 4u);
    EXPECT_EQ(worker, AudioClip::LEAST_SHARE);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), asking);
}
#endif

TEST_F(AudioClipCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheSynthesis) {
    std::ofstream(folder.Path() / "Sounds") << "a file where the folder goes";
    EXPECT_EQ(Tone(440.0f)->Samples(), expected);
    EXPECT_NE(Log::LastLine().find("could not be kept"), std::string::npos) << Log::LastLine();
}

}  // namespace
}  // namespace ink::test
