/*
 * Writes blocks of bytes to a DiskCache in a temporary folder and reads them back, intact, damaged
 * or blocked. The cache functions are static, so the folder on disk is the state that connects a
 * Write with a later Read. A Read answers Found with the bytes, Missing when there is nothing
 * under that kind and key, or Damaged when a file is there but cannot be used.
 */
#include "engine/core/DiskCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>

#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

constexpr DiskCache::Kind KIND{"Things", 3};
constexpr uint64_t KEY = 0x1234abcd5678ef90ull;

// Counts up from 7 and wraps from 255 to 0, so neighbouring bytes differ. Counted from the end of
// Bytes(5000), the two places patched below hold 203 and 142, so writing "x" (120) really changes
// them.
std::vector<unsigned char> Bytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(7));
    return bytes;
}

TEST(DiskCacheTest, WhatIsWrittenIsReadBackUnderItsKeyAndKindOnly) {
    TempFolder folder;
    const std::vector<unsigned char> bytes = Bytes(5000);
    ASSERT_TRUE(DiskCache::Write(folder.Path(), KIND, KEY, bytes));
    const DiskCache::Entry entry = DiskCache::Read(folder.Path(), KIND, KEY);
    EXPECT_EQ(entry.status, DiskCache::Status::Found);
    EXPECT_EQ(entry.bytes, bytes);
    // Nothing of the write is left lying about beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / KIND.folder),
                            std::filesystem::directory_iterator()),
              1);

    EXPECT_EQ(DiskCache::Read(folder.Path(), KIND, KEY + 1).status, DiskCache::Status::Missing);
    EXPECT_EQ(DiskCache::Read(folder.Path(), {"Others", 3}, KEY).status,
              DiskCache::Status::Missing);
    // No folder keeps nothing.
    EXPECT_FALSE(DiskCache::Write({}, KIND, KEY, bytes));
    EXPECT_EQ(DiskCache::Read({}, KIND, KEY).status, DiskCache::Status::Missing);
    // A second write of the key replaces the first.
    ASSERT_TRUE(DiskCache::Write(folder.Path(), KIND, KEY, Bytes(3)));
    // Three bytes replace five thousand; nothing of the longer entry may remain behind them.
    EXPECT_EQ(DiskCache::Read(folder.Path(), KIND, KEY).bytes, Bytes(3));
}

// A file is only ever used whole and as it was written; anything else reads as Damaged, so the
// work is done again, and the next write mends it.
TEST(DiskCacheTest, ShortDamagedForeignAndOlderFilesAreNeverUsed) {
    TempFolder folder;
    const std::filesystem::path file = DiskCache::File(folder.Path(), KIND, KEY);
    // A negative position counts from the end of the file, so -1 is the last byte. Opening for
    // both in and out keeps the content, where out alone would empty the file first.
    const auto patch = [&](std::streamoff at, const std::string& with) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at < 0 ? std::streamoff(std::filesystem::file_size(file)) + at : at);
        f.write(with.data(), std::streamsize(with.size()));
    };
    // Each damage works on a freshly written file, so the cases do not build on each other.
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cut inside the header", [&] { std::filesystem::resize_file(file, 10); }},
        {"cut inside the bytes",
         [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) - 100); }},
        {"empty", [&] { std::filesystem::resize_file(file, 0); }},
        {"a byte changed in the middle", [&] { patch(-2500, "x"); }},
        {"the last byte changed", [&] { patch(-1, "x"); }},
        {"bytes added at the end", [&] { std::ofstream(file, std::ios::app) << "more"; }},
        {"not a cache file", [&] { std::ofstream(file, std::ios::trunc) << "hello there"; }},
        {"from an older recipe", [&] { patch(4, std::string("\x02\0\0\0", 4)); }},
        {"another key's file under this name",
         [&] {
             // The moved file is whole in itself; only the key it was written for sets it apart
             // from the right one.
             DiskCache::Write(folder.Path(), KIND, KEY + 1, Bytes(5000));
             std::filesystem::rename(DiskCache::File(folder.Path(), KIND, KEY + 1), file);
         }},
        {"a header claiming terabytes", [&] { patch(16, std::string(8, '\x7f')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DiskCache::Write(folder.Path(), KIND, KEY, Bytes(5000)));
        c.damage();
        const DiskCache::Entry entry = DiskCache::Read(folder.Path(), KIND, KEY);
        EXPECT_EQ(entry.status, DiskCache::Status::Damaged);
        // Damaged content is not handed out even in part.
        EXPECT_TRUE(entry.bytes.empty());
        ASSERT_TRUE(DiskCache::Write(folder.Path(), KIND, KEY, Bytes(5000)));
        EXPECT_EQ(DiskCache::Read(folder.Path(), KIND, KEY).status, DiskCache::Status::Found);
    }
}

TEST(DiskCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheWork) {
    TempFolder folder;
    // Where the kind's folder should go there is a file.
    std::ofstream(folder.Path() / KIND.folder) << "in the way";
    // The obstacle shows as a plain false, and the Read below as Missing rather than Damaged, so a
    // caller just does the work again.
    EXPECT_FALSE(DiskCache::Write(folder.Path(), KIND, KEY, Bytes(10)));
    EXPECT_EQ(DiskCache::Read(folder.Path(), KIND, KEY).status, DiskCache::Status::Missing);
}

}  // namespace
}  // namespace ink::test
