#pragma once

#include <cstdint>
#include <vector>

namespace ink {

// Identity of a live engine object: a slot index and the serial the slot had when the object
// was made. Serials never repeat in a process, so an id outlives its object safely.
struct ObjectId {
    uint32_t index = 0;
    uint32_t serial = 0;  // 0 = no object
    bool operator==(const ObjectId&) const = default;
};

// Base of entities and components: everything a handle can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // The live object with this id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId _id;
};

}  // namespace ink
