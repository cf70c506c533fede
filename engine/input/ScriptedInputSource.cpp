/*
 * Parses timed input scripts, writes single events back as script lines, and delivers a loaded
 * script as time passes. LineReader splits a line and keeps its first error, ReadLine turns the
 * words into events with offsets from the line's time, and both Parse and ParseLine build on it.
 * Parse makes one list sorted by time, which Poll walks through once with the cursor _next.
 * UseBindings has to come before Parse or LoadFile if names are to be checked against the
 * bindings.
 */
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/TextLines.h"
#include "engine/input/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/StdCompat.h"

namespace ink {
namespace {

// Frame start times are sums of float frame times, so a frame meant to start at 0.70 s can
// land a hair below it; an event must not slip a whole frame for that.
constexpr double TIME_EPSILON = 1e-5;

using Type = InputEvent::Type;

// Reads the words of one line and turns them into events; the first failure stops it and
// leaves the reason in `error`.
class LineReader {
public:
    // Splits at spaces, tabs and carriage returns, so indented lines and CRLF files read the same.
    // Runs of blanks count as one, so a word is never empty and Empty may look at its first
    // character. The words are views into `line`, which must outlive the reader.
    explicit LineReader(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
                ++i;
            }
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            if (i > start) {
                _words.push_back(line.substr(start, i - start));
            }
        }
    }

    // A `#` starts a comment only at the beginning of the line's first word. Further along it is
    // an ordinary word and usually ends up as an error in AtEnd.
    bool Empty() const { return _words.empty() || _words[0].front() == '#'; }
    const std::string& Error() const { return _error; }

    // The next word, or nothing (with the error) when the line ends before it.
    std::optional<std::string_view> Word(std::string_view what) {
        // `what` names the missing part for the message. The position moves on only when there is
        // a word, so callers read strictly from left to right.
        if (_at >= _words.size()) {
            Fail("missing " + std::string(what));
            return std::nullopt;
        }
        return _words[_at++];
    }

    // The whole word has to be a finite number: "1.5s", "inf" and "nan" are refused. Callers must
    // test the optional itself, since 0 is a valid value.
    std::optional<double> Number(std::string_view what) {
        auto word = Word(what);
        if (!word) {
            return std::nullopt;
        }
        double value = 0.0;
        auto [end, ec] = FromChars(word->data(), word->data() + word->size(), value);
        if (ec != std::errc() || end != word->data() + word->size() || !std::isfinite(value)) {
            Fail(std::string("'").append(*word).append("' is not a number (").append(what) + ")");
            return std::nullopt;
        }
        return value;
    }

    // Both bounds are allowed. When Number already failed, its empty result passes through and its
    // message stays.
    std::optional<double> NumberIn(std::string_view what, double low, double high) {
        auto value = Number(what);
        if (value && (*value < low || *value > high)) {
            std::ostringstream out;
            out << std::string(what) << " " << *value << " is outside " << low << ".." << high;
            Fail(out.str());
            return std::nullopt;
        }
        return value;
    }

    // Negative values are accepted; "1.0" and values beyond an int are not.
    std::optional<int> Integer(std::string_view what) {
        auto word = Word(what);
        if (!word) {
            return std::nullopt;
        }
        int value = 0;
        auto [end, ec] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (ec != std::errc() || end != word->data() + word->size()) {
            Fail(std::string("'").append(*word).append("' is not a whole number (").append(what) +
                 ")");
            return std::nullopt;
        }
        return value;
    }

    std::optional<Key> KeyWord() {
        auto word = Word("key name");
        if (!word) {
            return std::nullopt;
        }
        const Key key = KeyFromName(*word);
        // KeyFromName answers Key::Unknown for a name it does not have, so the word "Unknown"
        // itself cannot be used in a script either.
        if (key == Key::Unknown) {
            Fail("unknown key name '" + std::string(*word) + "'");
            return std::nullopt;
        }
        return key;
    }

    // Coordinates are fractions from 0 to 1, not pixels. Reading stops at a bad x, so the error is
    // about the first wrong word.
    std::optional<glm::vec2> Position() {
        auto x = NumberIn("x", 0.0, 1.0);
        if (!x) {
            return std::nullopt;
        }
        auto y = NumberIn("y", 0.0, 1.0);
        if (!y) {
            return std::nullopt;
        }
        return glm::vec2(float(*x), float(*y));
    }

    // True, and past it, when the next word is `word`.
    bool OptionalWord(std::string_view word) {
        if (_at >= _words.size() || _words[_at] != word) {
            return false;
        }
        ++_at;
        return true;
    }

    // An optional trailing number: nothing there is fine.
    std::optional<double> OptionalDuration(double fallback) {
        if (_at >= _words.size()) {
            return fallback;
        }
        // HUGE_VAL leaves the duration without an upper limit, while Number has already refused
        // infinity. A negative duration fails, so a release cannot come before its press.
        return NumberIn("press duration", 0.0, HUGE_VAL);
    }

    // Called last for each verb, so that leftover words make the line fail instead of being
    // silently ignored.
    bool AtEnd() {
        if (_at < _words.size()) {
            Fail("unexpected '" + std::string(_words[_at]) + "' at the end of the line");
            return false;
        }
        return true;
    }

    // Keeps the first message, because later failures tend to follow from it.
    void Fail(std::string message) {
        if (_error.empty()) {
            _error = std::move(message);
        }
    }

private:
    std::vector<std::string_view> _words;
    size_t _at = 0;
    std::string _error;
};

// Parse adds the offsets to the time, while ParseLine hands both to its caller separately.
struct Parsed {
    double time;
    std::vector<std::pair<double, InputEvent>> events;  // offsets from `time`
};

// One non-blank line into its events; false with the reader's error on a bad line.
bool ReadLine(LineReader& r, const InputNames* names, Parsed& out) {
    // Without names, any button or axis name is accepted. With them, a name must be in the set of
    // its own kind, so an axis name after `down` is an error unless a button shares it.
    auto known = [&r, names](bool button, std::string_view name) {
        const char* what = button ? "button" : "axis";
        if (names && !(button ? names->buttons : names->axes).contains(name)) {
            r.Fail(std::string("unknown ")
                       .append(what)
                       .append(" name '")
                       .append(name)
                       .append("' (not in the input bindings)"));
            return false;
        }
        return true;
    };
    auto time = r.Number("time in seconds");
    if (!time) {
        return false;
    }
    // Zero is fine, and it is the time that replay event lines carry.
    if (*time < 0.0) {
        r.Fail("time is negative");
        return false;
    }
    out.time = *time;
    auto verb = r.Word("verb after the time");
    if (!verb) {
        return false;
    }
    auto add = [&out](double offset, InputEvent e) {
        out.events.emplace_back(offset, std::move(e));
    };

    if (*verb == "down" || *verb == "up" || *verb == "press") {
        auto button = r.Word("button name");
        if (!button || !known(true, *button)) {
            return false;
        }
        // Copied into a string, because the word is a view into the line and the events live on
        // after it.
        const std::string name(*button);
        // Becomes two events: "2 press Jump 0.5" gives a down at 2 and an up at 2.5. Nothing is
        // added until the duration and the end of the line were checked.
        if (*verb == "press") {
            auto duration = r.OptionalDuration(ScriptedInputSource::DEFAULT_PRESS_SECONDS);
            if (!duration || !r.AtEnd()) {
                return false;
            }
            add(0.0, InputEvent::Named(Type::ButtonDown, name));
            add(*duration, InputEvent::Named(Type::ButtonUp, name));
            return true;
        }
        Type type = *verb == "down" ? Type::ButtonDown : Type::ButtonUp;
        // `same` is looked for after `down` alone; behind `up` it is left over and AtEnd refuses
        // it. FormatLine writes the word for ButtonDownAlso, so that this event type survives a
        // round trip.
        if (type == Type::ButtonDown && r.OptionalWord("same")) {
            type = Type::ButtonDownAlso;
        }
        add(0.0, InputEvent::Named(type, name));
        // The event is already in `out` when the end of the line is checked. On a failure both
        // callers throw the whole Parsed away, so a half-read line has no effect.
        return r.AtEnd();
    }
    if (*verb == "axis") {
        auto axis = r.Word("axis name");
        if (!axis || !known(false, *axis)) {
            return false;
        }
        auto value = r.NumberIn("axis value", -1.0, 1.0);
        if (!value) {
            return false;
        }
        add(0.0, InputEvent::Named(Type::SetAxis, std::string(*axis), float(*value)));
        return r.AtEnd();
    }
    if (*verb == "key") {
        auto action = r.Word("key action (down, up or press)");
        if (!action) {
            return false;
        }
        // Tested before the key is read, so a line with a wrong action is reported for that and
        // not for its key name.
        if (*action != "down" && *action != "up" && *action != "press") {
            r.Fail("unknown key action '" + std::string(*action) +
                   "' (expected down, up or press)");
            return false;
        }
        auto key = r.KeyWord();
        if (!key) {
            return false;
        }
        // The key form of the button `press` above, with the same default duration and the same
        // pair of events.
        if (*action == "press") {
            auto duration = r.OptionalDuration(ScriptedInputSource::DEFAULT_PRESS_SECONDS);
            if (!duration || !r.AtEnd()) {
                return false;
            }
            add(0.0, InputEvent::OfKey(Type::KeyDown, *key));
            add(*duration, InputEvent::OfKey(Type::KeyUp, *key));
            return true;
        }
        add(0.0, InputEvent::OfKey(*action == "down" ? Type::KeyDown : Type::KeyUp, *key));
        return r.AtEnd();
    }
    if (*verb == "touch") {
        auto finger = r.Integer("finger id");
        if (!finger) {
            return false;
        }
        auto action = r.Word("touch action (begin, move or end)");
        if (!action) {
            return false;
        }
        // Handled before the position is read, since an `end` carries none; coordinates after it
        // are an error.
        if (*action == "end") {
            add(0.0, InputEvent::OfFinger(Type::TouchEnd, *finger));
            return r.AtEnd();
        }
        if (*action != "begin" && *action != "move") {
            r.Fail("unknown touch action '" + std::string(*action) +
                   "' (expected begin, move or end)");
            return false;
        }
        auto position = r.Position();
        if (!position) {
            return false;
        }
        add(0.0, InputEvent::OfFinger(*action == "begin" ? Type::TouchBegin : Type::TouchMove,
                                      *finger, *position));
        return r.AtEnd();
    }
    if (*verb == "pointer") {
        auto position = r.Position();
        if (!position) {
            return false;
        }
        add(0.0, InputEvent::Pointer(*position));
        return r.AtEnd();
    }
    r.Fail("unknown verb '" + std::string(*verb) +
           "' (expected down, up, press, axis, key, touch or pointer)");
    return false;
}

}  // namespace

// Sets two things that work at different times: _names makes Parse refuse unknown button and axis
// names, and _controls changes how Poll passes on key events. A script parsed earlier is not
// checked again.
void ScriptedInputSource::UseBindings(const InputBindings& bindings) {
    _controls = std::make_unique<BoundControls>(bindings);
    _names = bindings.Names();
}

// A blank or comment line is an error here, unlike in Parse, because the caller expects events
// from this line. `time` and `events` are set on success alone. The error has no file name or line
// number, so the caller can add its own.
bool ScriptedInputSource::ParseLine(std::string_view line, double& time,
                                    std::vector<std::pair<double, InputEvent>>& events,
                                    std::string& error, const InputNames* names) {
    LineReader reader(line);
    Parsed parsed;
    if (reader.Empty()) {
        error = "an empty line";
        return false;
    }
    if (!ReadLine(reader, names, parsed)) {
        error = reader.Error();
        return false;
    }
    time = parsed.time;
    events = std::move(parsed.events);
    return true;
}

// Writes what ParseLine reads back as the same event. A `press` does not occur, as it is two
// events by the time it gets here.
std::string ScriptedInputSource::FormatLine(double time, const InputEvent& e) {
    std::ostringstream out;
    // Nine significant digits bring each float back exactly: 0.1f is written as 0.100000001. With
    // the default of six, a replayed axis or position could differ from the recorded one.
    out.precision(9);
    out << time << ' ';
    switch (e.type) {
        case Type::KeyDown:
            out << "key down " << KeyName(e.key);
            break;
        case Type::KeyUp:
            out << "key up " << KeyName(e.key);
            break;
        case Type::ButtonDown:
            out << "down " << e.name;
            break;
        case Type::ButtonDownAlso:
            out << "down " << e.name << " same";
            break;
        case Type::ButtonUp:
            out << "up " << e.name;
            break;
        case Type::SetAxis:
            out << "axis " << e.name << ' ' << e.value;
            break;
        case Type::TouchBegin:
            out << "touch " << e.finger << " begin " << e.position.x << ' ' << e.position.y;
            break;
        case Type::TouchMove:
            out << "touch " << e.finger << " move " << e.position.x << ' ' << e.position.y;
            break;
        case Type::TouchEnd:
            out << "touch " << e.finger << " end";
            break;
        case Type::PointerMove:
            out << "pointer " << e.position.x << ' ' << e.position.y;
            break;
    }
    return out.str();
}

// The old script is dropped first, and the new one is stored only when all lines were good. After
// a failure the source therefore has no events.
bool ScriptedInputSource::Parse(std::string_view text, std::string_view sourceName,
                                std::string& error) {
    _events.clear();
    _next = 0;
    std::vector<TimedEvent> events;
    double previous = 0.0;
    int lineNumber = 0;
    size_t start = 0;
    // `<=` also visits the piece after a final newline, which is blank and skipped. The step past
    // it makes `start` larger than the size, which ends the loop, for empty text too.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        LineReader reader(line);
        if (reader.Empty()) {
            continue;
        }
        Parsed parsed;
        bool ok = ReadLine(reader, _names ? &*_names : nullptr, parsed);
        // Equal times are allowed, and such events keep their file order. The comparison is with
        // the earlier line's own time, not with a release: after "1 press Jump 5" a line at 2 is
        // fine, although the release comes at 6.
        if (ok && parsed.time < previous) {
            std::ostringstream out;
            out << "time " << parsed.time << " goes backwards (an earlier line is at " << previous
                << ")";
            reader.Fail(out.str());
            ok = false;
        }
        if (!ok) {
            error =
                std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + reader.Error();
            return false;
        }
        previous = parsed.time;
        for (auto& [offset, e] : parsed.events) {
            events.push_back({parsed.time + offset, std::move(e)});
        }
    }
    // Releases of `press` lines land later than the lines after them; stable, so events of
    // one time keep file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    _events = std::move(events);
    return true;
}

bool ScriptedInputSource::LoadFile(const std::filesystem::path& path, std::string& error) {
    // Read within the limits a replay has: a script is written by hand, or made from a replay.
    const TextLines limits{Replay::MAX_BYTES, Replay::MAX_LINE};
    std::string text;
    const bool read = limits.Read(
        path, "input script",
        [&text](std::string_view line, int) {
            // Each line gets its newline back, so Parse counts the same lines and its errors point
            // to the right place in the file.
            text.append(line).push_back('\n');
            return true;
        },
        error);
    // Parse is not reached in this case, so the old script has to be cleared here. A failed load
    // then leaves the same empty state as a failed parse.
    if (!read) {
        _events.clear();
        _next = 0;
        return false;
    }
    return Parse(text, path.string(), error);
}

// Delivers the events that are due and not yet delivered. A long frame may bring several at once,
// in order; the cursor does not go back, so an earlier `time` in a later call repeats nothing.
void ScriptedInputSource::Poll(double time, InputEvents& events) {
    // Runs on each poll, even when no event is due, and before this poll's keys go through the
    // same controls.
    if (_controls) {
        _controls->ApplyRebind(events);
    }
    // With the tolerance, an event at 0.70 is delivered in a frame that starts at 0.699995, since
    // 0.699995 + 0.00001 is past 0.70.
    while (_next < _events.size() && _events[_next].time <= time + TIME_EPSILON) {
        const InputEvent& e = _events[_next++].event;
        const bool key = e.type == Type::KeyDown || e.type == Type::KeyUp;
        // With bindings, keys pass through the bound controls. Without them a key event is
        // delivered as it is, like the button, axis, touch and pointer events.
        if (key && _controls) {
            _controls->SetKey(e.key, e.type == Type::KeyDown, events);
        } else {
            e.DeliverTo(events);
        }
    }
}

}  // namespace ink
