#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class InputBindings;
class Text;
class TypeRegistry;
}  // namespace ink

// Writes the controls into a text from the bindings the game really uses (the player's, over
// content/input.json), and again whenever the player rebinds, so the help never drifts.
// Content fields: `_text`, `_lineBreaks` (one line per device instead of one long line).
class ControlsHelp : public ink::Component {
public:
    // "Fire: Left Ctrl, Left Shift or Z" and the like for keyboard, pad and touch.
    static std::string Describe(const ink::InputBindings& bindings, const char* separator);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    ink::Handle<ink::Text> _text;
    bool _lineBreaks = false;
};
