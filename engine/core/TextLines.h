#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ink {

// Reads a text file that comes from outside the game (a replay, an input script) one line at a
// time, within limits, so that no file can make the game read without end or hold it whole:
// only a regular file is read (not a folder, a FIFO or a device), at most `maxBytes` of it, and
// no line longer than `maxLine` characters. `line` gets each line without its end ("\n" or
// "\r\n") and its number from 1, and stops the read by returning false.
// False with `error` ("<path>: the <what> is a folder, not a file"; "<path>:<n>: ...") when the
// file cannot be read or is over a limit; true when every line was read or `line` stopped.
struct TextLines {
    size_t maxBytes = 0;
    size_t maxLine = 0;

    bool Read(const std::filesystem::path& path, std::string_view what,
              const std::function<bool(std::string_view line, int number)>& line,
              std::string& error) const;
    // The same limits over text already in memory, named `name` in errors.
    bool Split(std::string_view text, std::string_view name,
               const std::function<bool(std::string_view line, int number)>& line,
               std::string& error) const;
};

}  // namespace ink
