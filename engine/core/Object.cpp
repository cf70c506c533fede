/*
 * Gives each Object a slot in one process-wide table and an id made of the slot's index and a
 * fresh serial. Destruction empties the slot for reuse, and Resolve returns an object only while
 * both serials match.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace ink {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t serial = 0;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<uint32_t> freeSlots;
    uint32_t nextSerial = 1;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    _id = ObjectId{index, t.nextSerial++};
    t.slots[index] = Slot{this, _id.serial};
}

Object::~Object() {
    ObjectTable& t = Table();
    assert(_id.index < t.slots.size() && t.slots[_id.index].object == this);
    t.slots[_id.index] = Slot{};
    t.freeSlots.push_back(_id.index);
}

Object* Object::Resolve(ObjectId id) {
    const ObjectTable& t = Table();
    if (id.serial == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    // Suppose serial 9 lived in slot 5 and died, and serial 10 took the slot: id {5, 9} now gives
    // null, not the newcomer.
    return slot.serial == id.serial ? slot.object : nullptr;
}

}  // namespace ink
