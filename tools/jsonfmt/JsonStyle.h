#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ink::tools {

// The one style of the content's JSON: a value is written on one line when it fits in
// `WIDTH` columns where it stands (objects as `{ "key": value }`, arrays as `[a, b]`), else one
// member per line indented by two spaces; a list of numbers or of number tuples (points,
// triangles, keyframes) is filled, as many to a line as fit. Keys keep their order; numbers are
// written as short as they read back exactly. An entity of a scene fits on a line, so a level
// reads as a table.
class JsonStyle {
public:
    static constexpr int WIDTH = 120;

    // The styled text of `value`, ending in a newline.
    static std::string Format(const nlohmann::ordered_json& value);
    // Parses `text` and returns it styled; false, with `error`, when it is not JSON.
    static bool Restyle(const std::string& text, std::string& styled, std::string& error);
};

}  // namespace ink::tools
