// jsonfmt [--check] PATH...: writes every .json file under the paths in the content style, or
// with --check lists the files that are not and fails.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tools/jsonfmt/JsonStyle.h"

namespace fs = std::filesystem;

namespace {

// False when the file could not be opened. An empty file still counts as read, since only `s`
// notes that nothing was copied; Restyle then refuses the empty text.
bool Read(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return bool(in);
}

}  // namespace

// Returns 0 when nothing is left to complain about, 1 when some file failed or is unstyled under
// --check, and 2 for a wrong path or no files. Paths are gathered before the first write, so a
// wrong one leaves the files untouched.
int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    files.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(arg)) {
            // A file named directly is taken whatever its extension.
            files.emplace_back(arg);
        } else {
            std::cerr << "jsonfmt: " << arg << ": no such file or folder\n";
            return 2;
        }
    }
    if (files.empty()) {
        std::cerr << "usage: jsonfmt [--check] FILE_OR_FOLDER...\n";
        return 2;
    }
    // Directory iteration has no fixed order; sorting keeps the messages in the same order between
    // runs.
    std::sort(files.begin(), files.end());
    int unstyled = 0;
    for (const fs::path& file : files) {
        std::string text;
        std::string styled;
        std::string error;
        // If Read fails, Restyle is not called and `error` stays empty, which selects the "cannot
        // be read" message.
        if (!Read(file, text) || !ink::tools::JsonStyle::Restyle(text, styled, error)) {
            std::cerr << file.string() << ": " << (error.empty() ? "cannot be read" : error)
                      << "\n";
            ++unstyled;
            continue;
        }
        // Files already in the style are not rewritten.
        if (styled == text) {
            continue;
        }
        if (check) {
            std::cerr << file.string() << ": not in the content style (run tools/jsonfmt on it)\n";
            ++unstyled;
        } else if (!(std::ofstream(file, std::ios::binary) << styled)) {
            std::cerr << file.string() << ": cannot be written\n";
            ++unstyled;
        }
    }
    return unstyled ? 1 : 0;
}
