// Timelines: the TMLN reader, moment queries and edits, the table, and the
// moments the step runs.
#include "Run/RoomGame.h"

#include <cstring>

#include "Object/Event.h"

namespace TimeLine_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::TimelineDesc;

namespace {

// LoadTimeline has to come first in a test that uses the instance: inst is null until then, and
// Start writes straight through it. StepsRun then advances the game and reports what ran.
class Timelines : public CRoomGame {
protected:
    // One instance of an object without events in the first room, and one
    // timeline whose moments log "m<time>".
    void LoadTimeline(const std::vector<int32_t>& times)
    {
        GameDesc g;
        TimelineDesc t{.name = "tl"};
        // The code index is taken before the name is pushed, so it points at the entry about to be
        // added. Times {0, 5, 10} give moments (0, code 0), (5, code 1), (10, code 2) and codes
        // m0, m5, m10.
        for (int32_t time : times) {
            t.moments.push_back({time, int32_t(g.codes.size())});
            std::string name(1, 'm');
            name += std::to_string(time);
            g.codes.push_back(name);
        }
        // An empty record comes first, so "tl" sits at index 1, the index Start gives the
        // instance.
        g.timelines = {std::nullopt, t};
        g.objects = {ObjectDesc{.name = "A"}};
        RoomDesc r{.name = "r"};
        r.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
        g.rooms = {r};
        g.roomOrder = {0};
        Load(g);
        Run_StartGame();
        inst = Instance_Find(100001);
        ASSERT_NE(inst, nullptr);
    }
    void Start(float position, float speed, bool loop = false)
    {
        inst->m_timelineIndex = 1;
        inst->m_timelineRunning = 1;
        inst->m_timelinePosition = position;
        inst->m_timelineSpeed = speed;
        inst->m_timelineLoop = loop;
    }
    // The moments run in each of n steps.
    std::vector<std::string> StepsRun(int n)
    {
        // The log is cleared before each frame, so a string holds one step's moments, joined by
        // commas, and is empty when none ran. The last step's entries stay in the log for the
        // caller to inspect.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Log().clear();
            Frames(1);
            std::string s;
            for (auto& r : Log()) {
                if (!s.empty()) s += ',';
                s += r.code;
            }
            out.push_back(s);
        }
        return out;
    }
    CInstance* inst = nullptr;
};

} // namespace

TEST_F(Timelines, TableReadsRecordsAndAnswersQueries)
{
    LoadTimeline({0, 5, 10});
    // The empty record counts towards the table's size although it does not exist as a timeline.
    // Name lookup minds case.
    EXPECT_EQ(TimeLine_GetCount(), 2);
    EXPECT_FALSE(TimeLine_Exists(0));
    EXPECT_EQ(TimeLine_Get(-1), nullptr);
    EXPECT_STREQ(TimeLine_GetName(1), "tl");
    EXPECT_STREQ(TimeLine_GetName(0), "<undefined>");
    EXPECT_EQ(TimeLine_FindByName("tl"), 1);
    EXPECT_EQ(TimeLine_FindByName("TL"), -1);
    CTimeLine* t = TimeLine_Get(1);
    ASSERT_EQ(t->GetMomentCount(), 3);
    EXPECT_EQ(t->GetMomentTime(2), 10);
    // An index past the end reads as time 0, the same as a real moment at 0, so only the count
    // tells them apart.
    EXPECT_EQ(t->GetMomentTime(3), 0);
    EXPECT_TRUE(t->GetMomentEvent(-1).Empty());
    struct Case {
        double t;
        int32_t atOrAfter, atOrBefore;
    };
    // The answers are moment indexes, not times: 4.5 lies between 0 and 5, giving 1 and 0. Past
    // the last moment the first search gives the count, 3; before the first moment the second
    // gives -1.
    for (const Case& c : {Case{-1, 0, -1}, Case{0, 0, 0}, Case{4.5, 1, 0}, Case{5, 1, 1}, Case{10, 2, 2},
                          Case{10.5, 3, 2}}) {
        EXPECT_EQ(t->FirstMomentAtOrAfter(c.t), c.atOrAfter) << c.t;
        EXPECT_EQ(t->LastMomentAtOrBefore(c.t), c.atOrBefore) << c.t;
    }
    CTimeLine empty;
    EXPECT_EQ(empty.FirstMomentAtOrAfter(3), 0);
    EXPECT_EQ(empty.LastMomentAtOrBefore(3), -1);

    // timeline_add on a table of 2 entries.
    EXPECT_EQ(TimeLine_Add(), 2);
    // The made-up name ends in the new index. Deleting empties that slot without shrinking the
    // table, so the count stays 3 and a second delete fails.
    EXPECT_STREQ(TimeLine_GetName(2), "__newtimeline2");
    EXPECT_TRUE(TimeLine_Delete(2));
    EXPECT_FALSE(TimeLine_Delete(2));
    EXPECT_EQ(TimeLine_GetCount(), 3);
}

TEST_F(Timelines, ScriptMomentsInsertInOrderAndReplaceAtTheirTime)
{
    CTimeLine t;
    t.AddMomentScript(10, 1);
    t.AddMomentScript(2, 2);
    t.AddMomentScript(7, 3);
    t.AddMomentScript(7, 4);  // existing time: left alone
    ASSERT_EQ(t.GetMomentCount(), 3);
    EXPECT_EQ(t.GetMomentTime(0), 2);
    EXPECT_EQ(t.GetMomentTime(1), 7);
    EXPECT_EQ(t.GetMomentEvent(1).script, 3);
    t.SetMomentScript(7, 9);
    EXPECT_EQ(t.GetMomentEvent(1).script, 9);
    t.ClearMoment(2);
    // No moment is at 99, so this changes nothing. Removing the one at 2 moved the moment at 7
    // from index 1 to 0.
    t.ClearMoment(99);
    EXPECT_EQ(t.GetMomentCount(), 2);
    EXPECT_EQ(t.FindMoment(7), 0);
    EXPECT_EQ(t.FindMoment(2), -1);
}

TEST_F(Timelines, PositionFiveSpeedTenRunsTenNowAndFifteenNext)
{
    LoadTimeline({10, 15});
    Start(5, 10);
    // A step includes the position it starts from but not the one it reaches: the first covers 5
    // up to 15 and leaves m15 to the second.
    EXPECT_EQ(StepsRun(1), std::vector<std::string>{"m10"});
    EXPECT_EQ(inst->m_timelinePosition, 15.0f);
    EXPECT_EQ(StepsRun(1), std::vector<std::string>{"m15"});
    EXPECT_EQ(Log().back().type, 100000);
    EXPECT_EQ(Log().back().number, 15);
}

TEST_F(Timelines, MomentsRunAsThePositionPassesThem)
{
    struct Case {
        const char* name;
        float position, speed;
        bool loop;
        std::vector<std::string> steps;
    };
    // At speed 2 from 4 the steps start at 4, 6, 8, 10 and 12, so m5 falls in the first and m10 in
    // the fourth. When looping from 8, the third step runs m10 and passes the end, and the fourth
    // begins again at 0.
    const Case cases[] = {
        {"speed 1", 0, 1, false, {"m0", "", "", "", "", "m5", "", "", "", "", "m10", ""}},
        {"speed 2 from 4", 4, 2, false, {"m5", "", "", "m10", ""}},
        {"backwards", 5, -1, false, {"m5", "", "", "", ""}},
        {"looping", 8, 1, true, {"", "", "m10", "m0", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTimeline({0, 4, 5, 10});
        // Going forwards, a step starting at 4 would run that moment too: the speed 2 case would
        // begin with "m4,m5".
        if (std::string(c.name) != "backwards") TimeLine_Get(1)->ClearMoment(4);
        Start(c.position, c.speed, c.loop);
        EXPECT_EQ(StepsRun(int(c.steps.size())), c.steps);
        // The fixture is taken down and set up by hand so that each case loads into a fresh game.
        // The final SetUp leaves a state for GoogleTest's own TearDown to undo.
        TearDown();
        SetUp();
    }
}

TEST_F(Timelines, ScriptSetPositionRunsThePassedMomentsAndKeepsItsValue)
{
    LoadTimeline({0, 5, 10});
    // Speed 0: a jump from 0 to 7 runs the moments at 0 and 5.
    Start(0, 0);
    // Start does not touch the previous position, so the jump's origin is set here. The moment at
    // 10 lies beyond 7 and stays unrun, and the second step has nothing left to pass.
    inst->m_timelinePrevious = 0;
    inst->m_timelinePosition = 7;
    EXPECT_EQ(StepsRun(2), (std::vector<std::string>{"m0,m5", ""}));
    // A handler that sets the position keeps it: no speed added that step.
    Hooks()[2] = [](CInstance* self, CInstance*) { self->m_timelinePosition = 3; };
    // The hook's key 2 is the code index of m10, the third time loaded. Had the speed been added
    // after the handler, the position would read 4.
    Start(10, 1);
    EXPECT_EQ(StepsRun(1), std::vector<std::string>{"m10"});
    EXPECT_EQ(inst->m_timelinePosition, 3.0f);
}

TEST_F(Timelines, DamagedMomentBodyFailsTheLoad)
{
    archive::CArchiveWriter w = archive::MinimalArchive();
    archive::WriteTimelines(w, {TimelineDesc{.name = "t", .moments = {{1, 0}}}});
    std::vector<uint8_t> bytes = w.Build();
    // The word 4 bytes into the chunk's data is the file offset of the first record. The word 12
    // bytes into that record is overwritten with the file's size, the first offset past its end.
    const size_t chunk = w.OffsetOf(w.Chunk("TMLN").At(0));
    uint32_t record = 0;
    std::memcpy(&record, bytes.data() + chunk + 4, 4);
    const uint32_t bad = uint32_t(bytes.size());
    std::memcpy(bytes.data() + record + 12, &bad, 4);
    CLoadedArchive loaded(std::move(bytes));
    EXPECT_FALSE(loaded.result);
    EXPECT_NE(loaded.debug.text.find("Timeline record 0 is damaged"), std::string::npos);
    EXPECT_FALSE(TimeLine_Exists(0));
}

}  // namespace TimeLine_test
