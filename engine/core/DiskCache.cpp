/*
 * Keeps blocks of bytes on disk, one file each, as a fixed header followed by the payload. Write
 * fills the header from the payload, and Read hands the bytes back only if each header field and
 * the checksum agree. The folder setting is shared between threads behind a mutex, but Read and
 * Write don't consult it: the caller passes the folder in.
 */
#include "engine/core/DiskCache.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace ink {
namespace {

constexpr uint32_t MAGIC = 0x4B434E49;  // "INCK"
// Larger than anything the game keeps (a minute of sound is 5 MB): a header that claims more
// is damage, not a file worth reading.
constexpr uint64_t MAX_BYTES = 64ull << 20;

// Written and read as raw memory: 32 bytes without padding, in the machine's byte order. Changing
// a field's size or place makes existing files unreadable.
struct Header {
    uint32_t magic = MAGIC;
    uint32_t version = 0;
    uint64_t key = 0;
    uint64_t size = 0;
    uint64_t checksum = 0;
};

// A function-local static is built on first use, so the lock is ready even for calls made during
// static initialization.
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

std::filesystem::path DiskCache::Folder() {
    const std::lock_guard<std::mutex> hold(FolderLock());
    return FolderStorage();
}

// Can be chained: passing one result in as the next `hash` gives the same value as hashing the
// pieces joined together. A size of 0 returns `hash` unchanged.
uint64_t DiskCache::Hash(uint64_t hash, const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

std::filesystem::path DiskCache::File(const std::filesystem::path& folder, const Kind& kind,
                                      uint64_t key) {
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
    std::ifstream in(File(folder, kind, key), std::ios::binary);
    if (!in) {
        return entry;
    }
    // The file exists from here on, so an early return means Damaged, not Missing.
    entry.status = Status::Damaged;
    Header header;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header)) || header.magic != MAGIC ||
        header.version != kind.version || header.key != key || header.size > MAX_BYTES) {
        return entry;
    }
    // The size was capped above, so a damaged header can't ask for a huge allocation.
    entry.bytes.resize(size_t(header.size));
    if (!in.read(reinterpret_cast<char*>(entry.bytes.data()), std::streamsize(header.size)) ||
        in.peek() != std::ifstream::traits_type::eof() ||
        Hash(HASH_START, entry.bytes.data(), entry.bytes.size()) != header.checksum) {
        // Reached by a short payload, extra bytes after it (the peek) or a wrong checksum;
        // clearing keeps partial data from the caller.
        entry.bytes.clear();
        return entry;
    }
    entry.status = Status::Found;
    return entry;
}

bool DiskCache::Write(const std::filesystem::path& folder, const Kind& kind, uint64_t key,
                      std::span<const unsigned char> bytes) {
    // Refuses what Read would later reject as too large.
    if (folder.empty() || bytes.size() > MAX_BYTES) {
        return false;
    }
    const std::filesystem::path file = File(folder, kind, key);
    std::error_code error;
    // The error is not tested here: without the folder, opening the temporary file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    // Two writers of one key (a game and a tool) must not share a temporary file.
    std::filesystem::path temporary = file;
    // The temporary file sits beside the final one, so the rename stays within one file system.
    temporary += "." + std::to_string(getpid()) + "-" +
                 std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".part";
    Header header;
    header.version = kind.version;
    header.key = key;
    header.size = bytes.size();
    header.checksum = Hash(HASH_START, bytes.data(), bytes.size());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing first brings buffered write errors into the stream state, so one test covers
        // the open, both writes and the flush.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace ink
