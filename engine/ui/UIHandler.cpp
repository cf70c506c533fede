/*
 * Connects widgets to component methods that content names as text. Reading checks the component
 * type, the method and a given argument against the TypeRegistry, but keeps the names; Invoke()
 * looks up the component and the method again on each call. An argument fixed in the content wins
 * over the value the widget passes, and either one goes through Convert() to fit the method. A
 * failed read leaves the caller's list as it was and puts the reason in `err`.
 */
#include "engine/ui/UIHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

namespace {

// The value in the form the method takes; a mismatch reads as the method's default.
MethodArg Convert(const MethodArg& value, ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return {};
        case ArgKind::Int:
            // The conversion drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
            if (const float* f = std::get_if<float>(&value)) {
                return int(*f);
            }
            return std::holds_alternative<int>(value) ? value : MethodArg{};
        case ArgKind::Float:
            if (const int* i = std::get_if<int>(&value)) {
                return float(*i);
            }
            return std::holds_alternative<float>(value) ? value : MethodArg{};
        case ArgKind::Text:
            return std::holds_alternative<std::string>(value) ? value : MethodArg{};
    }
    return {};
}

// Words for the "takes ..." part of the argument error in ReadOne().
const char* KindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "a whole number or true/false";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Text:
            return "a text";
    }
    return "";
}

// Reads one handler, either a bare "Component.Method" string or an object with `handler` and,
// optionally, `target` and `argument`. On failure `out` may be partly filled, so the caller must
// drop it.
bool ReadOne(const nlohmann::json& j, const FieldContext& ctx, UIHandler& out, std::string& err) {
    // Points at the JSON holding the method's name: the value itself in the short form, its
    // `handler` member in the object form.
    const nlohmann::json* handler = &j;
    if (j.is_object()) {
        // Unknown keys are errors, so a misspelt `argument` is reported instead of being ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "target" && it.key() != "handler" && it.key() != "argument") {
                err = it.key() + ": unknown field (expected target, handler, argument)";
                return false;
            }
        }
        if (!j.contains("handler")) {
            err = "a handler needs \"handler\": \"Component.Method\"";
            return false;
        }
        handler = &j["handler"];
        if (j.contains("target")) {
            Entity* entity = nullptr;
            std::string typeName;
            if (!ReadReference(j["target"], ctx, entity, typeName, err)) {
                err = "target: " + err;
                return false;
            }
            // From here on Invoke() uses this entity rather than the widget's own.
            out.onSelf = false;
            out.target = entity;
        }
    }
    if (!handler->is_string()) {
        err = "expected \"Component.Method\", found " + JsonKindName(*handler);
        return false;
    }
    const std::string& text = handler->get_ref<const std::string&>();
    const size_t dot = text.find('.');
    // Both sides of the first dot need text: ".Open" and "Menu." are refused, while
    // "Menu.Open.Now" splits into "Menu" and "Open.Now".
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        err = "expected \"Component.Method\", found \"" + text + "\"";
        return false;
    }
    out.type = text.substr(0, dot);
    out.method = text.substr(dot + 1);
    // Looking the names up now reports a wrong one as the content is read, not at the first press.
    const TypeInfo* type = ctx.Registry().Find(out.type);
    if (!type) {
        err = "the handler names an unknown component type \"" + out.type + "\"";
        return false;
    }
    const MethodInfo* method = type->FindMethod(out.method);
    if (!method) {
        err = "the component type " + out.type + " has no method \"" + out.method + "\"";
        return false;
    }
    if (j.is_object() && j.contains("argument")) {
        const nlohmann::json& a = j["argument"];
        bool ok = false;
        // The argument must suit the method's kind as written: true is stored as 1 for an Int and
        // 3 is accepted for a Float, but 2.0 is refused for an Int because JSON holds it as a
        // floating-point number. A method that takes nothing matches no branch, so giving it an
        // argument is an error.
        if (method->arg == ArgKind::Int && (a.is_number_integer() || a.is_boolean())) {
            out.argument = a.is_boolean() ? int(a.get<bool>()) : a.get<int>();
            ok = true;
        } else if (method->arg == ArgKind::Float && a.is_number()) {
            out.argument = a.get<float>();
            ok = true;
        } else if (method->arg == ArgKind::Text && a.is_string()) {
            out.argument = a.get<std::string>();
            ok = true;
        }
        if (!ok) {
            err = "argument: " + out.type + "." + out.method + " takes " + KindName(method->arg) +
                  ", found " + JsonKindName(a);
            return false;
        }
    }
    return true;
}

}  // namespace

// Calls the handlers in the order of the list. One whose target, component or method can't be
// found is logged and skipped, and the rest still run.
void UIHandlerList::Invoke(const Component& widget, const MethodArg& value) const {
    // A handler may destroy or deactivate the widget; the list is copied first.
    const std::vector<UIHandler> calls = handlers;
    const TypeRegistry& registry = widget.GetWorld().Types();
    const std::string from = widget.GetEntity().Name();
    for (const UIHandler& h : calls) {
        // The target is looked up just before its own call, not for the whole list in advance, as
        // an earlier handler may have removed it.
        Entity* entity = h.onSelf ? &widget.GetEntity() : h.target.Get();
        if (!entity) {
            Log::Warning("The widget ", from, " calls ", h.type, ".", h.method,
                         " but its target is gone");
            continue;
        }
        // Reading checked that the type exists, not that the target has such a component, so a
        // missing one comes to light only here.
        Component* component = FindComponentByTypeName(*entity, h.type, registry);
        const TypeInfo* type = registry.Find(h.type);
        const MethodInfo* method = type ? type->FindMethod(h.method) : nullptr;
        if (!component || !method) {
            Log::Error("The widget ", from, " calls ", h.type, ".", h.method, " but ",
                       entity->Name(), " has no such component");
            continue;
        }
        // std::monostate means the content gave no argument. A toggle switched on passes 1, but
        // with a fixed argument of 5 the method gets 5 whether it goes on or off.
        const bool fixed = !std::holds_alternative<std::monostate>(h.argument);
        method->call(*component, Convert(fixed ? h.argument : value, method->arg));
    }
}

bool FieldCodec<UIHandlerList>::Read(const nlohmann::json& j, const FieldContext& ctx,
                                     UIHandlerList& out, std::string& err) {
    // Filled apart from `out`, which is replaced only when every handler has been read.
    UIHandlerList list;
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            UIHandler h;
            if (!ReadOne(j[i], ctx, h, err)) {
                // The index counts from 0, so an error in the second handler starts with "[1]: ".
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
            list.handlers.push_back(std::move(h));
        }
    } else if (!j.is_null()) {
        // A single handler may stand without an array; null gets past both branches and gives an
        // empty list.
        UIHandler h;
        if (!ReadOne(j, ctx, h, err)) {
            return false;
        }
        list.handlers.push_back(std::move(h));
    }
    out = std::move(list);
    return true;
}

}  // namespace ink
