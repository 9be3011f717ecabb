// Sources are named by their path below the checkout wherever a name is
// compiled in (`__FILE__`: GoogleTest's messages, the allocator's tags),
// whether a source is compiled in a unit of several, on its own, through the
// compiler cache or not, and in any clone: never by the checkout's folder,
// never relative to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestPaths.h"

namespace SourceNames_test {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SourceNames, ATestSourceIsNamedBelowTheCheckout)
{
    EXPECT_STREQ(__FILE__, "tests/Build/SourceNames_test.cpp");
    EXPECT_STREQ(::testing::UnitTest::GetInstance()->current_test_info()->file(), "tests/Build/SourceNames_test.cpp");
}

TEST(SourceNames, TheRunnersAllocationTagsNameSourcesAndHeadersBelowTheCheckout)
{
    const std::string program = ReadAll(BRANTLE_EXE);
    ASSERT_GT(program.size(), 1000u) << BRANTLE_EXE;
    // A source compiled in a unit, and headers whose inline functions
    // allocate (found through the include path, which the compiler cache
    // hands over relative to the build folder).
    for (const char* tag : {"runner/DataStructures/DS_Table.cpp", "runner/DataStructures/DsStorage.h",
                            "runner/DataStructures/DsIdTable.h"}) {
        EXPECT_NE(program.find(std::string(1, '\0') + tag + '\0'), std::string::npos) << tag;
    }
    EXPECT_EQ(program.find("../runner/"), std::string::npos);
    const std::string checkout = std::filesystem::path(BRANTLE_TEST_DATA).parent_path().parent_path().string();
    EXPECT_EQ(program.find(checkout + "/runner/"), std::string::npos) << checkout;
}

}  // namespace SourceNames_test
