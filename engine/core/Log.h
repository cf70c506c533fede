#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace ink {

// The engine's diagnostic log. Lines go to stderr and, once a file is opened, to that file too.
// Game code logs plain sentences; nothing here is ever shown to the player.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Write(Level level, std::string_view message);

    template <class... Args>
    static void Info(const Args&... args) {
        Write(Level::Info, Join(args...));
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Write(Level::Warning, Join(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(Level::Error, Join(args...));
    }

    // Also writes every following line to `path` (appending). Returns false, and logs why,
    // when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Silences stderr (the file, when open, still gets every line). Tests use it to keep
    // expected errors out of their output.
    static void SetQuiet(bool quiet);

    // The last line written, whatever its level; lets tests check what was reported.
    static const std::string& LastLine();

private:
    template <class... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace ink
