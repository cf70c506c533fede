#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ink::AtomicFile;
using ink::test::TempFolder;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process id that no process has now.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// Links planted where the game writes (a data folder in a shared place) are never followed:
// not at the old fixed temporary name, not at the file itself, not at the log.
TEST(AtomicFileTest, APlantedLinkIsNeverWrittenThrough) {
    const TempFolder folder;
    const fs::path victim = folder.Write("victim", "precious");
    fs::create_symlink(victim, folder.Path() / "best.replay.partial");
    fs::create_symlink(victim, folder.Path() / "cache.bin");
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder.Path() / "best.replay", {"new"}, error)) << error;
    ASSERT_TRUE(AtomicFile::Write(folder.Path() / "cache.bin", {"ne", "w"}, error)) << error;
    EXPECT_EQ(Read(folder.Path() / "best.replay"), "new");
    EXPECT_EQ(Read(folder.Path() / "cache.bin"), "new");
    EXPECT_FALSE(fs::is_symlink(folder.Path() / "cache.bin")) << "the link itself is replaced";

    fs::create_directories(folder.Path() / "logs");
    fs::create_symlink(victim, folder.Path() / "logs" / "inkfire.log");
    ASSERT_TRUE(ink::Log::OpenRotating(folder.Path() / "logs", 3));
    ink::Log::Warning("a line of this run");
    ink::Log::CloseFile();
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_NE(Read(folder.Path() / "logs" / "inkfire.log").find("a line of this run"),
              std::string::npos);
}

// Writers on one file at once (threads, or two copies of the game) each write a file of their
// own: what lands is one of them whole, and nothing is left beside it.
TEST(AtomicFileTest, WritersAtOnceEachLandWholeAndLeaveNothing) {
    const TempFolder folder;
    const fs::path target = folder.Path() / "best.replay";
    std::vector<std::thread> writers;
    for (char c = 'a'; c < 'a' + 8; ++c) {
        writers.emplace_back([&target, c] {
            const std::string text(100000, c);
            for (int i = 0; i < 20; ++i) {
                std::string error;
                EXPECT_TRUE(AtomicFile::Write(target, {text}, error)) << error;
            }
        });
    }
    for (std::thread& t : writers) {
        t.join();
    }
    const std::string landed = Read(target);
    ASSERT_EQ(landed.size(), 100000u);
    EXPECT_EQ(landed, std::string(100000, landed[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// What a killed write left goes; what a running writer (this process, another live one) is
// writing stays.
TEST(AtomicFileTest, OnlyPartialFilesOfGoneWritersAreRemoved) {
    const TempFolder folder;
    const std::string gone = std::to_string(GonePid());
    const std::string alive = std::to_string(getppid());
    const std::string mine = std::to_string(getpid());
    for (const std::string& name :
         {std::string("best-survival-0.replay.partial"), "run-1.replay." + gone + "-3.partial",
          "0123.bin." + gone + "-77.part", "run-2.replay." + alive + "-0.partial",
          "run-3.replay." + mine + "-9.partial", std::string("run-4.replay"),
          std::string("notes.partial.txt")}) {
        folder.Write(name, "x");
    }
    EXPECT_EQ(AtomicFile::RemoveStalePartials(folder.Path()), 3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"notes.partial.txt", "run-2.replay." + alive + "-0.partial",
                                        "run-3.replay." + mine + "-9.partial", "run-4.replay"}));
}

}  // namespace
