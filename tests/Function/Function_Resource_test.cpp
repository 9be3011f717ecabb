// Resource builtins on scripts, timelines and object definitions, called by
// name as compiled code calls them.
#include "BuiltinFixture.h"

#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Script/Script_Table.h"
#include "Timeline/TimeLine.h"
#include "Timeline/TimeLine_Table.h"

namespace {

class ResourceBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Resource_Register();
        Object_Init();
        TimeLine_Init();
    }
    void TearDown() override
    {
        TimeLine_FreeAll();
        Object_FreeAll();
        Script_FreeTable();
        CBuiltinTest::TearDown();
    }
};

} // namespace

TEST_F(ResourceBuiltins, ScriptExecuteOfNoScriptReportsAndLeavesTheResult)
{
    Script_SetNames({"scr_a"});
    struct Case { const char* what; std::vector<RValue> args; };
    for (const Case& c : {Case{"no argument", {}}, Case{"an index past the table", {R(4)}},
                          Case{"a negative index", {R(-1), R(2)}}}) {
        Error_ResetState();
        RValue& r = Call("script_execute", c.args);
        EXPECT_TRUE(LastReportHas("Trying to execute non-existing script.")) << c.what;
        EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED)) << c.what;
    }
    EXPECT_EQ(Num("script_exists", {R(0)}), 1);
    EXPECT_EQ(Num("script_exists", {R(1)}), 0);
    EXPECT_EQ(Text("script_get_name", {R(0)}), "scr_a");
    EXPECT_EQ(Text("script_get_text", {R(7)}), "");
}

TEST_F(ResourceBuiltins, TimelineMomentsAndMissingTimelines)
{
    const double t = Num("timeline_add", {});
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 0);
    // A second script at the same step replaces the first.
    Call("timeline_moment_add_script", {R(t), R(5), R(1)});
    Call("timeline_moment_add_script", {R(t), R(5), R(2)});
    Call("timeline_moment_add_script", {R(t), R(9), R(3)});
    CTimeLine* line = TimeLine_Get(int32_t(t));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Num("timeline_size", {R(t)}), 2);
    EXPECT_EQ(line->GetMomentEvent(line->FindMoment(5)).script, 2);
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 9);
    Call("timeline_moment_clear", {R(t), R(9)});
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 5);

    EXPECT_EQ(Num("timeline_size", {R(40)}), -1);
    EXPECT_EQ(Num("timeline_max_moment", {R(40)}), -1);
    EXPECT_EQ(Num("timeline_delete", {R(40)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing timeline."));
    EXPECT_EQ(Num("timeline_delete", {R(t)}), 1);
    EXPECT_EQ(Num("timeline_exists", {R(t)}), 0);
}

TEST_F(ResourceBuiltins, ObjectParentsRefuseSelfCyclesAndMissingParents)
{
    const double a = Num("object_add", {}), b = Num("object_add", {}), c = Num("object_add", {});
    Call("object_set_parent", {R(b), R(a)});
    Call("object_set_parent", {R(c), R(b)});
    EXPECT_EQ(Num("object_is_ancestor", {R(c), R(a)}), 1);
    EXPECT_EQ(Num("object_is_ancestor", {R(a), R(a)}), 0);

    Call("object_set_parent", {R(b), R(b)});  // nothing
    EXPECT_EQ(Num("object_get_parent", {R(b)}), a);
    Error_ResetState();
    Call("object_set_parent", {R(a), R(c)});
    EXPECT_TRUE(LastReportHas("Creating a cycle in the parent relation."));
    EXPECT_EQ(Num("object_get_parent", {R(a)}), -1);
    Call("object_set_parent", {R(a), R(77)});
    EXPECT_TRUE(LastReportHas("Setting a non-existing parent."));
    Call("object_set_parent", {R(c), R(-5)});
    EXPECT_EQ(Num("object_get_parent", {R(c)}), -1);

    // A cycle already present (as a damaged archive could hold) ends the walk.
    ObjectType_Find(int32_t(a))->m_parentIndex = int32_t(b);
    EXPECT_EQ(Num("object_is_ancestor", {R(a), R(99)}), 0);

    // Flags and indices, and the defaults of a missing object.
    Call("object_set_solid", {R(a), R(1)});
    Call("object_set_visible", {R(a), R(0)});
    Call("object_set_depth", {R(a), R(-30)});
    EXPECT_EQ(Num("object_get_solid", {R(a)}), 1);
    EXPECT_EQ(Num("object_get_visible", {R(a)}), 0);
    EXPECT_EQ(Num("object_get_depth", {R(a)}), -30);
    EXPECT_EQ(Num("object_get_sprite", {R(99)}), -1);
    EXPECT_EQ(Num("object_get_solid", {R(99)}), 0);
    Call("object_event_clear", {R(a), R(99), R(-1)});  // no such event: nothing
    EXPECT_EQ(Num("object_delete", {R(99)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing object."));
    EXPECT_EQ(Num("object_delete", {R(c)}), 1);
}
