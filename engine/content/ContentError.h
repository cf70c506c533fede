#pragma once

#include <string>

namespace ink {

// A fault in a content file: the file, the JSON path of the faulty value (a JSON pointer such as
// "/entities/0/components/1/_speed") and what is wrong with it.
struct ContentError {
    std::string file;
    std::string jsonPath;
    std::string message;
    std::string Text() const;
};

}  // namespace ink
