#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ink {

// The live objects of one kind, in the order they were made. The objects keep it themselves,
// joining in OnEnable and leaving in OnDisable, so code that needs them every frame never has
// to search the world for them.
template <class T>
class Registry {
public:
    void Add(T* item) {
        const auto later = std::upper_bound(
            _items.begin(), _items.end(), item->Id().serial,
            [](uint32_t serial, const T* other) { return serial < other->Id().serial; });
        _items.insert(later, item);
    }
    void Remove(T* item) { std::erase(_items, item); }
    const std::vector<T*>& Items() const { return _items; }

private:
    std::vector<T*> _items;
};

}  // namespace ink
