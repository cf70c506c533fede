/*
 * Stores resources of every kind in one mutex-guarded map, keyed by type and name. Storing under
 * an existing key replaces the entry. The lock covers a single call, so two threads that both miss
 * may both load, and the later store stays.
 */
#include "engine/core/ResourceCache.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace ink {
namespace {

struct Shelf {
    std::mutex mutex;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> entries;
};

Shelf& TheShelf() {
    static Shelf shelf;
    return shelf;
}

}  // namespace

std::shared_ptr<void> ResourceCache::FindAny(std::type_index kind, std::string_view key) {
    Shelf& shelf = TheShelf();
    std::lock_guard lock(shelf.mutex);
    auto it = shelf.entries.find(std::pair(kind, std::string(key)));
    return it == shelf.entries.end() ? nullptr : it->second;
}

void ResourceCache::StoreAny(std::type_index kind, std::string_view key,
                             std::shared_ptr<void> value) {
    Shelf& shelf = TheShelf();
    std::lock_guard lock(shelf.mutex);
    shelf.entries[std::pair(kind, std::string(key))] = std::move(value);
}

// Values with no other owner are destroyed under the lock, so their destructors must not call the
// cache.
void ResourceCache::Clear() {
    Shelf& shelf = TheShelf();
    std::lock_guard lock(shelf.mutex);
    shelf.entries.clear();
}

}  // namespace ink
