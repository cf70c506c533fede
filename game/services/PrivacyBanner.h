#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class CanvasGroup;
class Text;
class TypeRegistry;
}  // namespace ink

// The match HUD's privacy banner: says, in a line, what the player's consent lets run now. It
// is a reminder, not part of the match: it shows for the first `_seconds` of real time the
// match HUD is up, fades over the last `_fadeSeconds` of them (when the banner has a group
// opacity) and then goes. The menu's Privacy button is where the choice lives.
class PrivacyBanner : public ink::Component {
public:
    static constexpr float DEFAULT_SECONDS = 5.0f;
    static constexpr float DEFAULT_FADE_SECONDS = 0.6f;

    static const char* Line();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;

private:
    ink::Handle<ink::Text> _text;
    float _seconds = DEFAULT_SECONDS;
    float _fadeSeconds = DEFAULT_FADE_SECONDS;
    float _shown = 0.0f;  // real seconds on the screen
};
