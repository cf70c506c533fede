#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistryFwd.h"

namespace ink {

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct FieldInfo {
    std::string name;
    // Reads a JSON value into the field. On failure returns false and fills `error` with what
    // was expected and what was found.
    std::function<bool(Component&, const nlohmann::json&, const FieldContext&, std::string& error)>
        read;
    // Present for float fields, which animators can drive by name.
    std::function<float(const Component&)> getFloat;
    std::function<void(Component&, float)> setFloat;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    // True for a component of this type or of a type derived from it.
    std::function<bool(const Component&)> isInstance;
    // The type's own fields and methods; those of its base are found through `base`.
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;
    // The registered base whose fields and methods this type takes over (see Inherit), looked
    // up in `registry` when a field or method is, so registration order does not matter.
    std::optional<std::type_index> base;
    std::string baseName;  // the base's C++ name, for the error when it was never registered
    const TypeRegistry* registry = nullptr;

    // Own first, then the base's, then its base's. A base that is not registered by then is
    // a programming error, logged naming both types.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;

private:
    const TypeInfo* Base() const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const int* Find(std::string_view valueName) const;
    std::string ValueList() const;
};

template <class T>
class TypeBuilder;

// Every component type the content can name: how to make it, its content fields and its
// by-name methods. Each module registers its types from one function called at start-up.
class TypeRegistry {
public:
    // The process-wide registry. Registering a type or enum again replaces the earlier record,
    // so start-up registration may run more than once (tests do).
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Add(std::string name);

    template <class E>
    void AddEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : values) {
            info.values.emplace_back(n, static_cast<int>(v));
        }
        _enums[std::type_index(typeid(E))] = std::move(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;

private:
    TypeInfo& Record(std::string name, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::unordered_map<std::type_index, EnumInfo> _enums;
};

// The C++ name of a type, for messages.
std::string TypeName(std::type_index type);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        static_assert(!std::is_pointer_v<M>, "content fields hold handles, never raw pointers");
        FieldInfo field;
        field.name = name;
        field.read = [member](Component& c, const nlohmann::json& j, const FieldContext& ctx,
                              std::string& error) {
            return FieldCodec<M>::Read(j, ctx, static_cast<T&>(c).*member, error);
        };
        if constexpr (std::is_same_v<M, float>) {
            field.getFloat = [member](const Component& c) {
                return static_cast<const T&>(c).*member;
            };
            field.setFloat = [member](Component& c, float v) { static_cast<T&>(c).*member = v; };
        }
        Replace(std::move(field));
        return *this;
    }

    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        return AddMethod(name, ArgKind::None, [method](Component& c, const MethodArg&) {
            (static_cast<T&>(c).*method)();
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(int)) {
        return AddMethod(name, ArgKind::Int, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(float)) {
        return AddMethod(name, ArgKind::Float, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::holds_alternative<float>(a) ? std::get<float>(a)
                                                                          : 0.0f);
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(bool)) {
        return AddMethod(name, ArgKind::Int, [method](Component& c, const MethodArg& a) {
            (static_cast<T&>(c).*method)(std::holds_alternative<int>(a) && std::get<int>(a) != 0);
        });
    }
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(const std::string&)) {
        return AddMethod(name, ArgKind::Text, [method](Component& c, const MethodArg& a) {
            static const std::string empty;
            (static_cast<T&>(c).*
             method)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
        });
    }

    // A static function of the type, called by name as its methods are; the component it is
    // called on only names the type.
    TypeBuilder& Method(std::string name, void (*function)(int)) {
        return AddMethod(name, ArgKind::Int, [function](Component&, const MethodArg& a) {
            function(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }

    // Takes over every field and method registered for a base class, in this registry, whether
    // the base is registered before or after; the type's own ones win over the base's.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        _info.base = std::type_index(typeid(Base));
        _info.baseName = TypeName(typeid(Base));
        return *this;
    }

private:
    TypeBuilder& AddMethod(std::string name, ArgKind kind,
                           std::function<void(Component&, const MethodArg&)> call) {
        _info.methods[name] = MethodInfo{name, kind, std::move(call)};
        return *this;
    }
    void Replace(FieldInfo field) {
        for (FieldInfo& f : _info.fields) {
            if (f.name == field.name) {
                f = std::move(field);
                return;
            }
        }
        _info.fields.push_back(std::move(field));
    }

    TypeInfo& _info;
};

template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = Record(std::move(name), std::type_index(typeid(T)));
    info.registry = this;
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::make_unique<T>(); };
    } else {
        info.create = nullptr;
    }
    return TypeBuilder<T>(info);
}

// ---- field codecs -------------------------------------------------------------------------

std::string JsonKindName(const nlohmann::json& j);
// `j` as a float: false, with why, for anything but a finite number a float holds.
bool JsonToFloat(const nlohmann::json& j, float& out, std::string& err);

template <>
struct FieldCodec<float> {
    static bool Read(const nlohmann::json& j, const FieldContext&, float& out, std::string& err);
};
template <>
struct FieldCodec<double> {
    static bool Read(const nlohmann::json& j, const FieldContext&, double& out, std::string& err);
};
template <>
struct FieldCodec<int> {
    static bool Read(const nlohmann::json& j, const FieldContext&, int& out, std::string& err);
};
template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, const FieldContext&, bool& out, std::string& err);
};
template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, const FieldContext&, std::string& out,
                     std::string& err);
};
template <>
struct FieldCodec<glm::vec2> {
    static bool Read(const nlohmann::json& j, const FieldContext&, glm::vec2& out,
                     std::string& err);
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(const nlohmann::json& j, const FieldContext&, glm::vec3& out,
                     std::string& err);
};
// Colours and other 4-vectors; three numbers are taken as an opaque colour (alpha 1).
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(const nlohmann::json& j, const FieldContext&, glm::vec4& out,
                     std::string& err);
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(const nlohmann::json& j, const FieldContext&, glm::quat& out,
                     std::string& err);
};

bool ReadEnumValue(const nlohmann::json& j, const FieldContext& ctx, std::type_index type, int& out,
                   std::string& err);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, E& out, std::string& err) {
        int value = 0;
        if (!ReadEnumValue(j, ctx, std::type_index(typeid(E)), value, err)) {
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
};

// "@path" names an entity, "@path:Type" a component on it; null clears the reference.
bool ReadReference(const nlohmann::json& j, const FieldContext& ctx, Entity*& entity,
                   std::string& typeName, std::string& err);
Component* FindComponentByTypeName(const Entity& entity, std::string_view typeName,
                                   const TypeRegistry& registry);

template <>
struct FieldCodec<Handle<Entity>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, Handle<Entity>& out,
                     std::string& err);
};

template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, Handle<C>& out,
                     std::string& err) {
        Entity* entity = nullptr;
        std::string typeName;
        if (!ReadReference(j, ctx, entity, typeName, err)) {
            return false;
        }
        if (!entity) {
            out = nullptr;
            return true;
        }
        C* found = nullptr;
        if (typeName.empty()) {
            found = entity->GetComponent<C>();
        } else {
            found = dynamic_cast<C*>(FindComponentByTypeName(*entity, typeName, ctx.Registry()));
        }
        if (!found) {
            err = "the entity \"" + entity->Name() + "\" has no component " +
                  (typeName.empty() ? std::string("of the field's type") : typeName) +
                  " that fits this field";
            return false;
        }
        out = found;
        return true;
    }
};

// Reads a JSON array: `resize` is given its length, then `element` reads each value, the first
// fault naming its index. Keeps the element codecs below free of JSON's own header.
bool ReadArray(const nlohmann::json& j, const std::function<void(size_t)>& resize,
               const std::function<bool(const nlohmann::json&, size_t, std::string&)>& element,
               std::string& err);

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx, std::vector<T>& out,
                     std::string& err) {
        std::vector<T> values;
        if (!ReadArray(
                j, [&](size_t size) { values.reserve(size); },
                [&](const nlohmann::json& value, size_t, std::string& error) {
                    // Read into a plain value: std::vector<bool> hands out no references.
                    T item{};
                    if (!FieldCodec<T>::Read(value, ctx, item, error)) {
                        return false;
                    }
                    values.push_back(std::move(item));
                    return true;
                },
                err)) {
            return false;
        }
        out = std::move(values);
        return true;
    }
};

}  // namespace ink
