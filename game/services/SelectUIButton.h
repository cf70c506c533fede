#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Button;
class TypeRegistry;
}  // namespace ink

// Gives a screen's main button the focus when it appears, so keys and pads start there.
class SelectUIButton : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Button> _button;
};
