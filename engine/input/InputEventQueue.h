#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace ink {

// One recorded InputEvents call.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonDownAlso,
        ButtonUp,
        SetAxis,
        TouchBegin,
        TouchMove,
        TouchEnd,
        PointerMove
    };

    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    std::string name;  // button or axis
    float value = 0.0f;
    int finger = 0;
    glm::vec2 position{0.0f};  // normalised

    static InputEvent OfKey(Type type, Key key);
    static InputEvent Named(Type type, std::string name, float value = 0.0f);
    static InputEvent OfFinger(Type type, int finger, glm::vec2 position = glm::vec2(0.0f));
    static InputEvent Pointer(glm::vec2 position);

    void DeliverTo(InputEvents& events) const;
};

// Records InputEvents calls in order and hands them on later. Sources that learn about input
// outside Poll (device callbacks) queue it here and deliver it at the next Poll, so what they
// saw becomes state at one place in the frame. Also handy for tests and for the autopilot.
class InputEventQueue : public InputEvents {
public:
    void KeyDown(Key key) override;
    void KeyUp(Key key) override;
    void ButtonDown(const std::string& button) override;
    void ButtonDownAlso(const std::string& button) override;
    void ButtonUp(const std::string& button) override;
    void SetAxis(const std::string& axis, float value) override;
    void TouchBegin(int finger, glm::vec2 normalized) override;
    void TouchMove(int finger, glm::vec2 normalized) override;
    void TouchEnd(int finger) override;
    void PointerMove(glm::vec2 normalized) override;

    void Push(InputEvent event) { _events.push_back(std::move(event)); }
    // Delivers every queued event in order and empties the queue.
    void DeliverTo(InputEvents& events);
    const std::vector<InputEvent>& Events() const { return _events; }
    bool Empty() const { return _events.empty(); }
    void Clear() { _events.clear(); }

private:
    std::vector<InputEvent> _events;
};

}  // namespace ink
