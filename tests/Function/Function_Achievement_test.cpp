// The achievement and cloud builtins where no such service exists: postings
// are checked and ignored, the cache file is carried unchanged from run to
// run, and cloud saves hand out the next request id without taking it.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <fstream>
#include <sstream>

#include "BuiltinFixture.h"
#include "Function/Function_Platform.h"
#include "IO/AchievementCache.h"
#include "IO/AsyncRequest.h"
#include "IO/CloudResult.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Run/Platform_Step.h"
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
        Achievements_SetService(nullptr);
        Achievements_SetAvailable(false);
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

namespace {

// A service that records what it is handed.
std::vector<std::string> s_handed;
const AchievementService kRecordingService{
    [](const char* name, int32_t value) { s_handed.push_back("post " + std::string(name) + " " + std::to_string(value)); },
    [](int32_t kind, const char* name) { s_handed.push_back("request " + std::to_string(kind) + " " + name); },
};

void Steps(int n)
{
    for (int i = 0; i < n; ++i) Platform_Step();
}

} // namespace

// Without a service (this platform) the per-step flush leaves the cache and
// its file alone however long the game runs.
TEST_F(Achievements, WithoutAServiceTheStepsLeaveTheCacheAlone)
{
    const std::string file = Entry(1, "ACH_FIRST", 100) + Entry(3, "friends", 0);
    WriteCache(file);
    Function_Achievement_Register();
    Steps(700);
    EXPECT_EQ(AchievementCache_Count(), 2);
    EXPECT_EQ(AchievementCache_FlushState(), 0);
    EXPECT_EQ(ReadCache(), file);
}

// With a service the steps hand the entries over one at a time: a success
// removes the entry, a failure sends it to the back and rests 600 steps, an
// entry of an unknown kind is dropped and also rests; the file follows.
TEST_F(Achievements, TheStepsFlushTheCacheThroughAServiceOneEntryAtATime)
{
    s_handed.clear();
    WriteCache(Entry(1, "first", 100) + Entry(9, "odd", 1) + Entry(2, "board", 0));
    Function_Achievement_Register();
    Achievements_SetService(&kRecordingService);
    Achievements_SetAvailable(true);

    Steps(1);
    EXPECT_EQ(s_handed, std::vector<std::string>{"post first 100"});
    Steps(5); // waiting for the answer hands nothing else over
    EXPECT_EQ(s_handed.size(), 1u);
    AchievementCache_Report(true);
    Steps(1);
    EXPECT_EQ(AchievementCache_Count(), 2);
    EXPECT_EQ(ReadCache(), Entry(9, "odd", 1) + Entry(2, "board", 0));

    Steps(1); // the unknown kind goes without being handed over
    EXPECT_EQ(s_handed.size(), 1u);
    EXPECT_EQ(ReadCache(), Entry(2, "board", 0));
    EXPECT_EQ(AchievementCache_FlushState(), 4);
    Steps(599);
    EXPECT_EQ(AchievementCache_FlushState(), 4);
    Steps(1);
    EXPECT_EQ(AchievementCache_FlushState(), 0);
    Steps(1);
    EXPECT_EQ(s_handed.back(), "request 2 board");

    // A failure keeps the entry, at the back, after a rest.
    AchievementCache_Add(1, "later", 5);
    AchievementCache_Report(false);
    Steps(1);
    EXPECT_EQ(ReadCache(), Entry(1, "later", 5) + Entry(2, "board", 0));
    EXPECT_EQ(AchievementCache_BackOff(), 600);
    Steps(600);
    Steps(1);
    EXPECT_EQ(s_handed.back(), "post later 5");
    // An answer that nobody waits for changes nothing.
    AchievementCache_Report(true);
    AchievementCache_Report(false);
    Steps(1);
    EXPECT_EQ(AchievementCache_Count(), 1);
}

// The map a finished cloud request hands to the Cloud event, by status.
TEST(CloudResult, TheMapReadsTheDataByStatus)
{
    struct Case {
        int32_t status;
        std::string data;
        std::map<std::string, std::string> fields; // numbers as "%g"
    } cases[] = {
        {0, std::string("save slot 1\0{\"hp\":3}", 20),
         {{"id", "7"}, {"errorString", "0"}, {"resultString", "{\"hp\":3}"}, {"status", "0"}, {"description", "save slot 1"}}},
        {0, "no second text", {{"id", "7"}, {"errorString", "0"}, {"resultString", ""}, {"status", "0"}, {"description", "no second text"}}},
        {-1, "quota exceeded", {{"id", "7"}, {"errorString", "quota exceeded"}, {"resultString", "0"}, {"status", "-1"}, {"description", "0"}}},
        {2, "conflict", {{"id", "7"}, {"errorString", "0"}, {"resultString", "conflict"}, {"status", "2"}, {"description", "0"}}},
        {1, "", {{"id", "7"}, {"errorString", "0"}, {"resultString", ""}, {"status", "1"}, {"description", "0"}}},
    };
    for (const Case& c : cases) {
        auto* request = new HTTP_REQ_CONTEXT("", int(c.data.size()), nullptr, nullptr, nullptr, true);
        request->id = 7;
        request->httpStatus = c.status;
        if (!c.data.empty()) std::memcpy(request->data, c.data.data(), c.data.size());
        request->received = int32_t(c.data.size());
        int map = -1;
        EXPECT_EQ(Cloud_BuildResultMap(request, nullptr, &map), 67);
        AsyncRequest_Remove(request);
        std::map<std::string, std::string> fields;
        CDS_KeyMap* m = DsMap_Get(map);
        ASSERT_NE(m, nullptr);
        for (KeyMapEntry* e = m->FindFirst(); e; e = m->FindNext(&e->key)) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", e->value.val);
            fields[RValue_GetText(&e->key)] =
                RValue_Kind(&e->value) == VALUE_STRING ? std::string(RValue_GetText(&e->value)) : number;
        }
        EXPECT_EQ(fields, c.fields) << c.status << " " << c.data;
        DsMap_Destroy(map);
    }
}

}  // namespace Function_Achievement_test
