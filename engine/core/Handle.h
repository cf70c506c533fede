#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Object.h"

namespace ink {

// A safe reference to an entity or component. It reads as missing once the target is
// destroyed, so `if (!_target)` is the test for "gone". Components keep these, never raw
// pointers, across frames.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Object::Resolve(_id) != nullptr; }

    ObjectId Id() const { return _id; }

    // Two handles are equal when they name the same object (or both name nothing that ever
    // lived); a handle to a destroyed object still equals another handle to it.
    bool operator==(const Handle& other) const { return _id == other._id; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    ObjectId _id;
};

}  // namespace ink

template <class T>
struct std::hash<ink::Handle<T>> {
    size_t operator()(const ink::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(h.Id().index) << 32) | h.Id().serial);
    }
};
