/*
 * Reads the command line in one pass from left to right, then checks the flags against each other.
 * Each flag either sets its field or stops the parse with one line in `error`, so a caller gets a
 * full set of options or none. Two lambdas made anew for each flag do the shared work: `value`
 * takes the next argument, and `positive` builds on it for numbers above zero. A flag given twice
 * keeps its last value.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "engine/core/StdCompat.h"
#include "game/bot/BotSkill.h"
#include "game/flow/GameController.h"
#include "game/model/GameModel.h"

namespace {

// The whole text has to be the number: for "60x" the parse stops at the x, `ptr` falls short of
// `end` and the text is refused. An out-of-range number is refused through `ec`.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = ink::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The ranges here are plain text, while Parse takes its limits from GameController, GameModel and
// MAX_FPS; when one of those changes, this text has to change with it.
const char* Options::Usage() {
    return "usage: inkfire [options]\n"
           "  --headless           run without window or sound (fixed frame rate)\n"
           "  --windowed           open a window (default when a display exists)\n"
           "  --fullscreen         open full screen (F11 toggles)\n"
           "  --scene NAME         start in scene NAME instead of the content's first scene\n"
           "  --survival N         start a survival match at location N (0 to 5)\n"
           "  --level N            start level N (1 to 20)\n"
           "  --bot                an autopilot plays, through the controls a person uses\n"
           "  --bot-skill NAME     the autopilot plays as an expert (default) or a casual player\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of simulated time\n"
           "  --fps N              headless frame rate, 1 to 1000 (default 60)\n"
           "  --seed N             seed the random generator so a run repeats\n"
           "  --data-dir DIR       keep the settings store in DIR (\"\": in memory only)\n"
           "  --content DIR        read content from DIR\n"
           "  --input-script FILE  feed input from a timeline file (see README)\n"
           "  --replay FILE        watch a recorded match again, to the same end\n"
           "  --trace FILE         write one JSON line of match state per simulated second\n"
           "  --log FILE           also write the log to FILE, debug lines included\n"
           "  --verbose            show the whole log on the console, debug lines included\n"
           "  --screenshot FILE    save the last frame of a windowed run as PNG\n"
           "  --dev                run as inside the development editor\n"
           "  --help               show this text\n";
}

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // An empty value is refused (it would read as not given), but for --data-dir, whose
        // "" keeps the store in memory.
        auto value = [&](std::string& out) {
            // A following argument that starts with two dashes counts as the next flag, so
            // "--scene --headless" reports a missing value instead of looking for a scene of that
            // name. A single dash passes: "--seconds -5" gets as far as the number check and is
            // refused there.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = flag + " needs a value";
                return false;
            }
            if (args[i + 1].empty() && flag != "--data-dir") {
                error = flag + " needs a value, not \"\"";
                return false;
            }
            // Steps `i` onto the value, so the loop's own increment goes on to the next flag.
            // `flag` still refers to the flag's text, which the error messages rely on.
            out = args[++i];
            return true;
        };
        // `out` is an optional, and the type it holds decides how the text is parsed: int for
        // --frames and --fps, double for --seconds. It is written only once the number has passed,
        // so it stays unset on failure.
        auto positive = [&](auto& out, const char* what) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            using T = std::decay_t<decltype(*out)>;
            T number{};
            // Written as not above zero, rather than as zero or below, so that NaN fails too,
            // since every comparison with it is false. Infinity is above zero and needs the check
            // of its own.
            if (!ParseNumber(text, number) || !(number > T(0)) ||
                (std::is_floating_point_v<T> && !std::isfinite(double(number)))) {
                error = flag + " needs " + what + ", not \"" + text + "\"";
                return false;
            }
            out = number;
            return true;
        };
        std::string text;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--windowed") {
            o.windowed = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--dev") {
            o.dev = true;
        } else if (flag == "--bot") {
            o.bot = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--help" || flag == "-h") {
            // Help does not end the parse: a bad flag after it still fails the whole command line.
            o.help = true;
        } else if (flag == "--bot-skill") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (!BotSkill::Named(text)) {
                error = "--bot-skill needs expert or casual, not \"" + text + "\"";
                return std::nullopt;
            }
            // Choosing a skill turns the autopilot on, so --bot need not be given as well. Only
            // the name is kept, already known to BotSkill::Named.
            o.bot = true;
            o.botSkill = text;
        } else if (flag == "--scene") {
            if (!value(o.scene)) {
                return std::nullopt;
            }
        } else if (flag == "--survival") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Location 0 is a real one, so `positive` cannot be used here. With LOCATION_COUNT at
            // 6, 5 would be the last accepted, as the message works out.
            int location = -1;
            if (!ParseNumber(text, location) || location < 0 ||
                location >= GameController::LOCATION_COUNT) {
                error = "--survival needs a location from 0 to " +
                        std::to_string(GameController::LOCATION_COUNT - 1) + ", not \"" + text +
                        "\"";
                return std::nullopt;
            }
            o.survival = location;
        } else if (flag == "--level") {
            if (!value(text)) {
                return std::nullopt;
            }
            int level = 0;
            if (!ParseNumber(text, level) || level < 1 || level > GameModel::LevelIndexMax) {
                error = "--level needs a level from 1 to " +
                        std::to_string(GameModel::LevelIndexMax) + ", not \"" + text + "\"";
                return std::nullopt;
            }
            o.level = level;
        } else if (flag == "--frames") {
            if (!positive(o.frames, "a whole number of frames above 0")) {
                return std::nullopt;
            }
        } else if (flag == "--seconds") {
            if (!positive(o.seconds, "a number of seconds above 0")) {
                return std::nullopt;
            }
        } else if (flag == "--fps") {
            // Options::fps is a plain int with a default, while `positive` fills an optional, so
            // the number passes through a local one.
            std::optional<int> fps;
            if (!positive(fps, "a whole frame rate from 1 to 1000")) {
                return std::nullopt;
            }
            // Beyond this a step is too short for the physics and a run never ends.
            if (*fps > MAX_FPS) {
                // `value` has moved `i` on, so args[i] is the text given for the rate, not the
                // flag.
                error = "--fps needs a whole frame rate from 1 to 1000, not \"" + args[i] + "\"";
                return std::nullopt;
            }
            o.fps = *fps;
        } else if (flag == "--seed") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Zero is a valid seed, which is why this does not go through `positive`.
            unsigned seed = 0;
            if (!ParseNumber(text, seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (flag == "--data-dir") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Goes through `text` because the field is an optional: an empty string given here
            // stays distinct from no --data-dir at all.
            o.dataDir = text;
        } else if (flag == "--content") {
            if (!value(o.contentDir)) {
                return std::nullopt;
            }
        } else if (flag == "--input-script") {
            if (!value(o.inputScript)) {
                return std::nullopt;
            }
        } else if (flag == "--replay") {
            if (!value(o.replay)) {
                return std::nullopt;
            }
        } else if (flag == "--trace") {
            if (!value(o.trace)) {
                return std::nullopt;
            }
        } else if (flag == "--log") {
            if (!value(o.log)) {
                return std::nullopt;
            }
        } else if (flag == "--screenshot") {
            if (!value(o.screenshot)) {
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + flag + "\" (try --help)";
            return std::nullopt;
        }
    }
    // These checks come after the loop so that the order of the flags does not matter. "--survival
    // 2 --level 3" adds up to 2 and is refused. A scene counts as given when its name is not
    // empty, which holds because `value` refuses empty names.
    if (int(o.survival.has_value()) + int(o.level.has_value()) + int(!o.scene.empty()) > 1) {
        error = "--survival, --level and --scene each choose where to start; give one";
        return std::nullopt;
    }
    // --bot-skill is caught here too, since it sets `bot`. --fps is not among the tests: its field
    // has a default and does not tell whether the flag was given.
    if (!o.replay.empty() && (o.survival || o.level || !o.scene.empty() || o.seed || o.bot ||
                              !o.inputScript.empty() || o.frames || o.seconds)) {
        error =
            "--replay brings its own start, seed and input; it cannot be combined with "
            "--survival, --level, --scene, --seed, --bot, --input-script, --frames or --seconds";
        return std::nullopt;
    }
    if (o.headless && (o.windowed || o.fullscreen)) {
        error = "--headless cannot be combined with --windowed or --fullscreen";
        return std::nullopt;
    }
    return o;
}
