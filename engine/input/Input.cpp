/*
 * Forwards each static query to the current InputSystem, looked up anew on every call, so no state
 * is kept here and a system that is replaced is picked up by the next query. Each method tests the
 * pointer before using it and falls back to a neutral answer.
 */
#include "engine/input/Input.h"

#include <cassert>

#include "engine/input/InputSystem.h"

namespace ink {

bool Input::GetKey(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKey(key);
}

bool Input::GetKeyDown(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKeyUp(key);
}

bool Input::GetButton(std::string_view button) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButton(button);
}

bool Input::GetButtonDown(std::string_view button) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButtonDown(button);
}

bool Input::GetButtonUp(std::string_view button) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButtonUp(button);
}

// Takes the system as non-const, unlike the plain queries, because using a press changes what
// later reads in the same frame return.
bool Input::UseKeyDown(Key key) {
    InputSystem* s = InputSystem::Current();
    return s && s->UseKeyDown(key);
}

bool Input::UseButtonDown(std::string_view button) {
    InputSystem* s = InputSystem::Current();
    return s && s->UseButtonDown(button);
}

float Input::GetAxis(std::string_view axis) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->GetAxis(axis) : 0.0f;
}

int Input::TouchCount() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::Current();
    // A missing system is handled like a bad index, so even index 0 asserts then. With NDEBUG
    // defined the assert vanishes and the caller gets a default Touch.
    if (!s || index < 0 || index >= s->TouchCount()) {
        assert(!"touch index out of range");
        return Touch{};
    }
    return s->Touches()[size_t(index)];
}

glm::vec2 Input::MousePosition() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->PointerPosition() : glm::vec2(0.0f);
}

int Input::ScreenWidth() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->ScreenSize().x : InputSystem::DEFAULT_SCREEN_WIDTH;
}

int Input::ScreenHeight() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->ScreenSize().y : InputSystem::DEFAULT_SCREEN_HEIGHT;
}

}  // namespace ink
