/*
 * Passes one TypeRegistry to the static RegisterType of each widget type, so every type supplies
 * its own entries while this function fixes which types take part and in what order.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/JoystickMover.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UIRect.h"

namespace ink {

void RegisterUITypes(TypeRegistry& registry) {
    Canvas::RegisterType(registry);
    UIRect::RegisterType(registry);
    CanvasGroup::RegisterType(registry);
    Panel::RegisterType(registry);
    Image::RegisterType(registry);
    Text::RegisterType(registry);
    // The base first: the widgets below take over its fields and methods.
    Selectable::RegisterType(registry);
    // A new widget that derives from Selectable belongs below this point, and its own RegisterType
    // has to be called here to take part.
    Button::RegisterType(registry);
    Toggle::RegisterType(registry);
    Slider::RegisterType(registry);
    InputField::RegisterType(registry);
    ScrollView::RegisterType(registry);
    TouchJoystick::RegisterType(registry);
    JoystickMover::RegisterType(registry);
}

}  // namespace ink
