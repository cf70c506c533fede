#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace ink::test {

// A fresh folder under the system temp directory, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        _path = std::filesystem::temp_directory_path() /
                ("inkfire-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                 "-" + std::to_string(stamp));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }
    // Writes `text` to `name` in the folder, making the folders on its way; the file's path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = _path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }

private:
    std::filesystem::path _path;
};

}  // namespace ink::test
