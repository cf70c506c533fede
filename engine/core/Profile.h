#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace ink {

// Where a frame's time goes, by engine part, for the benchmarks. Each scope adds its own time to
// its part, less the time of scopes opened inside it, so a ray cast made by the animation code
// counts as a query and not twice. Off unless a benchmark turns it on; off, a scope costs a
// branch.
class Profile {
public:
    enum class Part { PhysicsStep, PhysicsSync, Queries, Navigation, Animation, UI, Count };
    static constexpr size_t PART_COUNT = size_t(Part::Count);
    static constexpr std::array<const char*, PART_COUNT> PART_NAMES = {
        "physics_step", "physics_sync", "queries", "navigation", "animation", "ui"};

    static void SetEnabled(bool enabled) { _enabled = enabled; }
    static bool Enabled() { return _enabled; }
    // Seconds spent in each part since the last Reset.
    static const std::array<double, PART_COUNT>& Totals() { return _totals; }
    static void Reset() { _totals.fill(0.0); }

    class Scope {
    public:
        explicit Scope(Part part) : _part(part) {
            if (_enabled) {
                _outer = _open;
                _open = this;
                _start = Clock::now();
            }
        }
        ~Scope() {
            if (_open != this) {
                return;
            }
            const double elapsed = std::chrono::duration<double>(Clock::now() - _start).count();
            _totals[size_t(_part)] += elapsed - _inner;
            _open = _outer;
            if (_outer) {
                _outer->_inner += elapsed;
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        using Clock = std::chrono::steady_clock;
        Part _part;
        Scope* _outer = nullptr;
        Clock::time_point _start;
        double _inner = 0.0;
    };

private:
    inline static bool _enabled = false;
    inline static Scope* _open = nullptr;
    inline static std::array<double, PART_COUNT> _totals{};
};

}  // namespace ink
