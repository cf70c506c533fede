#pragma once

#include <string>

// Times on the HUD read "#0.0": at least one digit before the point, exactly one after,
// rounded half away from zero (7.96 reads 8.0).
std::string FormatSeconds(float seconds);

// A level's time reads "m:ss", whole seconds rounded half up (83.5 reads 1:24); an hour and
// more keeps counting minutes.
std::string FormatClock(float seconds);
