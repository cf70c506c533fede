#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Text;
class TypeRegistry;
}  // namespace ink

// A coin figure, written each time it is shown: the coins the match just paid ("+36", on the
// end panels) or the player's balance (on the main menu). Content fields: `_text`, `_earned`
// (true: this match's coins; false: the balance).
class CoinsText : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;

private:
    ink::Handle<ink::Text> _text;
    bool _earned = false;
};
