// inkfire_sound_dump [content dir] [output dir]: synthesises every sound under Audio/, writes
// each as <output>/<Name>.wav and prints its length, loudness and brightness over time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace {

namespace fs = std::filesystem;

// Writes 16-bit mono PCM behind a 44-byte header. Numbers go out in the machine's own byte order,
// which is the one WAV expects on a little-endian machine.
void WriteWav(const fs::path& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block: its size, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(ink::AudioClip::SAMPLE_RATE);
    u32(ink::AudioClip::SAMPLE_RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Shares of the energy of a stretch below 500 Hz, 500-2000 Hz, 2-6 kHz and above 6 kHz: the
// shape of the spectrum, coarse enough to read off at a glance.
std::vector<double> Bands(const std::vector<int16_t>& s, size_t from, size_t count) {
    constexpr size_t N = 1024;
    const double rate = ink::AudioClip::SAMPLE_RATE;
    std::vector<double> bands(4, 0.0);
    // Only whole windows are measured, so a stretch with fewer than N samples left yields four
    // zeros.
    for (size_t at = from; at < from + count && at + N <= s.size(); at += N) {
        // Bin 0 is the constant offset, not a tone, and bins above N / 2 mirror the lower ones.
        for (size_t k = 1; k < N / 2; ++k) {
            double re = 0.0;
            double im = 0.0;
            for (size_t i = 0; i < N; ++i) {
                // A Hann window fades both ends, so cutting the sound into blocks does not smear
                // energy across the bands.
                const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(N));
                const double x = w * s[at + i] / 32768.0;
                re += x * std::cos(2 * M_PI * double(k * i) / double(N));
                im -= x * std::sin(2 * M_PI * double(k * i) / double(N));
            }
            const double hz = double(k) * rate / double(N);
            bands[hz < 500 ? 0 : hz < 2000 ? 1 : hz < 6000 ? 2 : 3] += re * re + im * im;
        }
    }
    double total = 0.0;
    for (double b : bands) {
        total += b;
    }
    for (double& b : bands) {
        b = total > 0.0 ? 100.0 * b / total : 0.0;
    }
    return bands;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        // Must come before the directory is listed and any clip is loaded, as both depend on the
        // root.
        ink::Resources::SetRoot(argv[1]);
    }
    const fs::path outDir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "sounds";
    fs::create_directories(outDir);
    int failures = 0;
    for (const auto& entry : fs::directory_iterator(ink::Resources::Path("Audio"))) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        ink::ContentError error;
        ink::AudioClipRef clip = ink::AudioClip::Load(name, error);
        // A bad sound is reported and skipped so the others are still written; it only turns the
        // exit code into 1.
        if (!clip) {
            std::printf("%s: %s\n", name.c_str(), error.Text().c_str());
            ++failures;
            continue;
        }
        const auto& s = clip->Samples();
        double peak = 0.0;
        double sum = 0.0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(v / 32768.0));
            sum += (v / 32768.0) * (v / 32768.0);
        }
        std::printf("%-14s %5.2f s %-4s peak %.2f rms %.3f\n", name.c_str(), clip->Length(),
                    clip->Loops() ? "loop" : "once", peak, std::sqrt(sum / double(s.size())));
        // Ten slices: loudness (rms) and the spectrum's shape.
        const size_t slice = s.size() / 10;
        for (size_t k = 0; k < 10 && slice > 0; ++k) {
            double e = 0.0;
            for (size_t i = k * slice; i < (k + 1) * slice; ++i) {
                e += (s[i] / 32768.0) * (s[i] / 32768.0);
            }
            // Bands does a plain transform of about N * N / 2 steps per window, so at most 8
            // windows (8192 samples) from the start of each slice are examined. The loudness
            // covers the whole slice.
            const std::vector<double> b = Bands(s, k * slice, std::min<size_t>(slice, 8192));
            std::printf(
                "    %4.2fs rms %.3f  <500 %3.0f%%  <2k %3.0f%%  <6k %3.0f%%  >6k %3.0f%%\n",
                double(k * slice) / ink::AudioClip::SAMPLE_RATE, std::sqrt(e / double(slice)), b[0],
                b[1], b[2], b[3]);
        }
        WriteWav(outDir / (name + ".wav"), s);
    }
    std::printf("WAV files in %s\n", outDir.string().c_str());
    return failures == 0 ? 0 : 1;
}
