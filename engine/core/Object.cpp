/*
 * Registers each object in a slot table while it lives, reusing freed slots last in, first out. A
 * reused index gets a new serial, so ids of its former object stop resolving.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace ink {

Object::Object() {
    if (_slots.empty()) {
        _slots.push_back({});  // slot 0 stays empty so a zero id never resolves
    }
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
    }
    _id = ObjectId{index, _nextSerial++};
    _slots[index] = Slot{this, _id.serial};
}

Object::~Object() {
    assert(_id.index < _slots.size() && _slots[_id.index].object == this);
    _slots[_id.index] = Slot{};
    _freeSlots.push_back(_id.index);
}

}  // namespace ink
