/*
 * Stores byte blobs as a fixed header followed by the payload, and accepts one back only if both
 * agree. Write fills the header and hands the two pieces to AtomicFile; Read checks the header
 * first, then the payload's length and checksum. Both get the path from File, so a kind and key
 * lead to the same place. The one shared variable is the folder setting, behind a mutex; Read and
 * Write take their folder as an argument and never touch it.
 */
#include "engine/core/DiskCache.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace ink {
namespace {

constexpr uint32_t MAGIC = 0x4B434E49;  // "INCK"
// Larger than anything the game keeps (a minute of sound is 5 MB): a header that claims more
// is damage, not a file worth reading.
constexpr uint64_t MAX_BYTES = 64ull << 20;

// Goes to disk as it lies in memory: 32 bytes without padding. Reordering or resizing a field
// changes the format of every kind.
struct Header {
    uint32_t magic = MAGIC;
    uint32_t version = 0;
    uint64_t key = 0;
    uint64_t size = 0;
    uint64_t checksum = 0;
};

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::filesystem::path& FolderStorage() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void DiskCache::SetFolder(std::filesystem::path folder) {
    const std::lock_guard<std::mutex> hold(FolderLock());
    FolderStorage() = std::move(folder);
}

// Returns a copy made under the lock, so a later SetFolder cannot change it in the caller's hands.
std::filesystem::path DiskCache::Folder() {
    const std::lock_guard<std::mutex> hold(FolderLock());
    return FolderStorage();
}

// Passing one call's result as the next call's `hash` continues over several pieces, as if they
// were joined. Zero bytes return `hash` unchanged.
uint64_t DiskCache::Hash(uint64_t hash, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

std::filesystem::path DiskCache::File(const std::filesystem::path& folder, const Kind& kind,
                                      uint64_t key) {
    // Key 255 becomes "00000000000000ff.bin": 20 characters and the terminator, within the 32.
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(key));
    return folder / kind.folder / name;
}

DiskCache::Entry DiskCache::Read(const std::filesystem::path& folder, const Kind& kind,
                                 uint64_t key) {
    Entry entry;
    if (folder.empty()) {
        return entry;
    }
    const std::filesystem::path file = File(folder, kind, key);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        return entry;
    }
    // Set ahead of the checks, so each early return below reports Damaged.
    entry.status = Status::Damaged;
    // Not even opened unless a regular file: a FIFO put there would hold the game.
    std::ifstream in;
    if (std::filesystem::is_regular_file(status)) {
        in.open(file, std::ios::binary);
    }
    if (!in) {
        return entry;
    }
    Header header;
    // The size limit is tested before the resize below, so a damaged header cannot ask for a huge
    // allocation.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) || header.magic != MAGIC ||
        header.version != kind.version || header.key != key || header.size > MAX_BYTES) {
        return entry;
    }
    entry.bytes.resize(size_t(header.size));
    // A short payload fails the read, a surplus byte fails the peek, and altered content fails the
    // checksum.
    if (!in.read(reinterpret_cast<char*>(entry.bytes.data()), std::streamsize(header.size)) ||
        in.peek() != std::ifstream::traits_type::eof() ||
        Hash(HASH_START, entry.bytes.data(), entry.bytes.size()) != header.checksum) {
        entry.bytes.clear();
        return entry;
    }
    entry.status = Status::Found;
    return entry;
}

bool DiskCache::Write(const std::filesystem::path& folder, const Kind& kind, uint64_t key,
                      std::span<const unsigned char> bytes) {
    // The same limit as in Read, so nothing is written that Read would refuse for its size.
    if (folder.empty() || bytes.size() > MAX_BYTES) {
        return false;
    }
    const std::filesystem::path file = File(folder, kind, key);
    std::error_code error;
    // The error goes unchecked here: without the folder, AtomicFile::Write cannot create its file
    // and returns false.
    std::filesystem::create_directories(file.parent_path(), error);
    Header header;
    header.version = kind.version;
    header.key = key;
    header.size = bytes.size();
    header.checksum = Hash(HASH_START, bytes.data(), bytes.size());
    // Two writers of one key (a game and a tool, two threads) each write a file of their own.
    std::string why;
    return AtomicFile::Write(
        file,
        {std::string_view(reinterpret_cast<const char*>(&header), sizeof(header)),
         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())},
        why);
}

}  // namespace ink
