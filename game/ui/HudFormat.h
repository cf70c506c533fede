#pragma once

#include <string>

// Times on the HUD read "#0.0": at least one digit before the point, exactly one after,
// rounded half away from zero (7.96 reads 8.0).
std::string FormatSeconds(float seconds);
