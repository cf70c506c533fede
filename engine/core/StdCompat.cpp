/*
 * Parses floating-point text in two steps: NumberLength finds how many characters form a number,
 * then Parse hands a copy of just those to strtof or strtod. Both FromChars overloads share this
 * path and leave value untouched on an error.
 */
#include "engine/core/StdCompat.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ink {

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// How much of [first, last) has the shape of a decimal number (or inf/nan), 0 when none does.
size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    // Setting bit 0x20 lower-cases ASCII letters, so "INF" matches too. "infinity" is tried before
    // "inf", which would otherwise stop after three characters.
    const auto word = [&](const char* w) {
        const char* q = p;
        for (; *w; ++w, ++q) {
            if (q == last || (*q | 0x20) != *w) {
                return false;
            }
        }
        p = q;
        return true;
    };
    if (word("infinity") || word("inf") || word("nan")) {
        return size_t(p - first);
    }
    const char* digits = p;
    while (p != last && Digit(*p)) {
        ++p;
    }
    // One digit on either side of the point is enough: "5." and ".5" count, "." and "-" do not.
    bool any = p != digits;
    if (p != last && *p == '.') {
        ++p;
        const char* fraction = p;
        while (p != last && Digit(*p)) {
            ++p;
        }
        any = any || p != fraction;
    }
    if (!any) {
        return 0;
    }
    // The exponent counts only with a digit in it: "12e+" gives length 2 and leaves "e+" unread.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '-' || *q == '+')) {
            ++q;
        }
        if (q != last && Digit(*q)) {
            while (q != last && Digit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    return size_t(p - first);
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const size_t length = NumberLength(first, last);
    if (length == 0) {
        return {first, std::errc::invalid_argument};
    }
    // strtod needs the number on its own; the game never changes the C locale, so its decimal
    // point is '.'.
    const std::string text(first, length);
    // strtod sets errno on a range error but never clears it, so an old value would be mistaken
    // for one.
    errno = 0;
    char* end = nullptr;
    const T parsed = std::is_same_v<T, float> ? T(std::strtof(text.c_str(), &end))
                                              : T(std::strtod(text.c_str(), &end));
    const char* stop = first + (end - text.c_str());
    // ERANGE may also come with a tiny but nonzero result, which is kept; "1e999" (infinite) and
    // "1e-999" (zero) are refused.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == T(0))) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

}  // namespace ink
