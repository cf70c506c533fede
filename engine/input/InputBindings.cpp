/*
 * Turns a JSON description of named buttons and axes into binding lists, and answers lookups and
 * edits on them. LoadFile reads the text and hands the parsed document to Parse, which checks each
 * field through Reader and stores the result only once the whole document has passed. Index then
 * builds the tables from key and pad button to button names that ButtonsFor reads. The button list
 * is the source and the tables are derived from it, so a change to button bindings has to be
 * followed by Index. Axes have no such table and are read straight from their list.
 */
#include "engine/input/InputBindings.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Resources.h"

namespace ink {
namespace {

// Indexed by the enum's value, so the order must match GamepadButton. The same strings serve for
// reading names and for giving them out.
constexpr std::array<const char*, size_t(GamepadButton::Count)> GAMEPAD_BUTTON_NAMES = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
    "LeftTrigger",
    "RightTrigger",
};
// A std::array with too few initializers fills its tail with null, so testing the last entry
// catches a button added to the enum without a name. Too many names fail to compile by themselves.
static_assert(GAMEPAD_BUTTON_NAMES.back() != nullptr, "every gamepad button needs a name");

// Also indexed by enum value, with the absent stick at 0.
constexpr std::array<const char*, 5> STICK_NAMES = {"None", "LeftX", "LeftY", "RightX", "RightY"};

// ButtonsFor returns references, so its empty answer needs an object that outlives the call.
const std::vector<std::string> NO_BUTTONS;

// Walks one JSON document, keeping the path of the field being read for the error message.
class Reader {
public:
    // Both the source name and the error string belong to the caller and must outlive the reader.
    Reader(std::string_view source, std::string& error) : _source(source), _error(error) {}

    // The constant false lets a caller report and leave in one statement, as in "return
    // Fail(...)".
    bool Fail(const std::string& path, const std::string& what) {
        _error = std::string(_source) + ": " + path + ": " + what;
        return false;
    }

    // Every member of `object` must be one of `allowed`.
    bool OnlyFields(const nlohmann::json& object, const std::string& path,
                    std::initializer_list<std::string_view> allowed) {
        // A misspelt field is an error rather than silently ignored, and the message lists the
        // names that would have been accepted.
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed) {
                known = known || it.key() == a;
            }
            if (!known) {
                std::string list;
                for (std::string_view a : allowed) {
                    list += (list.empty() ? "" : ", ") + std::string(a);
                }
                return Fail(Join(path, it.key()), "unknown field (expected " + list + ")");
            }
        }
        return true;
    }

    bool Keys(const nlohmann::json& object, const std::string& path, const char* field,
              std::vector<Key>& out) {
        return List(object, path, field, out,
                    [this](const std::string& p, const std::string& n, Key& key) {
                        // KeyFromName signals a bad name with Key::Unknown, so that value can't be
                        // bound from a file.
                        key = KeyFromName(n);
                        return key != Key::Unknown || Fail(p, "unknown key name '" + n + "'");
                    });
    }

    bool Pad(const nlohmann::json& object, const std::string& path, const char* field,
             std::vector<GamepadButton>& out) {
        return List(object, path, field, out,
                    [this](const std::string& p, const std::string& n, GamepadButton& b) {
                        return GamepadButtonFromName(n, b) ||
                               Fail(p, "unknown gamepad button '" + n + "'");
                    });
    }

    // A missing field succeeds and leaves `out` at the default the caller put there.
    bool Fraction(const nlohmann::json& object, const std::string& path, const char* field,
                  float& out) {
        auto it = object.find(field);
        if (it == object.end()) {
            return true;
        }
        // The range is tested as a double, before narrowing. A value just under 1, such as
        // 0.9999999999, passes here and becomes 1.0f, so callers that exclude an end of the range
        // test the float again.
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 1.0) {
            return Fail(Join(path, field), "expected a number from 0 to 1");
        }
        out = it->get<float>();
        return true;
    }

    static std::string Join(const std::string& path, std::string_view field) {
        return path.empty() ? std::string(field) : path + "." + std::string(field);
    }

private:
    // Shared walk for key and pad button lists; `convert` turns one name into a value and reports
    // its own error. Values are appended as they are read, so after a failure `out` may hold the
    // first part of the list.
    template <class T, class Convert>
    bool List(const nlohmann::json& object, const std::string& path, const char* field,
              std::vector<T>& out, Convert convert) {
        auto it = object.find(field);
        if (it == object.end()) {
            return true;
        }
        const std::string listPath = Join(path, field);
        if (!it->is_array()) {
            return Fail(listPath, "expected a list of names");
        }
        for (size_t i = 0; i < it->size(); ++i) {
            // The second key of a button Jump is reported as "buttons.Jump.keys[1]".
            const std::string itemPath = listPath + "[" + std::to_string(i) + "]";
            const nlohmann::json& item = (*it)[i];
            if (!item.is_string()) {
                return Fail(itemPath, "expected a name");
            }
            T value{};
            if (!convert(itemPath, item.get<std::string>(), value)) {
                return false;
            }
            out.push_back(value);
        }
        return true;
    }

    std::string_view _source;
    std::string& _error;
};

}  // namespace

const char* GamepadButtonName(GamepadButton button) {
    const size_t index = size_t(button);
    return index < GAMEPAD_BUTTON_NAMES.size() ? GAMEPAD_BUTTON_NAMES[index] : "Unknown";
}

// The match is exact, including case, and `out` is untouched when no name fits.
bool GamepadButtonFromName(std::string_view name, GamepadButton& out) {
    for (size_t i = 0; i < GAMEPAD_BUTTON_NAMES.size(); ++i) {
        if (name == GAMEPAD_BUTTON_NAMES[i]) {
            out = GamepadButton(i);
            return true;
        }
    }
    return false;
}

const char* GamepadStickName(GamepadStick stick) {
    const size_t index = size_t(stick);
    return index < STICK_NAMES.size() ? STICK_NAMES[index] : "None";
}

bool GamepadStickFromName(std::string_view name, GamepadStick& out) {
    // "None" is the absence of a stick, not a name the file may use.
    for (size_t i = 1; i < STICK_NAMES.size(); ++i) {
        if (name == STICK_NAMES[i]) {
            out = GamepadStick(i);
            return true;
        }
    }
    return false;
}

// The tables are refilled to full size with empty lists, so lookups on cleared bindings find no
// buttons instead of indexing past the end.
void InputBindings::Clear() {
    _buttons.clear();
    _axes.clear();
    _triggerThreshold = DEFAULT_TRIGGER_THRESHOLD;
    _byKey.assign(size_t(Key::Count), {});
    _byGamepad.assign(size_t(GamepadButton::Count), {});
}

// The old bindings are dropped first and the new ones gathered in locals. A failure at any point
// therefore leaves the bindings empty with `error` set, never half filled.
bool InputBindings::Parse(const nlohmann::json& json, std::string_view sourceName,
                          std::string& error) {
    Clear();
    Reader r(sourceName, error);
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    float threshold = DEFAULT_TRIGGER_THRESHOLD;

    if (!json.is_object()) {
        return r.Fail("(top level)", "expected an object with \"buttons\" and \"axes\"");
    }
    // The checks are chained with ||, so the first failure stops the rest and its message is the
    // one kept.
    if (!r.OnlyFields(json, "", {"triggerThreshold", "buttons", "axes"}) ||
        !r.Fraction(json, "", "triggerThreshold", threshold)) {
        return false;
    }
    // Fraction accepts 0, and a tiny positive number can also round to 0 as a float; both are
    // refused here.
    if (threshold <= 0.0f) {
        return r.Fail("triggerThreshold", "must be above 0, or a trigger at rest is pressed");
    }
    if (auto it = json.find("buttons"); it != json.end()) {
        if (!it->is_object()) {
            return r.Fail("buttons", "expected an object of button names");
        }
        // nlohmann::json keeps object members sorted by name, so the bindings come out in that
        // order and not in the order of the file.
        for (auto b = it->begin(); b != it->end(); ++b) {
            const std::string path = "buttons." + b.key();
            if (!b->is_object()) {
                return r.Fail(path, "expected an object with \"keys\" and \"gamepad\"");
            }
            ButtonBinding binding{b.key(), {}, {}};
            if (!r.OnlyFields(*b, path, {"keys", "gamepad"}) ||
                !r.Keys(*b, path, "keys", binding.keys) ||
                !r.Pad(*b, path, "gamepad", binding.gamepad)) {
                return false;
            }
            buttons.push_back(std::move(binding));
        }
    }
    if (auto it = json.find("axes"); it != json.end()) {
        if (!it->is_object()) {
            return r.Fail("axes", "expected an object of axis names");
        }
        for (auto a = it->begin(); a != it->end(); ++a) {
            const std::string path = "axes." + a.key();
            if (!a->is_object()) {
                return r.Fail(path, "expected an object");
            }
            // Fields left out of the file keep the defaults of AxisBinding.
            AxisBinding binding;
            binding.name = a.key();
            if (!r.OnlyFields(*a, path,
                              {"negativeKeys", "positiveKeys", "negativeGamepad", "positiveGamepad",
                               "stick", "invert", "deadZone"}) ||
                !r.Keys(*a, path, "negativeKeys", binding.negativeKeys) ||
                !r.Keys(*a, path, "positiveKeys", binding.positiveKeys) ||
                !r.Pad(*a, path, "negativeGamepad", binding.negativeGamepad) ||
                !r.Pad(*a, path, "positiveGamepad", binding.positiveGamepad) ||
                !r.Fraction(*a, path, "deadZone", binding.deadZone)) {
                return false;
            }
            // A dead zone of 1 would cover the whole travel, and the rescaling past it divides by
            // 1 minus this value.
            if (binding.deadZone >= 1.0f) {
                return r.Fail(path + ".deadZone", "must be below 1, or the stick never moves");
            }
            if (auto s = a->find("stick"); s != a->end()) {
                if (!s->is_string() ||
                    !GamepadStickFromName(s->get<std::string>(), binding.stick)) {
                    return r.Fail(path + ".stick", "expected LeftX, LeftY, RightX or RightY");
                }
            }
            if (auto inv = a->find("invert"); inv != a->end()) {
                if (!inv->is_boolean()) {
                    return r.Fail(path + ".invert", "expected true or false");
                }
                binding.invert = inv->get<bool>();
            }
            axes.push_back(std::move(binding));
        }
    }

    // Nothing below can reject the document, so the members are replaced together and the tables
    // built from the new lists.
    _buttons = std::move(buttons);
    _axes = std::move(axes);
    _triggerThreshold = threshold;
    Index();
    return true;
}

// Rebuilds both tables from empty, since appending to old ones would keep names that are no longer
// bound. Keys and buttons index the tables directly and must lie below their Count. A key listed
// by Jump and Submit gets both names, in the order of _buttons.
void InputBindings::Index() {
    _byKey.assign(size_t(Key::Count), {});
    _byGamepad.assign(size_t(GamepadButton::Count), {});
    for (const ButtonBinding& b : _buttons) {
        for (Key k : b.keys) {
            _byKey[size_t(k)].push_back(b.name);
        }
        for (GamepadButton g : b.gamepad) {
            _byGamepad[size_t(g)].push_back(b.name);
        }
    }
}

// An axis counts as two actions, one for each direction: Move gives "Move-" and "Move+". Action
// and SetAction take the same names.
std::vector<std::string> InputBindings::ActionNames() const {
    std::vector<std::string> names;
    for (const ButtonBinding& b : _buttons) {
        names.push_back(b.name);
    }
    for (const AxisBinding& a : _axes) {
        names.push_back(a.name + "-");
        names.push_back(a.name + "+");
    }
    return names;
}

// Buttons are searched first, so a button that is itself named "Move-" hides that side of an axis
// Move. The result is a copy; changing it needs SetAction.
std::optional<ActionBinding> InputBindings::Action(std::string_view action) const {
    for (const ButtonBinding& b : _buttons) {
        if (b.name == action) {
            return ActionBinding{b.keys, b.gamepad};
        }
    }
    for (const AxisBinding& a : _axes) {
        if (action == a.name + "-") {
            return ActionBinding{a.negativeKeys, a.negativeGamepad};
        }
        if (action == a.name + "+") {
            return ActionBinding{a.positiveKeys, a.positiveGamepad};
        }
    }
    return std::nullopt;
}

// Replaces both lists of the action, so an empty list in `binding` unbinds that device. References
// obtained from ButtonsFor don't survive a button change, because the tables are rebuilt.
bool InputBindings::SetAction(std::string_view action, const ActionBinding& binding) {
    for (ButtonBinding& b : _buttons) {
        if (b.name == action) {
            b.keys = binding.keys;
            b.gamepad = binding.gamepad;
            Index();
            return true;
        }
    }
    for (AxisBinding& a : _axes) {
        if (action == a.name + "-" || action == a.name + "+") {
            // The action matched a name ending in one of the two signs, so it isn't empty and its
            // last character tells the direction. No Index is needed, as the tables hold buttons
            // only.
            const bool positive = action.back() == '+';
            (positive ? a.positiveKeys : a.negativeKeys) = binding.keys;
            (positive ? a.positiveGamepad : a.negativeGamepad) = binding.gamepad;
            return true;
        }
    }
    return false;
}

bool InputBindings::LoadFile(const std::filesystem::path& path, std::string& error) {
    // Cleared before the file is opened, so a missing or malformed file leaves no earlier bindings
    // behind.
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": the input bindings file is missing or cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json json;
    try {
        // The last two arguments make the parser throw on errors and skip comments in the file.
        json = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers no double holds (1e999).
        error = path.string() + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return Parse(json, path.string(), error);
}

// Axes driven by keys or pad buttons alone keep their value, which has no effect without a stick.
// The new value must stay below 1, as Parse demands of the file.
void InputBindings::SetStickDeadZone(float deadZone) {
    for (AxisBinding& axis : _axes) {
        if (axis.stick != GamepadStick::None) {
            axis.deadZone = deadZone;
        }
    }
}

bool InputBindings::LoadContent(std::string& error) {
    return LoadFile(Resources::Path(CONTENT_FILE), error);
}

InputNames InputBindings::Names() const {
    InputNames names;
    for (const ButtonBinding& button : _buttons) {
        names.buttons.insert(button.name);
    }
    for (const AxisBinding& axis : _axes) {
        names.axes.insert(axis.name);
    }
    return names;
}

// The pointer leads into _buttons, so it is good only until the bindings are cleared, parsed again
// or assigned.
const ButtonBinding* InputBindings::Button(std::string_view name) const {
    for (const ButtonBinding& b : _buttons) {
        if (b.name == name) {
            return &b;
        }
    }
    return nullptr;
}

const AxisBinding* InputBindings::Axis(std::string_view name) const {
    for (const AxisBinding& a : _axes) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// Keys, pad buttons and dead zone of the axis stay as they are. GamepadStick::None detaches the
// stick.
bool InputBindings::SetStick(std::string_view axis, GamepadStick stick, bool invert) {
    for (AxisBinding& a : _axes) {
        if (a.name == axis) {
            a.stick = stick;
            a.invert = invert;
            return true;
        }
    }
    return false;
}

// A key outside the table, such as Key::Count, gets the empty list. The reference lasts until the
// tables are next rebuilt or cleared.
const std::vector<std::string>& InputBindings::ButtonsFor(Key key) const {
    const size_t index = size_t(key);
    return index < _byKey.size() ? _byKey[index] : NO_BUTTONS;
}

const std::vector<std::string>& InputBindings::ButtonsFor(GamepadButton button) const {
    const size_t index = size_t(button);
    return index < _byGamepad.size() ? _byGamepad[index] : NO_BUTTONS;
}

}  // namespace ink
