#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

#include "engine/core/StdCompat.h"

namespace ink {

// A 64-bit FNV-1a hash of simulation state, for telling whether two runs went exactly alike.
// Floats go in by their bits: a run that differs in the last bit differs here.
class StateHash {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            Byte(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void Add(int value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void Add(bool value) { Byte(value ? 1 : 0); }
    void Add(float value) { Add(static_cast<uint64_t>(BitCast<uint32_t>(value))); }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const glm::quat& q) {
        Add(q.w);
        Add(q.x);
        Add(q.y);
        Add(q.z);
    }
    void Add(std::string_view text) {
        Add(static_cast<uint64_t>(text.size()));
        for (const char c : text) {
            Byte(static_cast<uint8_t>(c));
        }
    }

    uint64_t Value() const { return _value; }
    // Sixteen hex digits.
    std::string Text() const;

private:
    void Byte(uint8_t byte) { _value = (_value ^ byte) * 0x100000001b3ull; }

    uint64_t _value = 0xcbf29ce484222325ull;
};

}  // namespace ink
