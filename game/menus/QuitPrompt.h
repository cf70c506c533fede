#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// "Quit Inkfire?" on the main panel: the quit button or Esc asks, YES quits, NO or Esc again
// keeps playing. While one of `_modals` (settings, help) is open, Esc is theirs.
class QuitPrompt : public ink::Component {
public:
    void Ask();
    void Cancel();
    void Confirm();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    ink::Handle<ink::Entity> _panel;
    std::vector<ink::Handle<ink::Entity>> _modals;
};
