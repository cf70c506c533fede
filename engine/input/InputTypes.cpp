/*
 * Builds the Key list from KeyName, so names come from one table, and passes it to the registry
 * along with a written-out TouchPhase list.
 */
#include "engine/input/InputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace ink {

void RegisterInputTypes(TypeRegistry& registry) {
    std::vector<std::pair<std::string, Key>> keys;
    // Starts at 1 to leave out Key::Unknown, the same entry that KeyFromName skips.
    for (size_t i = 1; i < size_t(Key::Count); ++i) {
        keys.emplace_back(KeyName(Key(i)), Key(i));
    }
    registry.AddEnum<Key>("Key", std::move(keys));
    registry.AddEnum<TouchPhase>("TouchPhase", {{"Began", TouchPhase::Began},
                                                {"Moved", TouchPhase::Moved},
                                                {"Stationary", TouchPhase::Stationary},
                                                {"Ended", TouchPhase::Ended},
                                                {"Canceled", TouchPhase::Canceled}});
}

}  // namespace ink
