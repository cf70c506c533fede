#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace ink::test {

// A table row's text as a test name: letters and digits only, words joined by '_'. Quotes and
// brackets in test names or printed parameters break CTest's test discovery.
inline std::string Identifier(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = !out.empty();
            continue;
        }
        if (gap) {
            out += '_';
            gap = false;
        }
        out += c;
    }
    return out;
}

// A number in a test name: 1.9 reads "1_9", -2 "minus2".
inline std::string NumberName(double value) {
    std::ostringstream text;
    text << (value < 0 ? -value : value);
    return (value < 0 ? "minus" : "") + Identifier(text.str());
}

}  // namespace ink::test
