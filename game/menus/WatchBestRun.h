#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// The "Watch best run" button of a survival place or a level, on the entity of the button it
// drives. Shown when the data folder keeps a best run of `_place` ("survival-0", "level-3")
// made with this content; one made with other content would not play to its end, so the button
// gives way to `_otherContent`, which says so. Pressing it plays the run, and the menu opens
// on this button again at its end.
class WatchBestRun : public ink::Component {
public:
    void Watch();
    const std::string& Place() const { return _place; }

    // The place whose run was watched last, once, for the menu to come back to its button.
    static std::string TakeReturning();
    // Raised as a watch begins, before the game gives way to the replay (the menu shows its
    // loading panel).
    inline static ink::Event<> OnWatch;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _place;
    ink::Handle<ink::Entity> _otherContent;

    inline static std::string _returning;
};
