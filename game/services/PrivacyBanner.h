#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Text;
class TypeRegistry;
}  // namespace ink

// The match HUD's privacy banner: says, in a line, what the player's consent lets run now.
class PrivacyBanner : public ink::Component {
public:
    static const char* Line();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;

private:
    ink::Handle<ink::Text> _text;
};
