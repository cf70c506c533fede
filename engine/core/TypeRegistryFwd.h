#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace ink {

class Entity;
class TypeRegistry;

// What a header needs to declare the content field reader of its own type, or a by-name call's
// argument, without the registry: resource and widget headers are included nearly everywhere.

// The argument a by-name call carries: none, an integer, a float or a text.
using MethodArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, Text };

// What a field reader needs from the loader: the registry (for enum and type names) and the
// resolution of `@path` references against the file being loaded and the loaded scenes.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual const TypeRegistry& Registry() const = 0;
    // The entity a reference path names ("Child/Grandchild", "/Root/Child", "." for the root),
    // or null when nothing matches.
    virtual Entity* ResolveEntity(std::string_view path) const = 0;
};

// Reading one JSON value as a C++ field type: `static bool Read(const nlohmann::json&, const
// FieldContext&, T& out, std::string& error)`. The core types' readers are in TypeRegistry.h;
// a type of another module declares its own beside the type.
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace ink
