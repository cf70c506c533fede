#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// The most health one enemy took from the player within any `window` seconds, and what kind of
// enemy that was: the measure of a spike no player sees coming. Hits are told one at a time,
// each with the enemy that landed it, so two gunmen firing together are two enemies, not one.
class BurstLedger {
public:
    explicit BurstLedger(float window) : _window(window) {}

    // `lost` health taken at `time` (seconds, never going back) by the enemy `by` of `kind`.
    void Add(uint64_t by, const std::string& kind, float time, float lost);

    float Worst() const { return _worst; }
    const std::string& WorstBy() const { return _worstBy; }

private:
    struct Hit {
        float time = 0.0f;
        float lost = 0.0f;
    };
    struct Enemy {
        std::deque<Hit> hits;
        float sum = 0.0f;  // of `hits`
    };

    float _window;
    std::map<uint64_t, Enemy> _enemies;
    float _worst = 0.0f;
    std::string _worstBy;
};
