#pragma once

#include <string_view>

namespace ink {

// Physical keys the game and its scripts can name. Names are the enumerator names
// ("Escape", "LeftShift", "Z", "G", "Space", "Return", "Left", ...).
// clang-format off
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Return, Space, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);  // Key::Unknown when no key has this name

}  // namespace ink
