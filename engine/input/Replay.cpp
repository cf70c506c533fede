/*
 * Stores recorded input as lines of text, reads it back and plays it again. ReplayRecorder
 * collects frames and events, Text writes them, and Parse rebuilds the Replay, with Load and
 * LoadHeader as its file front ends. Pause and event lines belong to the latest frame line before
 * them, so line order carries meaning. For playback, ReplayPlayer's sources are added to an
 * InputSystem, and each BeginFrame call queues one recorded frame on them.
 */
#include "engine/input/Replay.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/ScriptedInputSource.h"

namespace ink {
namespace {

// Enough digits that a float frame time reads back as the same float.
std::string Exact(float value) {
    // The longest finite result, such as -1.17549435e-38, has 15 characters and fits easily.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return buffer;
}

}  // namespace

std::string Replay::Text() const {
    std::ostringstream out;
    out << "inkfire-replay " << FORMAT << "\nseed " << seed << "\ncontent " << contentVersion
        << "\nstart " << start << '\n';
    // Zero stands for no day and must be left out, because Parse accepts only 1 to 31.
    if (day != 0) {
        out << "day " << day << '\n';
    }
    if (!result.empty()) {
        out << "result " << result << '\n';
    }
    // The key comes last on the line because it may contain spaces; the type and the value are
    // single words.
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
            // The time is written as 0.0 for every event: the frame it stands under places it, and
            // the order of lines keeps the order within that frame.
            out << '@' << e.source << ' ' << ScriptedInputSource::FormatLine(0.0, e.event) << '\n';
        }
    }
    return out.str();
}

// Stops at the first bad line, puts the name and position into error and returns nullopt. On
// success error is left untouched.
std::optional<Replay> Replay::Parse(std::string_view text, std::string_view name,
                                    std::string& error) {
    Replay replay;
    bool headerRead = false;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Load reads in binary mode, so a Windows line ending leaves a '\r' that would otherwise
        // end up in the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // "seed 42" splits into "seed" and "42". Without a space, find gives npos, so word takes
        // the whole line and rest is empty, as for "pause".
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        // The first line that is neither blank nor a comment must be the header, and its format
        // must equal FORMAT exactly.
        if (!headerRead) {
            if (word != "inkfire-replay") {
                return fail("not a replay (it should start with \"inkfire-replay\")");
            }
            if (rest != std::to_string(FORMAT)) {
                return fail("a replay of format " + rest + ", this game reads format " +
                            std::to_string(FORMAT));
            }
            headerRead = true;
        } else if (word == "seed") {
            unsigned long value = 0;
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
            // from_chars stops at the first character it can't use, so the end check is what
            // rejects "42x". Empty text fails through ec.
            if (ec != std::errc() || end != rest.data() + rest.size()) {
                return fail("the seed '" + rest + "' is not a whole number");
            }
            replay.seed = unsigned(value);
        } else if (word == "content") {
            replay.contentVersion = rest;
        } else if (word == "start") {
            replay.start = rest;
        } else if (word == "day") {
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), replay.day);
            if (ec != std::errc() || end != rest.data() + rest.size() || replay.day < 1 ||
                replay.day > 31) {
                return fail("the day '" + rest + "' is not a day of the month");
            }
        } else if (word == "result") {
            replay.result = rest;
        } else if (word == "setting" || word == "carry") {
            std::istringstream words(rest);
            std::string kind;
            std::string value;
            // Skips the space before the key, so getline takes the rest of the line whole, inner
            // spaces included. If nothing follows the value, key stays empty and is refused below.
            words >> kind >> value >> std::ws;
            std::string key;
            std::getline(words, key);
            std::variant<int, float> read;
            if (kind == "int") {
                int n = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                if (ec != std::errc() || end != value.data() + value.size()) {
                    return fail("the setting '" + value + "' is not a whole number");
                }
                read = n;
            } else if (kind == "float") {
                std::istringstream number(value);
                float x = 0.0f;
                // Reading the whole word must reach the end of the stream: "1.5x" yields 1.5 but
                // leaves the x, so eof is false and the line is refused.
                if (!(number >> x) || !number.eof()) {
                    return fail("the setting '" + value + "' is not a number");
                }
                read = x;
            } else {
                return fail("a setting is an int or a float, not '" + kind + "'");
            }
            if (key.empty()) {
                return fail("a setting needs its key");
            }
            (word == "setting" ? replay.settings : replay.carried)
                .insert_or_assign(std::move(key), read);
        } else if (word == "frame") {
            Frame frame;
            std::istringstream words(rest);
            // A frame time of zero is accepted, but a negative time or an empty screen is not.
            if (!(words >> frame.frameTime >> frame.screen.x >> frame.screen.y) ||
                frame.frameTime < 0.0f || frame.screen.x <= 0 || frame.screen.y <= 0) {
                return fail("a frame needs its time and screen size");
            }
            replay.frames.push_back(std::move(frame));
        } else if (word == "pause" && rest.empty()) {
            if (replay.frames.empty()) {
                return fail("a pause before the first frame");
            }
            replay.frames.back().pauseRequested = true;
        } else if (word.size() > 1 && word[0] == '@') {
            if (replay.frames.empty()) {
                return fail("an event before the first frame");
            }
            size_t source = 0;
            // Starts after the '@', so "@1" gives source 1.
            auto [end, ec] = std::from_chars(word.data() + 1, word.data() + word.size(), source);
            if (ec != std::errc() || end != word.data() + word.size()) {
                return fail("'" + word + "' is not a source index");
            }
            double time = 0.0;
            std::vector<std::pair<double, InputEvent>> events;
            std::string why;
            if (!ScriptedInputSource::ParseLine(rest, time, events, why)) {
                return fail(why);
            }
            // One line may yield several events. All go to the latest frame in order, and their
            // offsets are dropped.
            for (auto& [offset, event] : events) {
                replay.frames.back().events.push_back({source, std::move(event)});
            }
        } else {
            return fail("unknown line '" + word + "'");
        }
    }
    if (!headerRead) {
        // Makes an empty file report position 1 instead of 0.
        ++lineNumber;
        return fail("an empty file is not a replay");
    }
    return replay;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": the replay is missing or cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), error);
}

// Reads only up to the first frame line, so a long replay needn't be parsed to learn its seed,
// settings or result. The returned Replay has no frames. Text writes these fields before the
// frames, which is what makes stopping there enough.
std::optional<Replay> Replay::LoadHeader(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": the replay is missing or cannot be read";
        return std::nullopt;
    }
    std::string header;
    for (std::string line; std::getline(in, line) && !line.starts_with("frame ");) {
        header += line;
        header += '\n';
    }
    return Parse(header, path.string(), error);
}

// Gives the highest index plus one, not the number of distinct sources: events from sources 0 and
// 2 give 3, so every recorded index fits. Without events it is 0.
size_t Replay::SourceCount() const {
    size_t count = 0;
    for (const Frame& f : frames) {
        for (const Event& e : f.events) {
            count = std::max(count, e.source + 1);
        }
    }
    return count;
}

double Replay::Seconds() const {
    double seconds = 0.0;
    for (const Frame& f : frames) {
        seconds += f.frameTime;
    }
    return seconds;
}

// A pending pause goes to this one frame and is then cleared, so it isn't recorded twice.
void ReplayRecorder::BeginFrame(float frameTime, glm::ivec2 screen) {
    _replay.frames.push_back({frameTime, screen, _pausePending, {}});
    _pausePending = false;
}

void ReplayRecorder::Record(size_t source, double, const InputEvent& event) {
    // An event before the first frame has nothing to belong to and is dropped; Parse refuses such
    // a line too.
    if (!_replay.frames.empty()) {
        _replay.frames.back().events.push_back({source, event});
    }
}

ReplayPlayer::ReplayPlayer(const Replay& replay) : _replay(replay) {
    // Makes a source for every index up to the highest, even unused ones, so that BeginFrame can
    // index _sources by e.source.
    for (size_t i = 0; i < replay.SourceCount(); ++i) {
        _sources.push_back(std::make_unique<Source>());
    }
}

// Adds them in index order, so InputSystem polls them in the recorded order.
void ReplayPlayer::AddSourcesTo(InputSystem& input) {
    for (auto& s : _sources) {
        input.AddSource(s.get());
    }
}

// Call this before the player is destroyed, since InputSystem keeps plain pointers to its sources,
// and not from inside a Poll.
void ReplayPlayer::RemoveSourcesFrom(InputSystem& input) {
    for (auto& s : _sources) {
        input.RemoveSource(s.get());
    }
}

// Call it before InputSystem::BeginFrame, so that the events are queued before the poll and
// positions are scaled with the recorded screen size. After the last frame it returns false and
// leaves frameTime and pauseRequested unchanged.
bool ReplayPlayer::BeginFrame(InputSystem& input, float& frameTime, bool& pauseRequested) {
    if (_frame >= _replay.frames.size()) {
        return false;
    }
    const Replay::Frame& frame = _replay.frames[_frame++];
    for (const Replay::Event& e : frame.events) {
        _sources[e.source]->next.Push(e.event);
    }
    input.SetScreenSize(frame.screen.x, frame.screen.y);
    frameTime = frame.frameTime;
    pauseRequested = frame.pauseRequested;
    return true;
}

}  // namespace ink
