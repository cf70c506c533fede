#pragma once

#include <filesystem>
#include <ios>
#include <sstream>
#include <string>
#include <string_view>

namespace ink {

// The engine's diagnostic log. Every line goes to the log file once one is opened; stderr gets
// warnings and errors only, so a normal run stays quiet, unless the run is verbose. Debug lines
// are the running commentary of the game's own code (a hit taken, an attack started); info
// lines say what the engine set up. Nothing here is ever shown to the player. Lines below a
// warning are held for up to half a second and written together; a warning or an error writes
// them all at once, and so does the end of the program.
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    static void Write(Level level, std::string_view message);

    template <class... Args>
    static void Debug(const Args&... args) {
        Write(Level::Debug, Join(args...));
    }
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

    // Writes out every line still held.
    static void Flush();

    // Also writes every following line to `path` (appending). Returns false, and logs why,
    // when the file cannot be opened. A write to it that fails later (a full disk) is said
    // once on stderr, and the log goes on there alone.
    static bool OpenFile(const std::string& path);
    // Starts a new log of this run in `folder` as `inkfire.log`, keeping the logs of the
    // `runs - 1` runs before it as `inkfire.1.log` (the last) and up; older ones are deleted.
    // False, logged, when the folder cannot be written: the run then logs to stderr only. The
    // file is made new, never through a link planted in its place.
    static bool OpenRotating(const std::filesystem::path& folder, int runs);
    static void CloseFile();

    // Silences stderr (the file, when open, still gets every line). Tests use it to keep
    // expected errors out of their output.
    static void SetQuiet(bool quiet);
    // Shows debug and info lines on stderr too (`--verbose`).
    static void SetVerbose(bool verbose);
    // Whether a line of `level` reaches stderr now.
    static bool ShownOnConsole(Level level);

    // The last line written, whatever its level; lets tests check what was reported.
    static const std::string& LastLine();

private:
    static bool Open(const std::string& path, int flags);

    template <class... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace ink
