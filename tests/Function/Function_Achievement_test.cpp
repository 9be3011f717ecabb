// The achievement and cloud builtins where no such service exists: postings
// are checked and ignored, the cache file is carried unchanged from run to
// run, and cloud saves hand out the next request id without taking it.
#include <filesystem>
#include <string>
#include <fstream>
#include <sstream>

#include "BuiltinFixture.h"
#include "Function/Function_Platform.h"
#include "IO/AchievementCache.h"
#include "IO/AsyncRequest.h"
#include "IO/Runner_Directories.h"

namespace Function_Achievement_test {

namespace fs = std::filesystem;

namespace {

class Achievements : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        m_area = fs::path(::testing::TempDir()) / (std::string("achievement_area") + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_area);
        fs::create_directories(m_area);
        Runner_SetSaveDirectory(m_area.string() + "/");
    }
    void TearDown() override
    {
        AchievementCache_Clear();
        Runner_SetSaveDirectory("");
        fs::remove_all(m_area);
        CBuiltinTest::TearDown();
    }
    void WriteCache(const std::string& bytes) { std::ofstream(CachePath(), std::ios::binary) << bytes; }
    std::string ReadCache() const
    {
        std::ifstream f(CachePath(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path CachePath() const { return m_area / "playerachievementcache.dat"; }
    fs::path m_area;
};

// kind, name, value as the file holds them.
std::string Entry(int32_t kind, const std::string& name, int32_t value)
{
    std::string e(reinterpret_cast<const char*>(&kind), 4);
    e += name;
    e += '\0';
    e.append(reinterpret_cast<const char*>(&value), 4);
    return e;
}

} // namespace

TEST_F(Achievements, PostingsAreCheckedAndIgnored)
{
    Function_Achievement_Register();
    EXPECT_EQ(Num("achievement_available", {}), 0);
    EXPECT_EQ(Num("Zunder_AchievementsAvailable", {}), 0);
    EXPECT_EQ(Num("achievement_post", {S("a"), R(100)}), 0);
    EXPECT_EQ(Num("achievement_post_score", {S("board"), R(5)}), 0);
    EXPECT_EQ(AchievementCache_Count(), 0);
    EXPECT_FALSE(fs::exists(CachePath()));

    struct Bad {
        const char* builtin;
        std::vector<RValue> args;
        const char* message;
    };
    const Bad cases[] = {
        {"achievement_post", {S("a")}, "Illegal argument count"},
        {"achievement_increment", {R(1), R(2)}, "Illegal argument type"},
        {"achievement_post_score", {S("a"), S("b")}, "Illegal argument type"},
        {"cloud_string_save", {R(1), R(2)}, "Illegal argument type"},
        {"cloud_file_save", {S("x")}, "Illegal argument count"},
    };
    for (const Bad& c : cases) {
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(Num(c.builtin, c.args), 0) << c.builtin;
        EXPECT_TRUE(LastReportHas(c.message)) << c.builtin;
    }
}

TEST_F(Achievements, TheCacheFileIsReadAtRegistrationAndWrittenBackByteForByte)
{
    const std::string file = Entry(1, "ACH_FIRST", 100) + Entry(2, "board", -7);
    WriteCache(file);
    Function_Achievement_Register();
    ASSERT_EQ(AchievementCache_Count(), 2);
    EXPECT_STREQ(AchievementCache_At(0)->name, "ACH_FIRST");
    EXPECT_EQ(AchievementCache_At(0)->value, 100);
    EXPECT_EQ(AchievementCache_At(1)->kind, 2);
    EXPECT_EQ(AchievementCache_At(1)->value, -7);
    fs::remove(CachePath());
    Platform_SaveAchievementCache();
    EXPECT_EQ(ReadCache(), file);

    // An empty list never truncates the file there.
    AchievementCache_Clear();
    Platform_SaveAchievementCache();
    EXPECT_EQ(ReadCache(), file);
}

TEST_F(Achievements, ACutCacheFileKeepsItsWholeEntries)
{
    const std::string whole = Entry(1, "kept", 3);
    for (const std::string& tail : {std::string("\x01\x00\x00\x00no-zero", 11), Entry(1, "cut", 9).substr(0, 8)}) {
        AchievementCache_Clear();
        WriteCache(whole + tail);
        Function_Achievement_Register();
        ASSERT_EQ(AchievementCache_Count(), 1);
        EXPECT_STREQ(AchievementCache_At(0)->name, "kept");
    }
}

TEST_F(Achievements, CloudSavesAnswerTheNextRequestIdWithoutTakingIt)
{
    Function_Achievement_Register();
    const double next = AsyncRequest_PeekNextId();
    EXPECT_EQ(Num("cloud_string_save", {S("data"), S("desc")}), next);
    EXPECT_EQ(Num("cloud_string_save", {S("data"), S("desc")}), next);
    EXPECT_EQ(Num("cloud_synchronise", {}), next);
    EXPECT_EQ(Num("cloud_file_save", {S("absent.txt"), S("d")}), 0);
    std::ofstream(m_area / "here.txt") << "x";
    EXPECT_EQ(Num("cloud_file_save", {S("here.txt"), S("d")}), next);
    EXPECT_EQ(AsyncRequest_PeekNextId(), next);
}

}  // namespace Function_Achievement_test
