/*
 * Expands a 32-bit seed into four state words, and derives every draw from NextU32, so equal seeds
 * and equal call sequences give equal results.
 */
#include "engine/core/Random.h"

namespace ink {
namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances the caller's state, so successive calls give different words. Even seed 0 yields a
// nonzero generator state; an all-zero one would produce zeros forever.
uint32_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
    uint64_t state = seed;
    for (uint32_t& word : _s) {
        word = SplitMix(state);
    }
}

uint32_t RandomGenerator::NextU32() {
    const uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out exactly.
    constexpr uint32_t STEPS = (1u << 24) - 1;
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(STEPS);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened before subtracting, since max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift with rejection keeps the draw unbiased.
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        // For span 6 the threshold is 4: rejecting low words 0 to 3 leaves exactly 715,827,882
        // draws for each result. The remainder is computed only when low < span, which is rare for
        // small spans.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float min, float max) {
    const float t = Value();
    const float v = min + (max - min) * t;
    // Guard against rounding pushing the result past either bound.
    if (min <= max) {
        return v < min ? min : (v > max ? max : v);
    }
    // Reversed bounds are accepted, and the clamp is mirrored to match.
    return v > min ? min : (v < max ? max : v);
}

RandomGenerator& Random::Engine() {
    static RandomGenerator generator(1);
    return generator;
}

}  // namespace ink
