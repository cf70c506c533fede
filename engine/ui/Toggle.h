#pragma once

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIHandler.h"

namespace ink {

class TypeRegistry;

// An on/off switch. Pressing flips it; every change of state calls the content's
// `onValueChanged` handlers (given the new state when they take one) and the code listeners.
// Setting the state it already has changes nothing and calls nobody. Content fields: `isOn`,
// `interactable`, `navigable`, `onValueChanged`, `offColor`, `onColor`, `knobColor`.
class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Changes the state without calling anyone (a screen showing stored settings).
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    Event<bool>& OnValueChanged() { return _changed; }

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

protected:
    void OnPress() override { SetIsOn(!_isOn); }

private:
    bool _isOn = false;
    UIHandlerList _onValueChanged;
    Event<bool> _changed;
    glm::vec4 _offColor{0.30f, 0.31f, 0.35f, 1.0f};
    glm::vec4 _onColor{0.20f, 0.75f, 0.35f, 1.0f};
    glm::vec4 _knobColor{1.0f};
};

}  // namespace ink
