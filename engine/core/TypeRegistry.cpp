/*
 * Looks up component types, fields, methods and enums by name, and reads JSON values into typed
 * fields. A record found in the registry leads to its fields, whose `read` functions call the
 * codecs here. Codecs share one contract: true with the value stored, or false with `err` saying
 * what was expected and what was found. Enum and reference readers use the registry of the
 * FieldContext they are given, which need not be the process-wide one.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ink {

using nlohmann::json;

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// Null means either that there is no base or that it is not registered; only the second is logged,
// again on each lookup that gets this far. A field or method found on the type itself never comes
// here.
const TypeInfo* TypeInfo::Base() const {
    if (!base) {
        return nullptr;
    }
    const TypeInfo* found = registry ? registry->Find(*base) : nullptr;
    if (!found) {
        Log::Error("The component type ", name, " inherits from ", baseName,
                   ", which is not registered: its fields and methods are missing.");
    }
    return found;
}

// The result points into a `fields` vector, so it must not be kept across another Field call on
// that type or a new registration of it.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == field) {
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        if (auto it = t->methods.find(method); it != t->methods.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// Returns a pointer so that a missing name can be told from a value of 0.
const int* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            return &v;
        }
    }
    return nullptr;
}

std::string EnumInfo::ValueList() const {
    std::string out;
    for (const auto& [n, v] : values) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// Gives an empty record for `name`, reusing the old object if there is one. TypeInfo pointers
// handed out earlier therefore stay valid after a second registration, but pointers to the fields
// and methods inside it do not.
TypeInfo& TypeRegistry::Record(std::string name, std::type_index type) {
    auto it = _byName.find(name);
    if (it == _byName.end()) {
        it = _byName.emplace(name, std::make_unique<TypeInfo>()).first;
    }
    TypeInfo& info = *it->second;
    // Without this reset, fields and methods dropped from a later registration would live on.
    info = TypeInfo{};
    info.name = std::move(name);
    info.type = type;
    // A type registered under two names is found by either name, while lookup by C++ type gives
    // the latest.
    _byType[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

// Elements before a faulty one have already been passed to `element` when this fails, so a caller
// that must leave its target untouched collects them elsewhere first, as the vector codec does.
bool ReadArray(const json& j, const std::function<void(size_t)>& resize,
               const std::function<bool(const json&, size_t, std::string&)>& element,
               std::string& err) {
    if (!j.is_array()) {
        err = "expected an array, found " + JsonKindName(j);
        return false;
    }
    resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!element(j[i], i, err)) {
            // Prefixes pile up from the inside out: for a list of vec2, [[1,2],[3,"x"]] reports
            // "[1]: [1]: expected a number, found a text "x"".
            err = "[" + std::to_string(i) + "]: " + err;
            return false;
        }
    }
    return true;
}

std::string JsonKindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text \"" + j.get<std::string>() + "\"";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

namespace {

// `out` must have room for maxCount floats. Entries past the array's length are left as they were,
// which the vec4 codec relies on, and a failure may leave the first ones written.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, std::string& err) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        err = "expected an array of " + std::to_string(minCount) +
              (minCount == maxCount ? "" : " or " + std::to_string(maxCount)) + " numbers, found " +
              JsonKindName(j) + (j.is_array() ? " of " + std::to_string(j.size()) : "");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        std::string why;
        if (!JsonToFloat(j[i], out[i], why)) {
            err = "[" + std::to_string(i) + "]: " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

bool JsonToFloat(const json& j, float& out, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number, found " + JsonKindName(j);
        return false;
    }
    // Converting a double beyond the float range is undefined, and no field means infinity.
    const double value = j.get<double>();
    // The range is checked while the value is still a double: 1e39 is finite there but above the
    // largest float, about 3.4e38.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        err = "the number " + j.dump() + " is out of range";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool FieldCodec<float>::Read(const json& j, const FieldContext&, float& out, std::string& err) {
    return JsonToFloat(j, out, err);
}

bool FieldCodec<double>::Read(const json& j, const FieldContext&, double& out, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number, found " + JsonKindName(j);
        return false;
    }
    out = j.get<double>();
    if (!std::isfinite(out)) {
        err = "the number " + j.dump() + " is out of range";
        return false;
    }
    return true;
}

bool FieldCodec<int>::Read(const json& j, const FieldContext&, int& out, std::string& err) {
    // True for signed and unsigned integers alike, but not for 3.0, which JSON parsing stores as a
    // floating-point number.
    if (!j.is_number_integer()) {
        err = "expected an integer, found " + JsonKindName(j);
        return false;
    }
    const auto v = j.get<int64_t>();
    // An unsigned number past INT64_MAX would wrap into range.
    if (v < INT32_MIN || v > INT32_MAX || (j.is_number_unsigned() && v < 0)) {
        err = "the integer " + std::to_string(v) + " is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool FieldCodec<bool>::Read(const json& j, const FieldContext&, bool& out, std::string& err) {
    // 0 and 1 are refused; only true and false will do.
    if (!j.is_boolean()) {
        err = "expected true or false, found " + JsonKindName(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const json& j, const FieldContext&, std::string& out,
                                   std::string& err) {
    if (!j.is_string()) {
        err = "expected a text, found " + JsonKindName(j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<glm::vec2>::Read(const json& j, const FieldContext&, glm::vec2& out,
                                 std::string& err) {
    float v[2];
    if (!ReadFloats(j, v, 2, 2, err)) {
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool FieldCodec<glm::vec3>::Read(const json& j, const FieldContext&, glm::vec3& out,
                                 std::string& err) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3, err)) {
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<glm::vec4>::Read(const json& j, const FieldContext&, glm::vec4& out,
                                 std::string& err) {
    // The last 1 survives when three numbers are given: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6,
    // 1).
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, err)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<glm::quat>::Read(const json& j, const FieldContext&, glm::quat& out,
                                 std::string& err) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3, err)) {
        return false;
    }
    // The numbers are pitch, yaw and roll, so [0, 90, 0] turns forward into right.
    out = Transform::EulerToQuat({v[0], v[1], v[2]});
    return true;
}

// Works on plain ints so that one function serves every enum; the FieldCodec template casts the
// result. Content must use the registered names, as numbers are refused.
bool ReadEnumValue(const json& j, const FieldContext& ctx, std::type_index type, int& out,
                   std::string& err) {
    const EnumInfo* info = ctx.Registry().FindEnum(type);
    if (!info) {
        err = "this field's enumeration was never registered";
        return false;
    }
    if (!j.is_string()) {
        err = "expected one of the " + info->name + " names (" + info->ValueList() + "), found " +
              JsonKindName(j);
        return false;
    }
    const std::string name = j.get<std::string>();
    const int* value = info->Find(name);
    if (!value) {
        err = "\"" + name + "\" is not a " + info->name + " name; expected one of " +
              info->ValueList();
        return false;
    }
    out = *value;
    return true;
}

// Success does not mean an entity was found: null in the content returns true with `entity` null,
// and callers have to allow for that. An empty `typeName` on success means the reference named no
// type.
bool ReadReference(const json& j, const FieldContext& ctx, Entity*& entity, std::string& typeName,
                   std::string& err) {
    entity = nullptr;
    typeName.clear();
    if (j.is_null()) {
        return true;
    }
    // rfind with position 0 tests only the start of the text, so this asks whether it begins with
    // '@'.
    if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0) {
        err = "expected a reference \"@path\" or \"@path:Type\", found " + JsonKindName(j);
        return false;
    }
    // A view into the string held by `j`, so `path` and `text` are good only as long as `j` is.
    std::string_view text = j.get_ref<const std::string&>();
    text.remove_prefix(1);
    std::string_view path = text;
    // The last colon splits off the type: "@Tank/Gun:Turret" gives the path "Tank/Gun" and the
    // type "Turret".
    const size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        path = text.substr(0, colon);
        typeName = std::string(text.substr(colon + 1));
        // Only checks that the type is registered. Whether the entity has such a component is for
        // the caller to find out.
        if (!ctx.Registry().Find(typeName)) {
            err = "the reference names an unknown component type \"" + typeName + "\"";
            return false;
        }
    }
    entity = ctx.ResolveEntity(path);
    if (!entity) {
        err = "the reference \"@" + std::string(path) + "\" names no entity";
        return false;
    }
    return true;
}

// Returns the first match in the entity's component order. A base type's name also finds a
// component of a derived type, as isInstance accepts both. Null stands for an unknown type as well
// as for no match.
Component* FindComponentByTypeName(const Entity& entity, std::string_view typeName,
                                   const TypeRegistry& registry) {
    const TypeInfo* wanted = registry.Find(typeName);
    if (!wanted) {
        return nullptr;
    }
    for (const auto& c : entity.Components()) {
        if (wanted->isInstance(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

bool FieldCodec<Handle<Entity>>::Read(const json& j, const FieldContext& ctx, Handle<Entity>& out,
                                      std::string& err) {
    Entity* entity = nullptr;
    std::string typeName;
    if (!ReadReference(j, ctx, entity, typeName, err)) {
        return false;
    }
    // A null reference clears the handle. A type in the reference has to be registered but plays
    // no further part, since the field holds the entity itself.
    out = entity;
    return true;
}

}  // namespace ink
