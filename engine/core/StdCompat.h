#pragma once

#include <charconv>
#include <type_traits>

namespace ink {

// Pieces of C++20 that the web build's standard library (libc++ 13) lacks, in one form both
// builds use, so that the desktop's tests cover what the browser runs.

// std::bit_cast: the bits of `from` read as a `To` of the same size.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// std::from_chars into a double, in the same form: a decimal number in the C locale with an
// optional minus (no leading blanks, no plus, no hexadecimal), "inf" and "nan" too; `ptr` is
// where the number stops, `ec` is invalid_argument when nothing is a number and
// result_out_of_range when it does not fit a double.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// Whole numbers are in every standard library the game builds with.
template <class T>
requires std::is_integral_v<T> std::from_chars_result FromChars(const char* first, const char* last,
                                                                T& value) {
    return std::from_chars(first, last, value);
}

}  // namespace ink
