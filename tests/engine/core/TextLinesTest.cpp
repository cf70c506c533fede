/*
 * These tests feed small files and odd paths to the line reader and check the lines it hands over
 * or the error text it gives. Each case goes through one helper, which runs a read under tight
 * limits and gathers the outcome, the error and the lines into one value.
 */
#include "engine/core/TextLines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

using ink::test::TempFolder;

struct Read {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;
};

// The default limits of 1000 bytes and 10 characters are the numbers the expected errors quote, so
// change both together.
Read Lines(const std::filesystem::path& path, size_t maxBytes = 1000, size_t maxLine = 10) {
    Read out;
    const ink::TextLines limits{maxBytes, maxLine};
    out.ok = limits.Read(
        path, "script",
        [&](std::string_view line, int) {
            out.lines.emplace_back(line);
            return true;
        },
        out.error);
    return out;
}

TEST(TextLinesTest, ReadsEveryLineOfARegularFileWithoutItsEnd) {
    const TempFolder folder;
    const Read read = Lines(folder.Write("a.txt", "one\r\n\ntwo\nthree"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.lines, (std::vector<std::string>{"one", "", "two", "three"}));
}

// Nothing that is no regular file is read, and nothing over a limit is held: a folder, a FIFO
// nobody writes to (which would block), an endless device, a long line, a big file.
TEST(TextLinesTest, RefusesWhatIsNoRegularFileOrOverALimit) {
    const TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The long line has 11 characters, one over, and comes second, hence ":2:". The big file is
    // 1001 newlines, one byte over, with every line empty, so no line length can refuse it first.
    const struct {
        std::filesystem::path path;
        const char* error;
    } cases[] = {
        {folder.Path(), ": the script is a folder, not a file"},
        {fifo, ": the script is not a regular file"},
        {"/dev/zero", ": the script is not a regular file"},
        {folder.Path() / "missing", ": the script is missing or cannot be read"},
        {folder.Write("long.txt", "short\n0123456789A\n"), ":2: a line longer than 10 characters"},
        {folder.Write("big.txt", std::string(1001, '\n')),
         ": the script is larger than 1000 bytes"},
    };
    for (const auto& c : cases) {
        const Read read = Lines(c.path);
        EXPECT_FALSE(read.ok) << c.path;
        EXPECT_EQ(read.error.rfind(c.path.string() + c.error, 0), 0u) << read.error;
    }
}

}  // namespace
