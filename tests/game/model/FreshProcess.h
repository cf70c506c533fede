#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// The static models start from their program-start values only once per process, and any
// earlier test in this binary may already have changed them. These helpers run a check in a new
// copy of the test binary that runs only the current test.

// Collects mismatches as lines on stderr, which the parent prints when the child fails.
class FreshChecks {
public:
    void Check(bool condition, const char* what) {
        if (!condition) {
            std::fprintf(stderr, "not as at program start: %s\n", what);
            _ok = false;
        }
    }
    bool Ok() const { return _ok; }

private:
    bool _ok = true;
};

#define FRESH_CHECK(checks, ...) (checks).Check((__VA_ARGS__), #__VA_ARGS__)

// `body` is a callable taking FreshChecks&. It must be the first thing the test does: the child
// re-runs the test from its start up to this point.
#define EXPECT_IN_FRESH_PROCESS(body)                   \
    do {                                                \
        GTEST_FLAG_SET(death_test_style, "threadsafe"); \
        EXPECT_EXIT(                                    \
            {                                           \
                FreshChecks checks_;                    \
                (body)(checks_);                        \
                std::fflush(stderr);                    \
                std::_Exit(checks_.Ok() ? 0 : 1);       \
            },                                          \
            ::testing::ExitedWithCode(0), "");          \
    } while (false)
