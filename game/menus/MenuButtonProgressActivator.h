#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// A menu button that appears once the player has earned enough stars at a location or reached
// a level, and wears a "new" tag on the first menu visit that shows it. Until then its
// `_locked` stand-in (a padlocked tile that says what opens the button) takes its place.
class MenuButtonProgressActivator : public ink::Component {
public:
    static constexpr std::string_view TAG_NEW = "TAG_NEW";

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    int32_t _indexOfSurvivalResultsToCheck = 0;
    int32_t _minSurvivalStars = 0;
    int32_t _minLevelToReach = 0;
    std::string _uniqueID;
    ink::Handle<ink::Entity> _tagNew;
    ink::Handle<ink::Entity> _locked;
};
