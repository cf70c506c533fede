#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class RunTest : public ::testing::Test {
protected:
    // Returned without blanks around it, so the caller adds the space. The path goes to the shell
    // unquoted and therefore relies on a temporary path that holds no blanks.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    // Must stay above `dir`: members are initialised in the order they are declared, and `dir` is
    // a reference bound to what this object's Path() returns. GoogleTest builds a new fixture for
    // each test, so no two tests share a folder.
    const ink::test::TempFolder temp;
    const fs::path& dir = temp.Path();
};

// `args` is pasted into a shell command, which is why '' in it reaches the game as an empty
// argument. `message` need only be part of the line printed.
struct BadFlag {
    const char* args;
    const char* message;
};

TEST_F(RunTest, BadFlagsGetOneLineAndExitCodeTwo) {
    // Limits are tried from both sides where a range has two: levels 0 and 21 around 1 to 20,
    // rates 0 and 2147483647 around 1 to 1000. The large rate is the highest 32-bit signed value,
    // so it still reads as a whole number and has to be refused by the range.
    for (const BadFlag& c : {BadFlag{"--frobnicate", "unknown option \"--frobnicate\""},
                             BadFlag{"--frames", "--frames needs a value"},
                             BadFlag{"--frames ten", "--frames needs a whole number"},
                             BadFlag{"--fps 0", "--fps needs a whole frame rate from 1 to 1000"},
                             BadFlag{"--fps 2147483647", "--fps needs a whole frame rate from 1"},
                             BadFlag{"--seconds -1", "--seconds needs a number of seconds above 0"},
                             BadFlag{"--headless --fullscreen", "cannot be combined"},
                             BadFlag{"--level 21", "--level needs a level from 1 to 20"},
                             BadFlag{"--level 0", "--level needs a level from 1 to 20"},
                             BadFlag{"--bot-skill pro", "--bot-skill needs expert or casual"},
                             BadFlag{"--level 3 --survival 1", "give one"},
                             // An empty value would read as none given.
                             BadFlag{"--replay ''", "--replay needs a value, not \"\""},
                             BadFlag{"--scene ''", "--scene needs a value, not \"\""},
                             BadFlag{"--content ''", "--content needs a value, not \"\""},
                             BadFlag{"--trace ''", "--trace needs a value, not \"\""},
                             BadFlag{"--log ''", "--log needs a value, not \"\""},
                             BadFlag{"--screenshot ''", "--screenshot needs a value, not"},
                             BadFlag{"--input-script ''", "--input-script needs a value"}}) {
        const RunResult r = RunInkfire(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        // stdout and stderr arrive together, so a usage text or a second message on either would
        // raise this count.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST_F(RunTest, HeadlessRunWritesATraceLineEachSimulatedSecondAndOneAtTheEnd) {
    const fs::path trace = dir / "t.jsonl";
    // No --fps is given: 120 frames come out as the 2.0 s expected below, which is 60 frames a
    // second.
    const RunResult r = RunInkfire("--headless --scene Menu --frames 120 --trace " +
                                   trace.string() + " " + DataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("inkfire: scene Menu, 2.0 s"), std::string::npos) << r.output;
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Two whole seconds give two lines, and the end of the run adds the third.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["scene"], "Menu");
    // The tolerance is a little over one frame (1/60 s is about 0.0167), so the line may come from
    // the frame just past the second.
    EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 0.02);
    EXPECT_NEAR(lines[1]["time"].get<double>(), 2.0, 0.02);
    EXPECT_TRUE(lines[2].value("end", false));
}

TEST_F(RunTest, TheAutopilotPlaysASurvivalMatch) {
    const RunResult r =
        RunInkfire("--headless --survival 0 --bot --seed 2 --seconds 30 " + DataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Standing still nobody kills anything; the autopilot has by now.
    const size_t kills = r.output.find("kills ");
    // Has to stop the test here: npos + 6 wraps round to 5, and the number would then be read from
    // unrelated text.
    ASSERT_NE(kills, std::string::npos) << r.output;
    EXPECT_GT(std::stoi(r.output.substr(kills + 6)), 0) << r.output;
}

TEST_F(RunTest, ASceneWithAnUnknownComponentFailsNamingFileAndField) {
    // A full copy leaves the shared content folder untouched and makes the added scene the only
    // thing wrong with this one.
    fs::copy(INKFIRE_CONTENT_DIR_FOR_TESTS, dir / "content", fs::copy_options::recursive);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the game is started.
    std::ofstream(dir / "content" / "scenes" / "Broken.json")
        << R"({"entities": [{"name": "Cam", "components": [{"type": "Bogus", "size": 1}]}]})";
    const RunResult r = RunInkfire("--headless --frames 1 --scene Broken --content " +
                                   (dir / "content").string() + " " + DataDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Broken.json"), std::string::npos) << r.output;
    // The path counts from 0: the first entity, its first component, the field `type`.
    EXPECT_NE(r.output.find("/entities/0/components/0/type"), std::string::npos) << r.output;
}

TEST_F(RunTest, AnUnreadableInputScriptNamesTheLine) {
    const fs::path script = dir / "input.txt";
    std::ofstream(script) << "0.00 down Fire1\n0.50 jump Fire1\n";
    const RunResult r = RunInkfire("--headless --frames 1 --scene Menu --input-script " +
                                   script.string() + " " + DataDir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(":2"), std::string::npos) << r.output;
}

// Files named on the command line that cannot serve stop the run before it starts.
TEST_F(RunTest, UnusableFilesStopTheRunWithOneClearLine) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    std::ofstream(dir / "button.txt") << "0.00 down Fire9\n";
    std::ofstream(dir / "axis.txt") << "0.00 axis Vertcal 1\n";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--input-script " + folder.string(), "is a folder, not a file"},
        {"--log " + folder.string(), "Cannot open the log file " + folder.string()},
        {"--input-script " + (dir / "button.txt").string(), "button.txt:1: unknown button name"},
        {"--input-script " + (dir / "axis.txt").string(), "axis.txt:1: unknown axis name"},
    };
    for (const Case& c : cases) {
        const RunResult r =
            RunInkfire("--headless --frames 1 --scene Menu " + c.args + " " + DataDir());
        EXPECT_EQ(r.exitCode, 1) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(r.output.find("stderr only"), std::string::npos) << r.output;
    }
}

// A replay that cannot be played stops the run with one line naming it, and never crashes or
// hangs it: a folder, an endless device, a FIFO nobody writes, a source index that once wrapped
// to none, a name the bindings do not define, a replay cut short.
TEST_F(RunTest, AReplayThatCannotPlayStopsTheRunWithOneLine) {
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    const fs::path fifo = dir / "fifo";
    // Opening a FIFO to read blocks until somebody opens it to write. RunInkfire has no timeout,
    // so a game that simply opened this one would hang the test as well.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string header = "inkfire-replay 1\nseed 1\nstart survival 0\nframe 0.02 64 64\n";
    // The index is 2^64 - 1, the highest 64-bit unsigned value; adding one to it gives 0.
    std::ofstream(dir / "wrap.replay") << header << "@18446744073709551615 0 axis Horizontal 1\n";
    std::ofstream(dir / "name.replay") << header << "@0 0 down Fire9\n";
    std::ofstream(dir / "cut.replay") << "inkfire-replay 2\nseed 1\nstart survival 0\n";
    struct Case {
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {folder, "the replay is a folder, not a file"},
        {"/dev/zero", "the replay is not a regular file"},
        {fifo, "the replay is not a regular file"},
        {dir / "wrap.replay", "wrap.replay:5: '@18446744073709551615' is not a source index"},
        {dir / "name.replay", "name.replay:5: unknown button name 'Fire9'"},
        {dir / "cut.replay", "cut.replay:4: the replay is cut short"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunInkfire("--headless --replay " + c.file.string() + " " + DataDir());
        EXPECT_EQ(r.exitCode, 1) << c.file << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.file << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

// Where a run cannot have what it asked for, it says so in one line: a content folder whose name
// is too long for the system, a log or trace on a device that takes no writes, bindings that do
// not read (broken content, not a window that failed to open).
TEST_F(RunTest, FaultsOfTheRunsOwnFilesAreSaidOnce) {
    fs::copy(INKFIRE_CONTENT_DIR_FOR_TESTS, dir / "content", fs::copy_options::recursive);
    // Valid JSON of the wrong shape: it parses, and fails only when a number is found where the
    // buttons should be.
    std::ofstream(dir / "content" / "input.json", std::ios::trunc) << R"({"buttons": 3})";
    // At 60 frames a second, 90 frames last 1.5 s, so a trace has a line due at second 1 and
    // another at the end. Both fail on /dev/full, yet the fault may be told only once.
    const std::string run = "--headless --frames 90 --scene Menu " + DataDir() + " ";
    struct Case {
        std::string args;
        std::string message;
        int exitCode;
    };
    // A log or trace that cannot be written does not fail the run, hence exit code 0; content that
    // cannot be used does. On Linux a file name may have 255 bytes, so 5000 are refused by the
    // system itself.
    const Case cases[] = {
        {"--content " + std::string(5000, 'c'), "does not exist (File name too long)", 1},
        {"--log /dev/full", "Cannot write the log file /dev/full (No space left on device)", 0},
        {"--trace /dev/full", "Cannot write the trace (No space left on device)", 0},
        {"--content " + (dir / "content").string(), "broken content: " + (dir / "content").string(),
         1},
    };
    for (const Case& c : cases) {
        const RunResult r = RunInkfire(run + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.substr(0, 80) << ": " << r.output;
        size_t said = 0;
        // Counts the message wherever it stands, not lines, since these runs may print other
        // things too.
        for (size_t at = r.output.find(c.message); at != std::string::npos;
             at = r.output.find(c.message, at + 1)) {
            ++said;
        }
        EXPECT_EQ(said, 1u) << c.args.substr(0, 80) << ": " << r.output.substr(0, 2000);
    }
}

// An empty data folder means no store on disk at all, not the home folder's.
TEST_F(RunTest, AnEmptyDataDirKeepsTheStoreInMemory) {
    const fs::path home = dir / "home";
    // The folder must exist beforehand, because is_empty throws on a missing path.
    fs::create_directories(home);
    // Unlike the options that refuse an empty value, this one accepts it. HOME and the blank
    // XDG_DATA_HOME steer a fallback to disk into `home`, where the last check would find it.
    const RunResult r = RunInkfire("--headless --frames 2 --scene Menu --verbose --data-dir ''",
                                   "HOME='" + home.string() + "' XDG_DATA_HOME=");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("in memory only"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(home));
}

// `scripts/run` on a machine with no display: the autopilot plays a match the player can
// follow in the log, and the autopilot's score never lands in the player's store.
TEST_F(RunTest, WithNoDisplayTheDemoIsAMatchTheAutopilotPlays) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    // Neither --headless nor a data folder is passed: the blank display variables must bring on
    // the demo by themselves, and anything written goes below `home`.
    const RunResult r = RunInkfire("--seed 3", "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= HOME='" +
                                                   home.string() + "' XDG_DATA_HOME=");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running the headless demo"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the autopilot plays survival location 3"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("inkfire: scene Survival, 30.0 s, kills "), std::string::npos)
        << r.output;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
        // Looks only at direct children of a folder named inkfire: inkfire/settings.sqlite3 would
        // fail, while a file inside inkfire/logs has `logs` as its parent and is passed over.
        if (entry.path().parent_path().filename() == "inkfire") {
            EXPECT_EQ(entry.path().filename(), "logs") << "only logs may be written";
        }
    }
}

}  // namespace
