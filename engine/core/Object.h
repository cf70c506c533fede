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

    // The live object with this id, or null once it has been destroyed. Inline: handles
    // resolve on every use, thousands of times a frame.
    static Object* Resolve(ObjectId id) {
        // A free slot holds serial 0, which no live object has, and so does an empty id.
        return id.index < _slots.size() && _slots[id.index].serial == id.serial
                   ? _slots[id.index].object
                   : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t serial = 0;
    };
    // Every object by its id's index (constant-initialised, so usable before any other static
    // is made), the free indices, and the next serial.
    inline static std::vector<Slot> _slots;
    inline static std::vector<uint32_t> _freeSlots;
    inline static uint32_t _nextSerial = 1;

    ObjectId _id;
};

}  // namespace ink
