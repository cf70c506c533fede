#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIHandler.h"

namespace ink {

class TypeRegistry;

// What an input field accepts.
enum class InputContent { Standard, IntegerNumber, DecimalNumber };

// A one-line text entry. Pressing it starts editing: typed text goes in, Backspace removes
// the last character, Return or "Submit" ends editing, as does a touch elsewhere. Every change
// of the text calls `onValueChanged` (given the text), the end of editing `onEndEdit`.
// Content fields: `text`, `placeholder`, `characterLimit` (0 = none), `contentType`,
// `fontSize`, `textColor`, `placeholderColor`, `backgroundColor`, `onValueChanged`,
// `onEndEdit`, `interactable`, `navigable`.
class InputField : public Selectable {
public:
    const std::string& GetText() const { return _text; }
    // Sets the text as given (no filtering) and calls the change handlers when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(std::string text) { _text = std::move(text); }
    bool IsEditing() const;
    Event<const std::string&>& OnValueChanged() { return _changed; }

    // What the keyboard typed while editing: kept when the content type and limit allow it.
    void Type(const std::string& typed);
    void Backspace();
    void EndEdit();

    void Draw(UIPainter& painter, const ScreenRect& rect, float opacity) override;
    static void RegisterType(TypeRegistry& registry);

protected:
    void OnPress() override;
    void OnDisable() override;

private:
    bool Accepts(char c, const std::string& before) const;
    void Changed();

    std::string _text;
    std::string _placeholder;
    int _characterLimit = 0;
    InputContent _contentType = InputContent::Standard;
    float _fontSize = 40.0f;
    glm::vec4 _textColor{0.05f, 0.05f, 0.07f, 1.0f};
    glm::vec4 _placeholderColor{0.45f, 0.45f, 0.5f, 1.0f};
    glm::vec4 _backgroundColor{0.95f, 0.95f, 0.97f, 1.0f};
    UIHandlerList _onValueChanged;
    UIHandlerList _onEndEdit;
    Event<const std::string&> _changed;
    double _editStart = 0.0;
};

}  // namespace ink
