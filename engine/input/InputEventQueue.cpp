/*
 * Stores InputEvents calls as plain InputEvent values and plays them back later on another
 * receiver. The queue's overrides build an event through the static factories and push it;
 * DeliverTo then has each event make the call it was built from, in the order of arrival. An event
 * fills in what its type needs and leaves the other fields at their defaults, so check the type
 * before reading a field.
 */
#include "engine/input/InputEventQueue.h"

namespace ink {

InputEvent InputEvent::OfKey(Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

// The event owns its copy of the name, so the caller's string may be gone by the time of delivery.
InputEvent InputEvent::Named(Type type, std::string name, float value) {
    InputEvent e;
    e.type = type;
    e.name = std::move(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::OfFinger(Type type, int finger, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = position;
    return e;
}

InputEvent InputEvent::Pointer(glm::vec2 position) {
    InputEvent e;
    e.type = Type::PointerMove;
    e.position = position;
    return e;
}

// There is no default case: a new Type needs its own case here, or its events would be dropped
// silently on delivery.
void InputEvent::DeliverTo(InputEvents& events) const {
    switch (type) {
        case Type::KeyDown:
            events.KeyDown(key);
            break;
        case Type::KeyUp:
            events.KeyUp(key);
            break;
        case Type::ButtonDown:
            events.ButtonDown(name);
            break;
        case Type::ButtonDownAlso:
            events.ButtonDownAlso(name);
            break;
        case Type::ButtonUp:
            events.ButtonUp(name);
            break;
        case Type::SetAxis:
            events.SetAxis(name, value);
            break;
        case Type::TouchBegin:
            events.TouchBegin(finger, position);
            break;
        case Type::TouchMove:
            events.TouchMove(finger, position);
            break;
        case Type::TouchEnd:
            events.TouchEnd(finger);
            break;
        case Type::PointerMove:
            events.PointerMove(position);
            break;
    }
}

void InputEventQueue::KeyDown(Key key) {
    Push(InputEvent::OfKey(InputEvent::Type::KeyDown, key));
}

void InputEventQueue::KeyUp(Key key) {
    Push(InputEvent::OfKey(InputEvent::Type::KeyUp, key));
}

void InputEventQueue::ButtonDown(const std::string& button) {
    Push(InputEvent::Named(InputEvent::Type::ButtonDown, button));
}

void InputEventQueue::ButtonDownAlso(const std::string& button) {
    Push(InputEvent::Named(InputEvent::Type::ButtonDownAlso, button));
}

void InputEventQueue::ButtonUp(const std::string& button) {
    Push(InputEvent::Named(InputEvent::Type::ButtonUp, button));
}

void InputEventQueue::SetAxis(const std::string& axis, float value) {
    Push(InputEvent::Named(InputEvent::Type::SetAxis, axis, value));
}

// The position stays normalised in the queue; InputSystem scales it to pixels on delivery, with
// the screen size it has then.
void InputEventQueue::TouchBegin(int finger, glm::vec2 normalized) {
    Push(InputEvent::OfFinger(InputEvent::Type::TouchBegin, finger, normalized));
}

void InputEventQueue::TouchMove(int finger, glm::vec2 normalized) {
    Push(InputEvent::OfFinger(InputEvent::Type::TouchMove, finger, normalized));
}

void InputEventQueue::TouchEnd(int finger) {
    Push(InputEvent::OfFinger(InputEvent::Type::TouchEnd, finger));
}

void InputEventQueue::PointerMove(glm::vec2 normalized) {
    Push(InputEvent::Pointer(normalized));
}

void InputEventQueue::DeliverTo(InputEvents& events) {
    // Swapped out first: a receiver that queues more (a relay) must not extend this delivery.
    std::vector<InputEvent> batch;
    batch.swap(_events);
    // With three events queued and a receiver that pushes one back, this loop runs three times and
    // the fourth event waits for the next call.
    for (const InputEvent& e : batch) {
        e.DeliverTo(events);
    }
}

}  // namespace ink
