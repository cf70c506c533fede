/*
 * Drives the static Log against real files in a temporary folder and compares what reaches the
 * disk with what was logged. The fixture's tests open one file in SetUp and read it back, some of
 * the time while the log still has it open. The rotation tests open logs by folder and look at the
 * files left behind. Log is shared by the whole process, so the tests turn quiet mode off again
 * when they finish.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

// The log holds lines back to write them together; these tests watch the file to see that
// nothing is lost, nothing is reordered, and what matters is never held back.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(Log::OpenFile(_path.string()));
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetQuiet(false);
    }
    // Reads the file through a stream of its own and flushes nothing first, so lines the log still
    // holds back do not show up here.
    std::string Written() const {
        std::ifstream in(_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempFolder _folder;
    // Built from _folder, so it must stay declared after it: members are initialised in
    // declaration order.
    const std::filesystem::path _path = _folder.Path() / "inkfire.log";
};

TEST_F(LogTest, AWarningOrAnErrorWritesEveryLineBeforeItAtOnce) {
    const std::pair<void (*)(), const char*> cases[] = {
        {[] { Log::Warning("it is hot"); }, "warning: it is hot\n"},
        {[] { Log::Error("it broke"); }, "error: it broke\n"},
    };
    std::string expected;
    for (const auto& [raise, line] : cases) {
        Log::Info("kills = ", 3);
        expected += std::string("kills = 3\n") + line;
        raise();
        EXPECT_EQ(Written(), expected);
    }
}

TEST_F(LogTest, HeldLinesComeOutInOrderOnFlushAndOnClose) {
    for (int i = 0; i < 200; ++i) {
        Log::Info("line ", i);
    }
    Log::Flush();
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(Log::LastLine(), "line 199");

    Log::Info("last words");
    // No Flush comes before this, so closing has to write the held line itself. TearDown then
    // closes a second time.
    Log::CloseFile();
    EXPECT_EQ(Written(), expected + "last words\n");
}

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(LogRotationTest, EachRunStartsAFreshLogAndOnlyTheLastFiveRunsAreKept) {
    const TempFolder data;
    const std::filesystem::path folder = data.Path() / "logs";
    Log::SetQuiet(true);
    // Seven runs with a limit of five: run 7 ends up in inkfire.log, run 6 in inkfire.1.log and
    // run 3 in inkfire.4.log, while runs 1 and 2 are dropped.
    for (int run = 1; run <= 7; ++run) {
        ASSERT_TRUE(Log::OpenRotating(folder, 5));
        Log::Info("run ", run);
    }
    Log::CloseFile();
    Log::SetQuiet(false);

    EXPECT_EQ(FirstLine(folder / "inkfire.log"), "run 7");
    EXPECT_EQ(FirstLine(folder / "inkfire.1.log"), "run 6");
    EXPECT_EQ(FirstLine(folder / "inkfire.4.log"), "run 3");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              5);
}

TEST(LogRotationTest, AnUnwritableFolderIsReportedAndTheRunGoesOn) {
    const TempFolder data;
    const std::filesystem::path file = data.Write("data", "a file where the folder should be");
    Log::SetQuiet(true);
    // The parent of "logs" is a regular file, so the folder cannot be created.
    EXPECT_FALSE(Log::OpenRotating(file / "logs", 5));
    const std::string said = Log::LastLine();
    Log::SetQuiet(false);
    EXPECT_NE(said.find("Cannot open the log file"), std::string::npos) << said;
}

}  // namespace
}  // namespace ink::test
