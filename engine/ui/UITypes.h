#pragma once

namespace ink {

class TypeRegistry;

// The widget module's content types: Canvas, UIRect, CanvasGroup, Panel, Image, Text, Button,
// Toggle, Slider, InputField, ScrollView, TouchJoystick, JoystickMover and their enums.
void RegisterUITypes(TypeRegistry& registry);

}  // namespace ink
