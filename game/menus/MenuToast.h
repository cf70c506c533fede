#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class Text;
class TypeRegistry;
}  // namespace ink

// A line of text shown for a moment over the menu (a locked tile's "how to open it"), then
// gone. A new line replaces the one on show and starts its time again. Content fields: `_shown`
// (what is shown and hidden), `_text`, `_seconds`.
class MenuToast : public ink::Component {
public:
    static constexpr float DEFAULT_SECONDS = 2.5f;

    void Show(const std::string& message);
    void Hide();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Entity> _shown;
    ink::Handle<ink::Text> _text;
    float _seconds = DEFAULT_SECONDS;
};
