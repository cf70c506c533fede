#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// A registered by-name method that a widget calls when it is used: "Type.Method" on a
// component of the target entity (the widget's own entity unless a target is given), with an
// optional fixed argument. Without one, a method that takes a value gets the widget's (a
// toggle's state, a slider's value, a field's text).
struct UIHandler {
    bool onSelf = true;
    Handle<Entity> target;
    std::string type;
    std::string method;
    MethodArg argument;
};

// The handlers bound to one widget event, called in order. Content writes one handler as
// "Type.Method" or {"target": "@path", "handler": "Type.Method", "argument": 3}, or a list of
// those. The type and method are checked against the registry when the content loads.
class UIHandlerList {
public:
    std::vector<UIHandler> handlers;

    bool Empty() const { return handlers.empty(); }
    // Calls each handler; a target that is gone or lacks the component is logged and skipped.
    void Invoke(const Component& widget, const MethodArg& value = {}) const;
};

template <>
struct FieldCodec<UIHandlerList> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, UIHandlerList& out,
                     std::string& err);
};

}  // namespace ink
