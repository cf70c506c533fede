#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace ink::fuzz {
namespace {

namespace fs = std::filesystem;

}  // namespace

// Names the target in test output instead of dumping its bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

namespace {

class FuzzRegressions : public ::testing::TestWithParam<Target> {};

// Every input that once crashed a reader, or made it hang or eat memory, runs again here: it
// must now come back as an ordinary load error. The fuzz build catches the sanitizer reports;
// here a crash or an escaping exception fails the test.
TEST_P(FuzzRegressions, EveryKeptInputLoadsOrFailsCleanly) {
    const fs::path folder = fs::path(INK_FUZZ_REGRESSIONS) / std::string(GetParam().name);
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "no regression inputs for " << GetParam().name;
    }
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_NO_THROW(
            GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions,
                         ::testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ink::fuzz
