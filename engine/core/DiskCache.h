#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace ink {

// Files that only save time (a level's navmesh, a sound's samples), kept by kind and key so a
// later run skips the work: `<folder>/<kind>/<key as 16 hex digits>.bin`. Each file carries its
// kind's format version, its key, its size and a checksum of its bytes, so a file that is short,
// damaged, foreign or from another version of the recipe is never used: it reads as Damaged and
// the caller does the work again and writes the file anew. A write goes to a temporary file
// that is renamed into place, so a crash in the middle leaves the old file or none.
//
// Nothing here logs and nothing keeps state, so a worker thread may read and write too.
class DiskCache {
public:
    struct Kind {
        const char* folder;  // "NavMeshes"
        // Goes up whenever what is kept changes meaning, so no file of the old recipe is read.
        uint32_t version;
    };
    enum class Status { Found, Missing, Damaged };

    struct Entry {
        Status status = Status::Missing;
        std::vector<unsigned char> bytes;
    };

    // Where the running game keeps these files: a folder inside its data folder. Empty (the
    // default, and what tests have unless they set one) keeps nothing on disk.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();

    // What `folder` keeps for `key` of `kind`; Missing too when `folder` is empty.
    static Entry Read(const std::filesystem::path& folder, const Kind& kind, uint64_t key);
    // False when the file could not be written (no space, no permission): only time is lost.
    static bool Write(const std::filesystem::path& folder, const Kind& kind, uint64_t key,
                      std::span<const unsigned char> bytes);
    static std::filesystem::path File(const std::filesystem::path& folder, const Kind& kind,
                                      uint64_t key);

    // 64-bit FNV-1a, for keys and checksums: a change must be noticed, nobody attacks it.
    static constexpr uint64_t HASH_START = 14695981039346656037ull;
    static uint64_t Hash(uint64_t hash, const void* bytes, size_t size);
};

}  // namespace ink
