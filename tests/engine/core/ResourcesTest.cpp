#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempContent.h"

namespace {

// Replays are refused across content versions, so the version must be the root's own even when
// it is worked out only once: a switch of root is a switch of version.
TEST(ResourcesTest, TheContentVersionIsTheRootsOwnAcrossASwitchOfRoot) {
    std::string first;
    {
        ink::test::TempContent content;
        content.Write("scenes/A.json", "{}");
        first = ink::Resources::ContentVersion();
        EXPECT_EQ(ink::Resources::ContentVersion(), first);
    }
    ink::test::TempContent other;
    other.Write("scenes/A.json", "{ }");
    EXPECT_NE(ink::Resources::ContentVersion(), first) << "one byte more";

    ink::test::TempContent renamed;
    renamed.Write("scenes/B.json", "{}");
    EXPECT_NE(ink::Resources::ContentVersion(), first) << "the same bytes under another name";
}

}  // namespace
