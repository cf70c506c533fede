/*
 * Formats a fault as "file: path: message", leaving out an empty path.
 */
#include "engine/content/ContentError.h"

namespace ink {

std::string ContentError::Text() const {
    return file + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + message;
}

}  // namespace ink
