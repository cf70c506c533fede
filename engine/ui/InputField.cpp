/*
 * Edits one line of UTF-8 text and draws it with a placeholder and a caret. The UISystem holds
 * which field is being edited, so OnPress claims that place and EndEdit gives it up. Type and
 * Backspace build a new string and pass it to SetText, which stores it and notifies the handlers
 * through Changed. Neither checks that the field is being edited; that is left to the caller.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"

namespace ink {

namespace {

constexpr glm::vec4 EDITING_OUTLINE{0.15f, 0.45f, 0.95f, 1.0f};

// Characters of a UTF-8 text (continuation bytes are not counted).
int CharacterCount(const std::string& s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

bool InputField::IsEditing() const {
    const UISystem* ui = GetWorld().GetSystem<UISystem>();
    return ui && ui->Editing() == this;
}

void InputField::Changed() {
    _onValueChanged.Invoke(*this, _text);
    _changed.Raise(_text);
}

void InputField::SetText(const std::string& text) {
    // Equal text stops here, so a handler that sets the same text again does not cause endless
    // calls.
    if (text == _text) {
        return;
    }
    _text = text;
    Changed();
}

// Judges a single-byte character against the text before it: in the numeric types a minus sign
// passes in first place, and in DecimalNumber a point passes once.
bool InputField::Accepts(char c, const std::string& before) const {
    switch (_contentType) {
        case InputContent::Standard:
            return static_cast<unsigned char>(c) >= 0x20;
        case InputContent::IntegerNumber:
            return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && before.empty());
        case InputContent::DecimalNumber:
            return std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && before.empty()) ||
                   (c == '.' && before.find('.') == std::string::npos);
    }
    return false;
}

// Checks characters against the text built so far, not the stored one: typing 1.5.2 into an empty
// DecimalNumber field gives 1.52. Handlers hear of the whole input once, through the SetText at
// the end.
void InputField::Type(const std::string& typed) {
    std::string next = _text;
    for (size_t i = 0; i < typed.size();) {
        // One UTF-8 sequence at a time, so a limit never splits a character.
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        // The lead byte tells the length of the sequence; the largest bound is tested first, since
        // 0xF0 also passes the lower ones.
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        const std::string character = typed.substr(i, length);
        i += length;
        // With a limit of 3 and the text 12, typing 345 adds the 3 and drops the rest.
        if (_characterLimit > 0 && CharacterCount(next) >= _characterLimit) {
            break;
        }
        if (character.size() == 1 ? Accepts(character[0], next)
                                  : _contentType == InputContent::Standard) {
            next += character;
        }
    }
    SetText(next);
}

void InputField::Backspace() {
    if (_text.empty()) {
        return;
    }
    std::string next = _text;
    // Strips the trailing continuation bytes before the lead byte goes, so a two-byte é disappears
    // in one step instead of leaving half a character.
    while (!next.empty() && (next.back() & 0xC0) == 0x80) {
        next.pop_back();
    }
    if (!next.empty()) {
        next.pop_back();
    }
    SetText(next);
}

void InputField::OnPress() {
    if (UISystem* ui = GetWorld().GetSystem<UISystem>()) {
        if (ui->Editing() == this) {
            EndEdit();
        } else {
            ui->SetEditing(this);
            _editStart = GetWorld().Time().unscaledTime;
        }
    }
}

void InputField::EndEdit() {
    UISystem* ui = GetWorld().GetSystem<UISystem>();
    if (!ui || ui->Editing() != this) {
        return;
    }
    // Cleared before the handlers run, so they see the field as no longer editing and a nested
    // EndEdit returns at the guard above.
    ui->SetEditing(nullptr);
    _onEndEdit.Invoke(*this, _text);
}

// Without this the UISystem would keep pointing at a disabled field; the onEndEdit handlers run in
// this case too.
void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::Draw(UIPainter& painter, const ScreenRect& rect, float opacity) {
    const glm::vec4 fade(1, 1, 1, opacity);
    const float scale = UIRect::ScaleOf(GetEntity());
    const float rounding = std::min(12.0f * scale, 0.5f * rect.Size().y);
    painter.Rect(rect, _backgroundColor * fade, rounding);
    const bool editing = IsEditing();
    if (editing) {
        painter.RectOutline(rect, EDITING_OUTLINE * fade, rounding, 3.0f * scale);
    }
    const float pad = 16.0f * scale;
    const ScreenRect inner{rect.min + glm::vec2(pad, 0), rect.max - glm::vec2(pad, 0)};
    const float size = _fontSize * scale;
    const bool empty = _text.empty();
    // Cuts long text off at the padding; needs the matching PopClip below, or later drawing would
    // be clipped too.
    painter.PushClip(inner);
    painter.Text(empty ? _placeholder : _text, inner, size,
                 (empty ? _placeholderColor : _textColor) * fade, TextAnchor::MiddleLeft, false,
                 false);
    if (editing) {
        // The caret blinks once a second from the moment editing began.
        const double since = GetWorld().Time().unscaledTime - _editStart;
        // Shown for the first 0.6 of each second: visible 2.25 s after the start, hidden at 2.75
        // s. Unscaled time keeps it blinking while the game is paused.
        if (std::fmod(since, 1.0) < 0.6) {
            const float x =
                inner.min.x + (empty ? 0.0f : painter.MeasureText(_text, size, false).x);
            const float y = inner.Centre().y;
            painter.Rect({{x + 2.0f, y - 0.5f * size}, {x + 2.0f + 2.0f * scale, y + 0.5f * size}},
                         _textColor * fade);
        }
    }
    painter.PopClip();
}

void InputField::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<InputContent>("InputContent",
                                   {{"Standard", InputContent::Standard},
                                    {"IntegerNumber", InputContent::IntegerNumber},
                                    {"DecimalNumber", InputContent::DecimalNumber}});
    registry.Add<InputField>("InputField")
        .Inherit<Selectable>()
        .Field("text", &InputField::_text)
        .Field("placeholder", &InputField::_placeholder)
        .Field("characterLimit", &InputField::_characterLimit)
        .Field("contentType", &InputField::_contentType)
        .Field("fontSize", &InputField::_fontSize)
        .Field("textColor", &InputField::_textColor)
        .Field("placeholderColor", &InputField::_placeholderColor)
        .Field("backgroundColor", &InputField::_backgroundColor)
        .Field("onValueChanged", &InputField::_onValueChanged)
        .Field("onEndEdit", &InputField::_onEndEdit)
        .Method("SetText", &InputField::SetText);
}

}  // namespace ink
