#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// Dresses a level's button in the menu from the stored progress: a locked level cannot be
// pressed and shows grey with its padlock, the level to play next shows green, the ones already
// won keep their own colour. The button's object carries the button and the image that is its
// face. A level won before shows its best time.
class LevelButton : public ink::Component {
public:
    static constexpr float LOCKED_GREY = 0.5f;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;

private:
    bool _dressed = false;
    int32_t _levelIndex = 0;
    // Shown over a locked level, optional.
    ink::Handle<ink::Entity> _lockedMark;
    // "BEST 1:24" once the level has been won, hidden before; optional.
    ink::Handle<ink::Text> _bestTime;
};
