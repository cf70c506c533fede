/*
 * Converts between keys and names through one table indexed by the enumerator's value. Its order
 * must therefore match the Key enum; the static_assert notices a missing name but not two swapped
 * ones.
 */
#include "engine/input/Key.h"

#include <array>
#include <cstddef>

namespace ink {
namespace {

// clang-format off
constexpr std::array<const char*, size_t(Key::Count)> KEY_NAMES = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Escape", "Return", "Space", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Left", "Right", "Up", "Down",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(KEY_NAMES.back() != nullptr, "every key needs a name");

}  // namespace

const char* KeyName(Key key) {
    // A negative value becomes a huge index, so one comparison covers both ends.
    const size_t index = size_t(key);
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : "Unknown";
}

// The match is exact and case-sensitive: "A" gives index 1, Key::A, while "a" gives Unknown.
Key KeyFromName(std::string_view name) {
    // "Unknown" is not a key anyone can press, so it never matches.
    for (size_t i = 1; i < KEY_NAMES.size(); ++i) {
        if (name == KEY_NAMES[i]) {
            return Key(i);
        }
    }
    return Key::Unknown;
}

}  // namespace ink
