/*
 * Turns recorded input into text and back, and feeds it to an input system again. Replay::Text
 * writes header, frames and a closing checksum; Parse, Load and LoadHeader share one ReplayReader,
 * which takes the text line by line, keeps a running hash and the first fault, and gives up the
 * replay in Finish. ReplayRecorder fills a Replay that it does not own, and ReplayPlayer queues a
 * frame's events on its sources for the input system to poll. Text and the reader must change
 * together, because the checksum covers the exact bytes and the reader accepts little that the
 * writer does not produce.
 */
#include "engine/input/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "engine/core/TextLines.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/input/ScriptedInputSource.h"

namespace ink {
namespace {

// Enough digits that a float frame time reads back as the same float.
std::string Exact(float value) {
    // 1/60 as a float comes out as 0.0166666675. A long result such as -1.17549435e-38 takes 15
    // characters, so 32 bytes leave room for the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return buffer;
}

}  // namespace

// The format line has to come first, since ReplayReader::Read refuses other words until it has
// seen it. Content and start are written even when empty, and the reader accepts both that way.
std::string Replay::Text() const {
    std::ostringstream out;
    out << "inkfire-replay " << FORMAT << "\nseed " << seed << "\ncontent " << contentVersion
        << "\nstart " << start << '\n';
    // The reader takes days 1 to 31, so an unrecorded day has to be left out: "day 0" would make
    // the whole replay unreadable.
    if (day != 0) {
        out << "day " << day << '\n';
    }
    if (!result.empty()) {
        out << "result " << result << '\n';
    }
    // Both maps share one line form and differ in the first word alone. The key goes last because
    // it may contain spaces, and the maps are ordered, so equal replays give equal text.
    for (const auto& [word, values] : {std::pair{"setting", &settings}, {"carry", &carried}}) {
        for (const auto& [key, value] : *values) {
            if (const int* n = std::get_if<int>(&value)) {
                out << word << " int " << *n << ' ' << key << '\n';
            } else {
                out << word << " float " << Exact(std::get<float>(value)) << ' ' << key << '\n';
            }
        }
    }
    for (const Frame& f : frames) {
        out << "frame " << Exact(f.frameTime) << ' ' << f.screen.x << ' ' << f.screen.y << '\n';
        if (f.pauseRequested) {
            out << "pause\n";
        }
        for (const Event& e : f.events) {
            // The frame line already fixes when the event happens, so the script time is a
            // constant 0, as in "@1 0 key down Space". The reader parses that time and ignores it.
            out << '@' << e.source << ' ' << ScriptedInputSource::FormatLine(0.0, e.event) << '\n';
        }
    }
    // The hash is taken before the end line is added and includes the newline of the last line,
    // just as ReplayReader::Line adds one up. The padding to 16 digits matters: the reader refuses
    // a checksum of any other length.
    std::string text = out.str();
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %016llx\n", frames.size(),
                  static_cast<unsigned long long>(
                      DiskCache::Hash(DiskCache::HASH_START, text.data(), text.size())));
    return text + end;
}

namespace {

// Reads a replay one line at a time: what is read so far, and the first fault.
class ReplayReader {
public:
    // The name is kept as a view and the binding names as a pointer, so both must outlive the
    // reader. Null names turn the check of button and axis names off.
    ReplayReader(std::string_view name, const InputNames* names, bool headerOnly)
        : _name(name), _names(names), _headerOnly(headerOnly) {}

    // False to stop: at a fault, or at the first frame when only the header is wanted.
    bool Line(std::string_view line, int number);
    // The replay once every line was read; nothing, with the error, on a fault.
    std::optional<Replay> Finish(int lines, std::string& error);
    const std::string& Error() const { return _error; }

private:
    bool Read(std::string_view line);
    // Returns false so that a caller can report and stop in one statement. The line number in the
    // message is the one that Line or Finish set last.
    bool Fail(const std::string& what) {
        _error = std::string(_name) + ":" + std::to_string(_number) + ": " + what;
        return false;
    }

    std::string_view _name;
    const InputNames* _names;
    bool _headerOnly;
    Replay _replay;
    // 0 until the format line was read, then 1 or Replay::FORMAT; Finish takes a 0 to mean that
    // the text held no replay at all.
    int _format = 0;
    int _number = 0;
    bool _ended = false;
    // Counts events over all frames, because the limit is on the whole replay and not on one
    // frame.
    size_t _events = 0;
    uint64_t _hash = DiskCache::HASH_START;
    std::string _error;
};

// The words of `text` between single spaces, as the writer puts them.
std::vector<std::string_view> Words(std::string_view text) {
    // Two spaces in a row give an empty word between them: "a  b" becomes "a", "" and "b". Callers
    // that check the number of words or parse them therefore refuse doubled spaces. Empty text
    // gives no words.
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) {
            break;
        }
        text.remove_prefix(space + 1);
    }
    return words;
}

// Succeeds when the number takes up the entire word, so "12x", "+5", an empty word and a value too
// large for T all fail. An unsigned T refuses a minus sign too. On failure `out` may already hold
// the leading digits, so callers must not use it.
template <class T>
bool Whole(std::string_view word, T& out, int base = 10) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
    return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

// Parses as a double and checks the range before narrowing, since converting a double beyond the
// float range is undefined. 1e39 is refused here, as are infinities and NaN.
bool Real(std::string_view word, float& out) {
    double value = 0.0;
    auto [end, ec] = FromChars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty() ||
        !std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max())) {
        return false;
    }
    out = float(value);
    return true;
}

bool ReplayReader::Line(std::string_view line, int number) {
    _number = number;
    // Once the end line has matched, blank lines are all that may follow; even a `#` comment is
    // refused, because the checksum would not cover it.
    if (_ended) {
        return line.empty() || Fail("text after the end line");
    }
    // The end line carries the checksum and so cannot be part of it. Hashing happens before
    // comments and blank lines are skipped below, so editing a comment in a format 2 replay also
    // breaks its checksum.
    const bool ending = line.starts_with("end ");
    if (!ending) {
        _hash = DiskCache::Hash(_hash, line.data(), line.size());
        _hash = DiskCache::Hash(_hash, "\n", 1);
    }
    if (line.empty() || line[0] == '#') {
        return true;
    }
    // The recorder writes none, and a stray carriage return would not read back the same.
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; })) {
        // A tab is refused as well. The cast to unsigned char above keeps bytes from 0x80 up, as
        // in UTF-8 text, from counting as negative and failing the test.
        return Fail("a control character in the line");
    }
    // Stops without setting an error, which is how Finish tells a finished header from a fault.
    if (_headerOnly && line.starts_with("frame ")) {
        return false;
    }
    return Read(line);
}

// Handles one line by its first word. After the format line the header lines may come in any
// order, and a repeated one replaces the earlier value. Pause and event lines belong to the latest
// frame line, so for those the order counts.
bool ReplayReader::Read(std::string_view line) {
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    const std::vector<std::string_view> words = Words(rest);
    if (_format == 0) {
        if (word != "inkfire-replay") {
            return Fail("not a replay (it should start with \"inkfire-replay\")");
        }
        // The version is compared as text, so "02" or a trailing word is refused along with
        // unknown formats.
        if (rest != "1" && rest != std::to_string(Replay::FORMAT)) {
            return Fail("a replay of format " + std::string(rest) +
                        ", this game reads formats 1 to " + std::to_string(Replay::FORMAT));
        }
        _format = rest == "1" ? 1 : Replay::FORMAT;
        return true;
    }
    if (word == "seed") {
        if (!Whole(rest, _replay.seed)) {
            return Fail("the seed '" + std::string(rest) +
                        "' is not a whole number from 0 to 4294967295");
        }
    } else if (word == "content") {
        // No word at all is accepted, since Text writes an empty content version as "content "
        // with nothing behind it.
        if (words.size() > 1) {
            return Fail("the content version '" + std::string(rest) + "' is not one word");
        }
        _replay.contentVersion = rest;
    } else if (word == "start") {
        int index = 0;
        // These two modes need a whole number as their second word; another mode takes any single
        // word. "survival 2" passes and "survival two" does not. `index` serves the test alone,
        // and the start is stored as text.
        const bool numbered = !words.empty() && (words[0] == "survival" || words[0] == "level");
        const bool bad = words.size() != 2 || words[0].empty() || words[1].empty() ||
                         (numbered && !Whole(words[1], index));
        if (!rest.empty() && bad) {
            return Fail("the start '" + std::string(rest) +
                        "' is not a mode and what it starts (\"survival 2\")");
        }
        _replay.start = rest;
    } else if (word == "day") {
        if (!Whole(rest, _replay.day) || _replay.day < 1 || _replay.day > 31) {
            return Fail("the day '" + std::string(rest) + "' is not a day of the month");
        }
    } else if (word == "result") {
        _replay.result = rest;
    } else if (word == "setting" || word == "carry") {
        // The key is the rest of the line, spaces and all.
        const std::string_view kind = words.empty() ? std::string_view() : words[0];
        const std::string_view value = words.size() < 2 ? std::string_view() : words[1];
        // Adds the two words and the space after each. For "int 3 best score" that is 3 + 1 + 2 =
        // 6, where "best score" begins. If the line ends earlier, the key stays empty and is
        // refused below.
        const size_t keyAt = kind.size() + value.size() + 2;
        const std::string_view key = keyAt < rest.size() ? rest.substr(keyAt) : std::string_view();
        std::variant<int, float> read;
        if (kind == "int") {
            int n = 0;
            if (!Whole(value, n)) {
                return Fail("the setting '" + std::string(value) + "' is not a whole number");
            }
            read = n;
        } else if (kind == "float") {
            float x = 0.0f;
            if (!Real(value, x)) {
                return Fail("the setting '" + std::string(value) + "' is not a number");
            }
            read = x;
        } else {
            return Fail("a setting is an int or a float, not '" + std::string(kind) + "'");
        }
        if (key.empty()) {
            return Fail("a setting needs its key");
        }
        (word == "setting" ? _replay.settings : _replay.carried)
            .insert_or_assign(std::string(key), read);
    } else if (word == "frame") {
        Replay::Frame frame;
        if (words.size() != 3 || !Real(words[0], frame.frameTime) ||
            !Whole(words[1], frame.screen.x) || !Whole(words[2], frame.screen.y)) {
            return Fail("a frame needs its time and screen size, and nothing more");
        }
        // A played frame time goes straight to the caller of ReplayPlayer::BeginFrame, so the
        // range is enforced here while reading. Both ends are allowed.
        if (!(frame.frameTime >= 0.0f && frame.frameTime <= World::MAX_FRAME_TIME)) {
            return Fail("a frame time of " + std::string(words[0]) + " s, outside 0 to " +
                        Exact(World::MAX_FRAME_TIME));
        }
        if (frame.screen.x <= 0 || frame.screen.y <= 0 || frame.screen.x > Replay::MAX_SCREEN ||
            frame.screen.y > Replay::MAX_SCREEN) {
            return Fail("a screen of " + std::string(words[1]) + " x " + std::string(words[2]) +
                        " pixels");
        }
        // Tested before the frame is added, so a replay of exactly MAX_FRAMES frames still loads.
        if (_replay.frames.size() >= Replay::MAX_FRAMES) {
            return Fail("more than " + std::to_string(Replay::MAX_FRAMES) +
                        " frames, longer than a replay is kept");
        }
        _replay.frames.push_back(std::move(frame));
    } else if (word == "pause" && rest.empty()) {
        if (_replay.frames.empty()) {
            return Fail("a pause before the first frame");
        }
        _replay.frames.back().pauseRequested = true;
    } else if (word.size() > 1 && word[0] == '@') {
        if (_replay.frames.empty()) {
            return Fail("an event before the first frame");
        }
        size_t source = 0;
        if (!Whole(word.substr(1), source) || source >= Replay::MAX_SOURCES) {
            return Fail("'" + std::string(word) + "' is not a source index (0 to " +
                        std::to_string(Replay::MAX_SOURCES - 1) + ")");
        }
        // The time and the offsets are required by the script format but not used: the events land
        // in the latest frame in line order. A `press` line would thus go down and up within one
        // frame; FormatLine writes separate down and up lines instead.
        double time = 0.0;
        std::vector<std::pair<double, InputEvent>> events;
        std::string why;
        if (!ScriptedInputSource::ParseLine(rest, time, events, why, _names)) {
            return Fail(why);
        }
        // Counted before the events are stored, since one line can yield two of them.
        _events += events.size();
        if (_events > Replay::MAX_EVENTS) {
            return Fail("more than " + std::to_string(Replay::MAX_EVENTS) +
                        " events, more than a replay is kept with");
        }
        for (auto& [offset, event] : events) {
            _replay.frames.back().events.push_back({source, std::move(event)});
        }
    } else if (word == "end" && _format >= 2) {
        size_t frames = 0;
        uint64_t checksum = 0;
        // Lower-case digits only, as written: "A" for "a" would be a flipped bit read as none.
        const bool read =
            words.size() == 2 && Whole(words[0], frames) && words[1].size() == 16 &&
            words[1].find_first_not_of("0123456789abcdef") == std::string_view::npos &&
            Whole(words[1], checksum, 16);
        if (!read) {
            return Fail("the end line should be \"end <frames> <checksum>\"");
        }
        // _hash holds every line before this one, as Line left the end line out. The frame count
        // must agree as well.
        if (frames != _replay.frames.size() || checksum != _hash) {
            return Fail("the replay is damaged (its end line does not match what comes before)");
        }
        _ended = true;
    } else {
        return Fail("unknown line '" + std::string(word) + "'");
    }
    return true;
}

// Call it once, after the last line, because it moves the replay out of the reader. A fault from
// Line comes first; only then is it checked whether the text had a format line and, for format 2,
// its end line.
std::optional<Replay> ReplayReader::Finish(int lines, std::string& error) {
    if (!_error.empty()) {
        error = _error;
        return std::nullopt;
    }
    // What is missing is reported one past the last line: a replay cut off after 40 lines gives
    // "<name>:41:". Header reading stops before the end line, so its absence is no fault there.
    _number = lines + 1;
    if (_format == 0) {
        Fail("an empty file is not a replay");
    } else if (_format >= 2 && !_ended && !_headerOnly) {
        Fail("the replay is cut short (it has no end line)");
    }
    if (!_error.empty()) {
        error = _error;
        return std::nullopt;
    }
    _replay.unchecked = _format < 2;
    return std::move(_replay);
}

const TextLines LIMITS{Replay::MAX_BYTES, Replay::MAX_LINE};

// A null `path` means that `text` is read, otherwise the file is and `text` goes unused. Both ways
// feed the same reader under the same limits, so a replay is judged alike from memory and from
// disk.
std::optional<Replay> Read(const std::filesystem::path* path, std::string_view text,
                           std::string_view name, std::string& error, const InputNames* names,
                           bool headerOnly) {
    ReplayReader reader(name, names, headerOnly);
    int lines = 0;
    auto line = [&](std::string_view l, int number) {
        lines = number;
        return reader.Line(l, number);
    };
    // Faults found in a line are kept in the reader and reach `error` through Finish.
    if (!(path ? LIMITS.Read(*path, "replay", line, error)
               : LIMITS.Split(text, name, line, error))) {
        return std::nullopt;
    }
    return reader.Finish(lines, error);
}

}  // namespace

std::optional<Replay> Replay::Parse(std::string_view text, std::string_view name,
                                    std::string& error, const InputNames* names) {
    return Read(nullptr, text, name, error, names, false);
}

std::optional<Replay> Replay::Load(const std::filesystem::path& path, std::string& error,
                                   const InputNames* names) {
    std::optional<Replay> replay = Read(&path, {}, path.string(), error, names, false);
    if (replay && replay->unchecked) {
        Log::Warning(path.string(),
                     ": a replay of an older game, with no end line to check it by; it plays "
                     "unchecked.");
    }
    return replay;
}

// No event lines are reached, so there are no names to check. The result has no frames, which
// makes Seconds and SourceCount 0 for it.
std::optional<Replay> Replay::LoadHeader(const std::filesystem::path& path, std::string& error) {
    return Read(&path, {}, path.string(), error, nullptr, true);
}

// This is the highest index plus one, not the number of different sources: events from source 2
// alone give 3. ReplayPlayer needs it so, because it uses the recorded index to pick a source.
size_t Replay::SourceCount() const {
    size_t count = 0;
    for (const Frame& f : frames) {
        for (const Event& e : f.events) {
            if (e.source < MAX_SOURCES) {
                count = std::max(count, e.source + 1);
            }
        }
    }
    return count;
}

double Replay::Seconds() const {
    // Summed as a double, since a float total would lose precision over up to a million small
    // steps.
    double seconds = 0.0;
    for (const Frame& f : frames) {
        seconds += f.frameTime;
    }
    return seconds;
}

// About what a line of the text takes: the frame line, and an event's line past its name.
constexpr size_t FRAME_BYTES = 32;
constexpr size_t EVENT_BYTES = 48;
// Room left in a file of the longest recording for its start lines (the settings store).
constexpr size_t HEADER_BYTES = size_t(8) << 20;

void ReplayRecorder::BeginFrame(float frameTime, glm::ivec2 screen) {
    if (_full) {
        return;
    }
    // The limits are tested before the frame is added, so the last one may run slightly past
    // MAX_SECONDS. With 8 MiB held back, 120 MiB remain, enough for 3,932,160 frame lines without
    // events, so there the frame limit comes first.
    if (_replay.frames.size() >= Replay::MAX_FRAMES || _seconds >= Replay::MAX_SECONDS ||
        _bytes + FRAME_BYTES > Replay::MAX_BYTES - HEADER_BYTES) {
        _full = true;
        return;
    }
    // The frame takes over the pending pause, which is then cleared so that one request marks one
    // frame.
    _replay.frames.push_back({frameTime, screen, _pausePending, {}});
    _pausePending = false;
    _seconds += frameTime;
    _bytes += FRAME_BYTES;
}

// Adds the event to the frame that BeginFrame opened last; events before the first frame are
// dropped. The time is ignored, as a replay orders input by frame.
void ReplayRecorder::Record(size_t source, double, const InputEvent& event) {
    if (_full || _replay.frames.empty()) {
        return;
    }
    const size_t bytes = EVENT_BYTES + event.name.size();
    if (source >= Replay::MAX_SOURCES || _events >= Replay::MAX_EVENTS ||
        _bytes + bytes > Replay::MAX_BYTES - HEADER_BYTES) {
        // The frame cannot be kept whole: the replay ends before it.
        _replay.frames.pop_back();
        // The counters still include the dropped frame, which does no harm: once _full is set,
        // neither method reads them again.
        _full = true;
        return;
    }
    _replay.frames.back().events.push_back({source, event});
    ++_events;
    _bytes += bytes;
}

// Keeps a reference, so the replay must outlive the player and stay unchanged while it plays. The
// sources are held by pointer, which keeps their addresses fixed while the vector grows.
ReplayPlayer::ReplayPlayer(const Replay& replay) : _replay(replay) {
    for (size_t i = 0; i < replay.SourceCount(); ++i) {
        _sources.push_back(std::make_unique<Source>());
    }
}

// Hands out plain pointers in index order while the player keeps ownership, so call
// RemoveSourcesFrom before the player is destroyed.
void ReplayPlayer::AddSourcesTo(InputSystem& input) {
    for (auto& s : _sources) {
        input.AddSource(s.get());
    }
}

void ReplayPlayer::RemoveSourcesFrom(InputSystem& input) {
    for (auto& s : _sources) {
        input.RemoveSource(s.get());
    }
}

// Moves one frame forward per call and queues its events, which wait in the sources until the
// input system polls them. After the last frame it returns false and leaves both outputs
// untouched.
bool ReplayPlayer::BeginFrame(InputSystem& input, float& frameTime, bool& pauseRequested) {
    if (_frame >= _replay.frames.size()) {
        return false;
    }
    const Replay::Frame& frame = _replay.frames[_frame++];
    for (const Replay::Event& e : frame.events) {
        // The reader keeps every index below MAX_SOURCES; a replay made in memory may not.
        if (e.source < _sources.size()) {
            _sources[e.source]->next.Push(e.event);
        }
    }
    input.SetScreenSize(frame.screen.x, frame.screen.y);
    frameTime = frame.frameTime;
    pauseRequested = frame.pauseRequested;
    return true;
}

}  // namespace ink
