#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace ink {

// What loaders have read from content files (clips, animator controllers, sounds, meshes,
// materials), kept by kind and key so each file is read once. There is one cache for every kind,
// and `Clear` empties it all: the content loader's ClearCache calls it when files on disk may
// have changed. Holders keep what they were given; clearing only makes the next load read again.
class ResourceCache {
public:
    // Null when nothing of this kind is kept under `key`.
    template <class T>
    static std::shared_ptr<T> Find(std::string_view key) {
        using Plain = std::remove_const_t<T>;
        return std::static_pointer_cast<Plain>(FindAny(typeid(Plain), key));
    }
    template <class T>
    static void Store(std::string_view key, std::shared_ptr<T> value) {
        using Plain = std::remove_const_t<T>;
        StoreAny(typeid(Plain), key, std::const_pointer_cast<Plain>(std::move(value)));
    }
    static void Clear();

private:
    static std::shared_ptr<void> FindAny(std::type_index kind, std::string_view key);
    static void StoreAny(std::type_index kind, std::string_view key, std::shared_ptr<void> value);
};

}  // namespace ink
