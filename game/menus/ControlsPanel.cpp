/*
 * Lets the player rebind actions: rows show the current bindings and hand slot presses to the
 * panel, which runs one request at a time. BeginCapture opens a request in `_pending`, Update
 * polls for the control pressed, and Take empties the slot, binds the control, or keeps it in
 * `_pending` as a clash until Swap or CancelClash answers. `_pending` is therefore the whole
 * state: unset is idle, set without a control is waiting for a press, set with one is a clash.
 * Changes go through PlayerBindings, and Refresh redraws the rows on its Changed event.
 */
#include "game/menus/ControlsPanel.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

// Slots are numbered through the row, keys first: with three key slots, 0 to 2 are keys and 3 is
// the first pad slot.
bool IsKeySlot(int slot) {
    return slot < int(PlayerBindings::KEY_SLOTS);
}

// Turns a row slot into an index in the key or pad list. `key` is the kind of control to store,
// which may differ from the slot's kind, hence the clamp: a pad button pressed for key slot 2 goes
// to min(2, 1) = 1, the last of two pad slots.
size_t SlotIndex(int slot, bool key) {
    const size_t index = IsKeySlot(slot) ? size_t(slot) : size_t(slot) - PlayerBindings::KEY_SLOTS;
    return std::min(index, (key ? PlayerBindings::KEY_SLOTS : PlayerBindings::PAD_SLOTS) - 1);
}

}  // namespace

void ControlsRow::SetCaption(const std::string& slot, const std::string& caption, bool shown) {
    if (ink::Entity* e = GetEntity().Find(slot)) {
        e->SetActive(shown);
        if (ink::Entity* text = e->Find("Caption")) {
            text->GetComponent<ink::Text>()->SetText(caption);
        }
    }
}

void ControlsRow::ShowStick(const PlayerBindings::StickInfo& stick) {
    // A stick's row changes PlayerBindings directly and never captures, so it drops any panel kept
    // from showing an action earlier.
    _panel = nullptr;
    _action = stick.axis;
    _stick = true;
    if (ink::Entity* label = GetEntity().Find("Label")) {
        label->GetComponent<ink::Text>()->SetText(stick.label);
    }
    const ink::AxisBinding* axis = PlayerBindings::Current().Axis(stick.axis);
    const bool left = axis && (axis->stick == ink::GamepadStick::LeftX ||
                               axis->stick == ink::GamepadStick::LeftY);
    // The key slots are hidden, not just blanked, because a row can be reused for an action; Show
    // turns them on again.
    for (size_t i = 0; i < PlayerBindings::KEY_SLOTS; ++i) {
        SetCaption("Key" + std::to_string(i), "", false);
    }
    SetCaption("Pad0", left ? "Left Stick" : "Right Stick", true);
    SetCaption("Pad1", PlayerBindings::Inverted(stick.axis) ? "Inverted" : "Not Inverted", true);
}

void ControlsRow::Show(ControlsPanel* panel, const PlayerBindings::ActionInfo& action) {
    _panel = panel;
    _action = action.action;
    _stick = false;
    if (ink::Entity* label = GetEntity().Find("Label")) {
        label->GetComponent<ink::Text>()->SetText(action.label);
    }
    // An action without a binding is treated as one with empty lists, so its slots all show a
    // dash.
    const ink::ActionBinding binding =
        PlayerBindings::Current().Action(action.action).value_or(ink::ActionBinding{});
    for (size_t i = 0; i < PlayerBindings::KEY_SLOTS + PlayerBindings::PAD_SLOTS; ++i) {
        const bool key = i < PlayerBindings::KEY_SLOTS;
        // Numbering restarts for the pad: with three key slots, i = 3 is "Pad0" and i = 4 is
        // "Pad1".
        const size_t n = key ? i : i - PlayerBindings::KEY_SLOTS;
        std::string caption = "—";
        if (key && n < binding.keys.size()) {
            caption = PlayerBindings::Readable(ink::KeyName(binding.keys[n]));
        } else if (!key && n < binding.gamepad.size()) {
            caption = PlayerBindings::Readable(ink::GamepadButtonName(binding.gamepad[n]));
        }
        SetCaption((key ? "Key" : "Pad") + std::to_string(n), caption, true);
    }
}

// On a stick's row the first pad slot swaps the sticks, the second flips the inversion and other
// slots do nothing. An action's row passes the row-wide slot number on unchanged, which is what
// BeginCapture expects.
void ControlsRow::Capture(int slot) {
    if (_stick) {
        if (slot == int(PlayerBindings::KEY_SLOTS)) {
            PlayerBindings::SwapSticks();
        } else if (slot == int(PlayerBindings::KEY_SLOTS) + 1) {
            PlayerBindings::SetInverted(_action, !PlayerBindings::Inverted(_action));
        }
    } else if (_panel) {
        _panel->BeginCapture(_action, slot);
    }
}

void ControlsRow::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ControlsRow>("ControlsRow").Method("Capture", &ControlsRow::Capture);
}

void ControlsPanel::Open() {
    GetEntity().SetActive(true);
}

void ControlsPanel::Close() {
    GetEntity().SetActive(false);
}

void ControlsPanel::OnEnable() {
    PlayerBindings::Changed.Subscribe(this, &ControlsPanel::Refresh);
    // Each opening starts idle, with RESTORE DEFAULTS showing and no question left from last time.
    _pending.reset();
    ShowClashButtons(false);
    Say("Pick a slot, then press the key or pad button for it.");
    Refresh();
}

void ControlsPanel::OnDisable() {
    PlayerBindings::Changed.Unsubscribe(this, &ControlsPanel::Refresh);
    // Only a request still waiting for a press has a capture to end; in a clash the control has
    // already been taken.
    if (_pending && !_pending->control) {
        ink::BoundControls::EndCapture();
    }
    _pending.reset();
}

void ControlsPanel::Refresh() {
    ink::Entity* rows = _rows.Get();
    if (!rows) {
        return;
    }
    const std::vector<PlayerBindings::ActionInfo> actions = PlayerBindings::Actions();
    const std::vector<PlayerBindings::StickInfo> sticks = PlayerBindings::Sticks();
    // The sticks' rows follow the last way of an axis, with the other moving rows.
    size_t sticksAt = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        const char last = actions[i].action.back();
        // An action name ending in + or - is one direction of an axis. If the last such action has
        // index 5, the stick rows start at 6; with none they start at 0.
        if (last == '+' || last == '-') {
            sticksAt = i + 1;
        }
    }
    // Rows are made only while some are missing and are reused afterwards, so a rebind just
    // redraws them. The offset comes from the list size before the row is added: the third row
    // sits at -84.
    while (_rowList.size() < actions.size() + sticks.size()) {
        ink::Entity* row = GetWorld().Instantiate(ROW_TEMPLATE, rows);
        ControlsRow* r = row ? row->GetComponent<ControlsRow>() : nullptr;
        if (!r) {
            return;  // logged by the loader
        }
        if (ink::UIRect* rect = row->GetComponent<ink::UIRect>()) {
            rect->SetOffset({0.0f, -ROW_HEIGHT * float(_rowList.size())});
        }
        _rowList.emplace_back(r);
    }
    for (size_t i = 0; i < _rowList.size(); ++i) {
        ControlsRow* row = _rowList[i].Get();
        if (!row) {
            continue;
        }
        if (i >= sticksAt && i < sticksAt + sticks.size()) {
            const PlayerBindings::StickInfo& stick = sticks[i - sticksAt];
            row->GetEntity().SetName("stick." + stick.axis);
            row->ShowStick(stick);
        } else {
            // Actions after the stick rows are shifted back by their number: with two sticks at
            // rows 6 and 7, row 8 shows action 6.
            const PlayerBindings::ActionInfo& action =
                actions[i < sticksAt ? i : i - sticks.size()];
            row->GetEntity().SetName(action.action);
            row->Show(this, action);
        }
    }
}

std::string ControlsPanel::LabelOf(const std::string& action) const {
    for (const PlayerBindings::ActionInfo& info : PlayerBindings::Actions()) {
        if (info.action == action) {
            return info.label;
        }
    }
    // An unknown action is named by its own identifier, so the status line still has something to
    // say.
    return action;
}

void ControlsPanel::Say(const std::string& text) {
    if (ink::Text* status = _status.Get()) {
        status->SetText(text);
    }
}

std::string ControlsPanel::Status() const {
    const ink::Text* status = _status.Get();
    return status ? status->GetText() : std::string();
}

// SWAP and CANCEL are shown only during a clash and RESTORE DEFAULTS only outside one. Entities
// the content did not set are skipped.
void ControlsPanel::ShowClashButtons(bool clash) {
    for (auto [entity, shown] : {std::pair{_swap.Get(), clash}, std::pair{_cancel.Get(), clash},
                                 std::pair{_defaults.Get(), !clash}}) {
        if (entity) {
            entity->SetActive(shown);
        }
    }
    // SWAP takes the focus so that the question can be answered from the keyboard or pad straight
    // away.
    if (clash && _swap) {
        if (ink::UISystem* ui = GetWorld().GetSystem<ink::UISystem>()) {
            ui->SetFocus(_swap->GetComponent<ink::Button>());
        }
    }
}

void ControlsPanel::BeginCapture(const std::string& action, int slot) {
    if (_pending && _pending->control) {
        return;  // a clash waits for SWAP or CANCEL
    }
    // A request still waiting for a press is simply replaced, so picking another slot moves the
    // capture there with a full five seconds.
    _pending = Pending{action, slot, std::nullopt, {}};
    _captureLeft = CAPTURE_SECONDS;
    // The tap that picked the slot may still count as just begun in the next Update; until this
    // flag is set there, touches do not cancel.
    _captureStarted = false;
    ink::BoundControls::BeginCapture();
    Say("Press a " + std::string(IsKeySlot(slot) ? "key" : "pad button") + " for " +
        LabelOf(action) + " · Backspace empties the slot · click to cancel");
}

// Needs `_pending` to be set, which Update checks. Binding and emptying end the request; a clash
// keeps it.
void ControlsPanel::Take(const PlayerBindings::Control& control) {
    Pending& p = *_pending;
    const std::string label = LabelOf(p.action);
    const size_t slot = SlotIndex(p.slot, control.isKey);
    if (control.isKey && control.key == ink::Key::Backspace) {
        // Backspace arrives as a key even for a pad slot, so the slot's own kind, not the
        // control's, picks the list to clear. This also means Backspace itself cannot be bound
        // here.
        PlayerBindings::Clear(p.action, SlotIndex(p.slot, IsKeySlot(p.slot)), IsKeySlot(p.slot));
        Say(label + ": slot emptied.");
        _pending.reset();
        return;
    }
    const std::string name = PlayerBindings::ControlName(control);
    if (const std::optional<std::string> other = PlayerBindings::Clash(p.action, control)) {
        // Storing the control is what marks the clash: Update stops polling and BeginCapture
        // refuses new requests until it is answered.
        p.control = control;
        p.clashWith = *other;
        Say(name + " is already " + LabelOf(*other) + "'s. SWAP them, or CANCEL?");
        ShowClashButtons(true);
        return;
    }
    PlayerBindings::Bind(p.action, slot, control, false);
    Say(label + ": " + name + ".");
    _pending.reset();
}

void ControlsPanel::Swap() {
    if (!_pending || !_pending->control) {
        return;
    }
    // Copied before the reset, because the binding and the message below still need its contents.
    const Pending p = *_pending;
    _pending.reset();
    PlayerBindings::Bind(p.action, SlotIndex(p.slot, p.control->isKey), *p.control, true);
    ShowClashButtons(false);
    Say(LabelOf(p.action) + " and " + LabelOf(p.clashWith) + " swapped.");
}

// Gives up either kind of request, a waiting capture or a clash; the timeout, a tap, Back and
// RestoreDefaults all come through here.
void ControlsPanel::CancelClash() {
    _pending.reset();
    ink::BoundControls::EndCapture();
    ShowClashButtons(false);
    Say("Nothing changed.");
}

void ControlsPanel::RestoreDefaults() {
    // Drops the open request first, so no control from it can be bound on top of the defaults. The
    // message below then replaces "Nothing changed."
    CancelClash();
    PlayerBindings::RestoreDefaults();
    Say("Back to the game's own controls.");
}

void ControlsPanel::Update() {
    if (!_pending || _pending->control) {
        return;
    }
    // Checked before the timeout and the touches, so a control that arrives in the last frame
    // still counts.
    if (std::optional<PlayerBindings::Control> control = ink::BoundControls::TakeCaptured()) {
        Take(*control);
        return;
    }
    // A click or a tap anywhere gives up, once the press that picked the slot is over.
    bool touching = false;
    for (int i = 0; i < ink::Input::TouchCount(); ++i) {
        touching = touching || ink::Input::GetTouch(i).phase == ink::TouchPhase::Began;
    }
    // Unscaled time keeps the countdown running at the same pace when game time is slowed or
    // stopped.
    _captureLeft -= ink::Time::UnscaledDeltaTime();
    if ((touching && _captureStarted) || _captureLeft <= 0.0f) {
        CancelClash();
        return;
    }
    // Set only at the end, so the first Update after BeginCapture ignores touches and later ones
    // obey them.
    _captureStarted = true;
}

void ControlsPanel::LateUpdate() {
    // Back closes the top window only: a clash's question, else the screen. A capture under
    // way hears nothing (Esc may be the key); the press it takes is used up for the frame.
    if (!ink::UISystem::BackPressed()) {
        return;
    }
    if (!_pending) {
        Close();
    } else if (_pending->control) {
        CancelClash();
    }
}

// These names are how content reaches the fields and button handlers. BeginCapture is not among
// them because rows call it through their panel pointer.
void ControlsPanel::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ControlsPanel>("ControlsPanel")
        .Field("_rows", &ControlsPanel::_rows)
        .Field("_status", &ControlsPanel::_status)
        .Field("_swap", &ControlsPanel::_swap)
        .Field("_cancel", &ControlsPanel::_cancel)
        .Field("_defaults", &ControlsPanel::_defaults)
        .Method("Open", &ControlsPanel::Open)
        .Method("Close", &ControlsPanel::Close)
        .Method("Swap", &ControlsPanel::Swap)
        .Method("CancelClash", &ControlsPanel::CancelClash)
        .Method("RestoreDefaults", &ControlsPanel::RestoreDefaults);
}
