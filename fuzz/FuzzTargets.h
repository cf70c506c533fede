#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ink::fuzz {

// One reader of untrusted bytes. `run` feeds it one input; it returns normally whatever the
// bytes hold, and anything else (a signal, a sanitizer report, an escaping exception) is a
// finding.
struct Target {
    std::string_view name;
    void (*run)(const uint8_t* data, size_t size);
};

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

}  // namespace ink::fuzz
