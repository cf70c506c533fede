/*
 * Turns the changes that sources report into state that game code queries during the frame.
 * BeginFrame works in a fixed order: it ages the last frame's edges and touches, releases what
 * removed sources held, then polls the sources, whose reports come back through the private
 * InputEvents methods and are charged to the source at _polling. Keys and buttons count their
 * holders, and edges are set when that count leaves or reaches zero. FixedStep notes that a step
 * has run, which decides how long held-over edges can be read.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"

namespace ink {
namespace {

// Newest last; the facade reads the back.
std::vector<InputSystem*>& LiveSystems() {
    static std::vector<InputSystem*> systems;
    return systems;
}

bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

InputSystem::InputSystem() {
    LiveSystems().push_back(this);
}

InputSystem::~InputSystem() {
    auto& live = LiveSystems();
    // Erased by value because systems may die in any order: with A, B and C alive, destroying B
    // leaves C current.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

InputSystem* InputSystem::Current() {
    auto& live = LiveSystems();
    return live.empty() ? nullptr : live.back();
}

void InputSystem::AddSource(InputSource* source) {
    assert(source);
    for (const SourceState& s : _sources) {
        if (s.source == source) {
            assert(!"input source added twice");
            return;
        }
    }
    SourceState state;
    state.source = source;
    _sources.push_back(std::move(state));
}

void InputSystem::RemoveSource(InputSource* source) {
    // Removing a source from inside its own Poll would pull the record out from under it.
    assert(_polling == SIZE_MAX);
    auto it = std::find_if(_sources.begin(), _sources.end(),
                           [source](const SourceState& s) { return s.source == source; });
    if (it == _sources.end()) {
        return;
    }
    // The caller may destroy the source right after this, so the pointer is dropped; the record of
    // what it held lives on for ReleaseRemoved.
    it->source = nullptr;
    _removed.push_back(std::move(*it));
    _sources.erase(it);
}

void InputSystem::ReleaseRemoved() {
    for (const SourceState& removed : _removed) {
        for (size_t k = 0; k < removed.keys.size(); ++k) {
            if (removed.keys[k]) {
                Release(_keys[k]);
            }
        }
        for (const std::string& button : removed.buttons) {
            if (auto b = _buttons.find(button); b != _buttons.end()) {
                Release(b->second);
            }
        }
        for (int finger : removed.fingers) {
            if (int index = FindLiveTouch(finger); index >= 0) {
                EndTouch(size_t(index), TouchPhase::Canceled);
            }
        }
    }
    _removed.clear();
}

// A fixed step in the last frame has had its chance at the edges, so the hold-over ends. A running
// frame without one adds its own edges, and a paused frame leaves earlier hold-overs as they are.
void InputSystem::NextFrame(ButtonState& state) const {
    if (_fixedStepRan) {
        state.heldOverDown = state.heldOverUp = false;
    } else if (_lastFrameRan) {
        // A press already taken is not held over, or a fixed step could act on it again.
        state.heldOverDown = state.heldOverDown || (state.down && !state.used);
        state.heldOverUp = state.heldOverUp || state.up;
    }
    state.down = state.up = state.used = false;
    // Ids restart each frame, so one left standing could match an unrelated press in Use.
    state.press = 0;
}

bool InputSystem::InFirstFixedStep() const {
    return _world && _world->Time().inFixedStep && !_fixedStepRan;
}

bool InputSystem::Down(const ButtonState& state) const {
    return (state.down && !state.used) || (state.heldOverDown && InFirstFixedStep());
}

bool InputSystem::Up(const ButtonState& state) const {
    return state.up || (state.heldOverUp && InFirstFixedStep());
}

void InputSystem::BeginFrame(World& world) {
    // This must come before the flags below are reset: NextFrame reads _fixedStepRan and
    // _lastFrameRan as the last frame left them.
    for (ButtonState& k : _keys) {
        NextFrame(k);
    }
    for (auto& [name, b] : _buttons) {
        NextFrame(b);
    }
    _presses = 0;  // a press's id lasts its frame
    _world = &world;
    _lastFrameRan = world.Time().deltaTime > 0.0f;
    _fixedStepRan = false;
    _frameAxes.clear();

    // Compacts both parallel arrays in place; kept never passes i, so no unread entry is
    // overwritten. From [A Ended, B Moved], A is dropped and B becomes entry 0 as Stationary.
    size_t kept = 0;
    _liveTouches.clear();
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (IsFinished(_touches[i].phase)) {
            continue;
        }
        Touch t = _touches[i];
        t.phase = _nextPhase[i];
        t.deltaPosition = glm::vec2(0.0f);
        _touches[kept] = t;
        _nextPhase[kept] = TouchPhase::Stationary;
        // A touch that turns Ended or Canceled here is listed for this frame but is not live, so
        // its finger id is free for a new touch.
        if (!IsFinished(t.phase)) {
            _liveTouches[t.fingerId] = kept;
        }
        ++kept;
    }
    _touches.resize(kept);
    _nextPhase.resize(kept);

    // Runs after the edges were cleared, or the up edges it sets would be lost, and before
    // polling, so a source that presses the same key now gives a fresh down.
    ReleaseRemoved();

    // Unscaled, so a script or the autopilot can still act while the game is paused.
    const double time = world.Time().unscaledTime - world.Time().unscaledDeltaTime;
    if (_recorder) {
        _recorder->BeginFrame(world.Time().unscaledDeltaTime, _screen);
    }
    // By index: a source may add another while it is polled; the newcomer is polled too.
    for (size_t i = 0; i < _sources.size(); ++i) {
        _polling = i;
        // Keeps a ButtonDownAlso from joining a press that the previous source reported.
        _lastPress = 0;
        if (!_recorder) {
            _sources[i].source->Poll(time, *this);
            continue;
        }
        _sources[i].source->Poll(time, _recorded);
        for (const InputEvent& e : _recorded.Events()) {
            _recorder->Record(i, time, e);
        }
        // Delivered while _polling is still i, so the holdings go to the right source. This also
        // empties the queue for the next one.
        _recorded.DeliverTo(*this);
    }
    _polling = SIZE_MAX;
}

void InputSystem::FixedStep(World&, float) {
    _fixedStepRan = true;
}

bool InputSystem::GetKey(Key key) const {
    return _keys[size_t(key)].holders > 0;
}
bool InputSystem::GetKeyDown(Key key) const {
    return Down(_keys[size_t(key)]);
}
bool InputSystem::GetKeyUp(Key key) const {
    return Up(_keys[size_t(key)]);
}

bool InputSystem::GetButton(std::string_view button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && it->second.holders > 0;
}

bool InputSystem::GetButtonDown(std::string_view button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && Down(it->second);
}

bool InputSystem::GetButtonUp(std::string_view button) const {
    auto it = _buttons.find(button);
    return it != _buttons.end() && Up(it->second);
}

bool InputSystem::Use(ButtonState& state) {
    if (!state.down || state.used) {
        return false;
    }
    state.used = true;
    // 0 means no press, and everything that did not go down this frame carries it; matching on it
    // would mark all of those used.
    if (state.press == 0) {
        return true;
    }
    for (ButtonState& k : _keys) {
        k.used = k.used || k.press == state.press;
    }
    for (auto& [name, b] : _buttons) {
        b.used = b.used || b.press == state.press;
    }
    return true;
}

bool InputSystem::UseKeyDown(Key key) {
    return key != Key::Unknown && key < Key::Count && Use(_keys[size_t(key)]);
}

bool InputSystem::UseButtonDown(std::string_view button) {
    auto it = _buttons.find(button);
    return it != _buttons.end() && Use(it->second);
}

float InputSystem::GetAxis(std::string_view axis) const {
    float sum = 0.0f;
    // A removed source still counts until the next BeginFrame, like its keys. Clamping waits for
    // the full sum: 0.8 + 0.7 - 1.0 gives 0.5, where clamping on the way would give 0.
    for (const auto* list : {&_sources, &_removed}) {
        for (const SourceState& s : *list) {
            if (auto it = s.axes.find(axis); it != s.axes.end()) {
                sum += it->second;
            }
        }
    }
    if (auto it = _frameAxes.find(axis); it != _frameAxes.end()) {
        sum += it->second;
    }
    return std::clamp(sum, -1.0f, 1.0f);
}

void InputSystem::AddAxisThisFrame(const std::string& axis, float value) {
    _frameAxes[axis] += value;
}

InputSystem::SourceState& InputSystem::Polling() {
    // Sources report only from inside their Poll.
    assert(_polling < _sources.size());
    return _sources[_polling];
}

void InputSystem::Press(ButtonState& state, uint32_t press) {
    // If the keyboard holds "Fire1" and the autopilot joins, holders goes from 1 to 2 with no new
    // edge, and the first press keeps its id.
    if (state.holders++ == 0) {
        state.down = true;
        state.press = press;
    }
}

void InputSystem::Release(ButtonState& state) {
    assert(state.holders > 0);
    if (--state.holders == 0) {
        state.up = true;
    }
}

void InputSystem::KeyDown(Key key) {
    if (key == Key::Unknown || key >= Key::Count) {
        return;
    }
    SourceState& s = Polling();
    // The source's own bit filters repeats, so one source adds at most one holder and Release
    // stays balanced.
    if (!s.keys[size_t(key)]) {
        s.keys[size_t(key)] = true;
        _lastPress = ++_presses;
        Press(_keys[size_t(key)], _lastPress);
    }
}

void InputSystem::KeyUp(Key key) {
    if (key == Key::Unknown || key >= Key::Count) {
        return;
    }
    SourceState& s = Polling();
    if (s.keys[size_t(key)]) {
        s.keys[size_t(key)] = false;
        Release(_keys[size_t(key)]);
    }
}

void InputSystem::ButtonDown(const std::string& button) {
    // With no id to share, ButtonDownAlso draws a new one, which makes this a separate physical
    // press.
    _lastPress = 0;
    ButtonDownAlso(button);
}

void InputSystem::ButtonDownAlso(const std::string& button) {
    SourceState& s = Polling();
    if (s.buttons.insert(button).second) {
        if (_lastPress == 0) {
            _lastPress = ++_presses;
        }
        // The entry is created on the first press; until then, queries for the name find nothing
        // and read false.
        Press(_buttons[button], _lastPress);
    }
}

void InputSystem::ButtonUp(const std::string& button) {
    SourceState& s = Polling();
    if (auto it = s.buttons.find(button); it != s.buttons.end()) {
        s.buttons.erase(it);
        Release(_buttons[button]);
    }
}

void InputSystem::SetAxis(const std::string& axis, float value) {
    Polling().axes[axis] = value;
}

glm::vec2 InputSystem::ToPixels(glm::vec2 normalized) const {
    return normalized * glm::vec2(_screen);
}

int InputSystem::FindLiveTouch(int finger) const {
    const auto found = _liveTouches.find(finger);
    return found == _liveTouches.end() ? -1 : int(found->second);
}

void InputSystem::EndTouch(size_t index, TouchPhase phase) {
    // No longer live from here on, so later moves of this finger in the frame are ignored.
    _liveTouches.erase(_touches[index].fingerId);
    // A touch that began this frame must still be seen as Began once.
    if (_touches[index].phase == TouchPhase::Began) {
        _nextPhase[index] = phase;
    } else {
        _touches[index].phase = phase;
    }
}

void InputSystem::TouchBegin(int finger, glm::vec2 normalized) {
    SourceState& s = Polling();
    if (int index = FindLiveTouch(finger); index >= 0) {
        // The source lost an end (a window that missed the release): close the old touch so
        // the new one starts clean.
        EndTouch(size_t(index), TouchPhase::Canceled);
    }
    // As a screen does, more fingers than it tracks are not reported (nor their moves and
    // ends); touches that ended this frame are still listed, so they count too, within reason.
    if (_liveTouches.size() >= MAX_TOUCHES || _touches.size() >= 2 * MAX_TOUCHES) {
        // The second limit bounds quick taps, which leave the live map but stay listed: of 25 taps
        // in one frame that starts with no touches, 20 are kept.
        return;
    }
    s.fingers.insert(finger);
    Touch t;
    t.fingerId = finger;
    t.phase = TouchPhase::Began;
    t.position = ToPixels(normalized);
    // The index is taken before the push, so it is that of the new entry.
    _liveTouches[finger] = _touches.size();
    _touches.push_back(t);
    _nextPhase.push_back(TouchPhase::Stationary);
}

void InputSystem::TouchMove(int finger, glm::vec2 normalized) {
    const int index = FindLiveTouch(finger);
    if (index < 0) {
        return;
    }
    Touch& t = _touches[size_t(index)];
    const glm::vec2 position = ToPixels(normalized);
    if (position == t.position) {
        return;
    }
    // A touch that began this frame just shifts its start and stays Began. Otherwise deltas add
    // up: moves from 100 to 110 to 125 in one frame give 25.
    if (t.phase != TouchPhase::Began) {
        t.deltaPosition += position - t.position;
        t.phase = TouchPhase::Moved;
    }
    t.position = position;
}

void InputSystem::TouchEnd(int finger) {
    SourceState& s = Polling();
    const int index = FindLiveTouch(finger);
    if (index < 0) {
        return;
    }
    s.fingers.erase(finger);
    EndTouch(size_t(index), TouchPhase::Ended);
}

void InputSystem::PointerMove(glm::vec2 normalized) {
    // The last report in a frame wins, and the position stays until another arrives.
    _pointer = ToPixels(normalized);
}

}  // namespace ink
