#pragma once

#include <array>
#include <cstdint>

namespace ink {

// A seedable general-purpose generator (xoshiro128**). Bounds are exact and documented per
// draw, because game rules are stated in terms of them.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t NextU32();

    // Uniform in [0, 1], both ends included.
    float Value();
    // Integer in [min, max): the upper bound is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);

    // The whole state: equal states draw equal numbers from here on.
    const std::array<uint32_t, 4>& State() const { return _s; }

private:
    std::array<uint32_t, 4> _s;
};

// The engine's own generator that game code draws from. `--seed` seeds it so runs repeat.
class Random {
public:
    static void Seed(uint32_t seed) { Engine().Seed(seed); }
    static float Value() { return Engine().Value(); }
    static int Range(int min, int max) { return Engine().Range(min, max); }
    static float Range(float min, float max) { return Engine().Range(min, max); }
    static RandomGenerator& Engine();
};

}  // namespace ink
