#include "game/ui/HudFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string FormatSeconds(float seconds) {
    // Rounding to tenths first keeps printf's banker-free rounding of binary fractions (7.95
    // is stored as 7.9499...) from flipping the last digit.
    const double tenths = std::round(double(seconds) * 10.0) / 10.0;
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", tenths == 0.0 ? 0.0 : tenths);
    return text;
}

std::string FormatClock(float seconds) {
    const long whole = std::lround(std::max(0.0f, seconds));
    char text[32];
    std::snprintf(text, sizeof(text), "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
