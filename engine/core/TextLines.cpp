/*
 * Feeds text to a callback line by line, from memory (Split) or from a file (Read), within the
 * limits maxBytes and maxLine. Both pass their text to a Splitter, which joins pieces into lines,
 * numbers them from 1 and remembers whether the callback asked to stop. Such a stop counts as
 * success; a passed limit or a failed read returns false with error set. Lines delivered before a
 * failure are not taken back, so a caller must be ready to discard them.
 */
#include "engine/core/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ink {
namespace {

// Takes the lines of a text that arrives in pieces, holding at most one line of it.
class Splitter {
public:
    // Keeps references to the limits, callback and error, and a view of the name, so all four must
    // outlive the Splitter.
    Splitter(const TextLines& limits, std::string_view name,
             const std::function<bool(std::string_view, int)>& line, std::string& error)
        : _limits(limits), _name(name), _line(line), _error(error) {}

    // False once the reader stopped or a limit was passed (then with the error).
    bool Add(std::string_view piece) {
        while (!piece.empty()) {
            const size_t end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            // Checked before appending, so _pending never grows past maxLine. A '\r' before the
            // newline counts too, as Emit strips it only later.
            if (_pending.size() + part.size() > _limits.maxLine) {
                return Fail(std::to_string(_number + 1) + ": a line longer than " +
                            std::to_string(_limits.maxLine) + " characters");
            }
            _pending.append(part);
            if (end == std::string_view::npos) {
                return true;
            }
            piece.remove_prefix(end + 1);
            if (!Emit()) {
                return false;
            }
        }
        return true;
    }
    // Delivers a last line that has no newline. Text ending in '\n' leaves nothing pending, so
    // "a\nb" and "a\nb\n" both give two lines.
    bool End() { return _pending.empty() || Emit(); }

private:
    bool Emit() {
        std::string_view text = _pending;
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        // The view points into _pending, which is cleared next: the callback must copy whatever it
        // wants to keep.
        const bool more = _line(text, ++_number);
        _pending.clear();
        _stopped = !more;
        return more;
    }
    bool Fail(const std::string& what) {
        _error = std::string(_name) + ":" + what;
        return false;
    }

    const TextLines& _limits;
    std::string_view _name;
    const std::function<bool(std::string_view, int)>& _line;
    std::string& _error;
    std::string _pending;
    int _number = 0;
    bool _stopped = false;

public:
    // The reader asked to stop: no fault.
    bool Stopped() const { return _stopped; }
};

}  // namespace

bool TextLines::Split(std::string_view text, std::string_view name,
                      const std::function<bool(std::string_view, int)>& line,
                      std::string& error) const {
    if (text.size() > maxBytes) {
        error = std::string(name) + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    Splitter lines(*this, name, line, error);
    if (!lines.Add(text)) {
        // Add returns false both for a stop and for a line that is too long; Stopped tells them
        // apart.
        return lines.Stopped();
    }
    return lines.End() || lines.Stopped();
}

bool TextLines::Read(const std::filesystem::path& path, std::string_view what,
                     const std::function<bool(std::string_view, int)>& line,
                     std::string& error) const {
    const std::string name = path.string();
    // Opened without waiting, so a FIFO with no writer cannot hold the game; it is refused
    // below as no regular file.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": the " + std::string(what) + " is missing or cannot be read (" +
                std::strerror(errno) + ")";
        return false;
    }
    // Zeroed, so that when fstat fails the mode reads as no folder and the message says "not a
    // regular file". Asking the open descriptor, not the path, checks the very file that is read
    // below.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        error = name + ": the " + std::string(what) +
                (folder ? " is a folder, not a file" : " is not a regular file");
        return false;
    }
    // Refuses a file that is already too large before the callback sees a line of it.
    if (size_t(info.st_size) > maxBytes) {
        ::close(fd);
        error = name + ": the " + std::string(what) + " is larger than " +
                std::to_string(maxBytes) + " bytes";
        return false;
    }
    Splitter lines(*this, name, line, error);
    // Pieces of 64 KiB (64 << 10 = 65536 bytes) may end in the middle of a line; the Splitter
    // holds that part until the next read.
    std::vector<char> buffer(size_t(64) << 10);
    size_t total = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = name + ": the " + std::string(what) + " cannot be read (" +
                    std::strerror(errno) + ")";
            ok = false;
            break;
        }
        if (n == 0) {
            // End of file: the last line may still be pending, and a callback that stops on it is
            // no failure.
            ok = lines.End() || lines.Stopped();
            break;
        }
        // A file that grows while it is read is held to the same limit.
        total += size_t(n);
        if (total > maxBytes) {
            error = name + ": the " + std::string(what) + " is larger than " +
                    std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        if (!lines.Add(std::string_view(buffer.data(), size_t(n)))) {
            ok = lines.Stopped();
            break;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace ink
