// Resource builtins on scripts, paths, timelines, object definitions and
// room templates, called by name as compiled code calls them.
#include "BuiltinFixture.h"

#include <cmath>

#include "Archive/GameHeader.h"
#include "Background/Background.h"
#include "Background/Background_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Path/Path.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"
#include "Timeline/TimeLine.h"
#include "Timeline/TimeLine_Table.h"

namespace Function_Resource_test {

namespace {

// The base fixture comes up first, since registration and the table setup build on it. Scripts get
// no setup call here because the one test that needs them fills the table itself through
// Script_SetNames.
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
        // Teardown runs against the order of setup, with the base fixture last, so that no
        // timeline, object or script name of one test is still there for the next.
        TimeLine_FreeAll();
        Object_FreeAll();
        Script_FreeTable();
        CBuiltinTest::TearDown();
    }
};

} // namespace

TEST_F(ResourceBuiltins, ScriptExecuteOfNoScriptReportsAndLeavesTheResult)
{
    // With a single name in the table, index 0 is the only valid script: 4 lies past the end and
    // -1 below the start.
    Script_SetNames({"scr_a"});
    struct Case { const char* what; std::vector<RValue> args; };
    for (const Case& c : {Case{"no argument", {}}, Case{"an index past the table", {R(4)}},
                          Case{"a negative index", {R(-1), R(2)}}}) {
        // Cleared for each case, or the report of the case before would satisfy the check below.
        Error_ResetState();
        RValue& r = Call("script_execute", c.args);
        EXPECT_TRUE(LastReportHas("Trying to execute non-existing script.")) << c.what;
        EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED)) << c.what;
    }
    EXPECT_EQ(Num("script_exists", {R(0)}), 1);
    EXPECT_EQ(Num("script_exists", {R(1)}), 0);
    EXPECT_EQ(Text("script_get_name", {R(0)}), "scr_a");
    // Asking for the text of a script that does not exist gives an empty text, not an undefined
    // value.
    EXPECT_EQ(Text("script_get_text", {R(7)}), "");
}

TEST_F(ResourceBuiltins, TimelineMomentsAndMissingTimelines)
{
    // Handles stay doubles, as the builtins take and return them; they are cast to int32_t only
    // where a test looks into a table directly.
    const double t = Num("timeline_add", {});
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 0);
    // A second script at the same step replaces the first.
    Call("timeline_moment_add_script", {R(t), R(5), R(1)});
    Call("timeline_moment_add_script", {R(t), R(5), R(2)});
    Call("timeline_moment_add_script", {R(t), R(9), R(3)});
    CTimeLine* line = TimeLine_Get(int32_t(t));
    ASSERT_NE(line, nullptr);
    // Three adds at steps 5, 5 and 9 leave two moments, because the size counts distinct steps.
    EXPECT_EQ(Num("timeline_size", {R(t)}), 2);
    // GetMomentEvent takes what FindMoment returns, not the step number 5 itself.
    EXPECT_EQ(line->GetMomentEvent(line->FindMoment(5)).script, 2);
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 9);
    // The highest moment is found among those that remain, so removing step 9 brings it back to 5.
    Call("timeline_moment_clear", {R(t), R(9)});
    EXPECT_EQ(Num("timeline_max_moment", {R(t)}), 5);

    // A missing timeline answers -1, which keeps it apart from an existing empty one, whose
    // highest moment is 0 as checked above.
    EXPECT_EQ(Num("timeline_size", {R(40)}), -1);
    EXPECT_EQ(Num("timeline_max_moment", {R(40)}), -1);
    EXPECT_EQ(Num("timeline_delete", {R(40)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing timeline."));
    EXPECT_EQ(Num("timeline_delete", {R(t)}), 1);
    EXPECT_EQ(Num("timeline_exists", {R(t)}), 0);
}

TEST_F(ResourceBuiltins, ObjectParentsRefuseSelfCyclesAndMissingParents)
{
    // The two calls that follow build the chain c -> b -> a, so the ancestor check from c to a has
    // to climb two levels.
    const double a = Num("object_add", {}), b = Num("object_add", {}), c = Num("object_add", {});
    Call("object_set_parent", {R(b), R(a)});
    Call("object_set_parent", {R(c), R(b)});
    EXPECT_EQ(Num("object_is_ancestor", {R(c), R(a)}), 1);
    // The walk starts at the parent: an object does not count as its own ancestor.
    EXPECT_EQ(Num("object_is_ancestor", {R(a), R(a)}), 0);

    Call("object_set_parent", {R(b), R(b)});  // nothing
    EXPECT_EQ(Num("object_get_parent", {R(b)}), a);
    Error_ResetState();
    // This would close the ring a -> c -> b -> a. It is refused with a report, and a keeps having
    // no parent.
    Call("object_set_parent", {R(a), R(c)});
    EXPECT_TRUE(LastReportHas("Creating a cycle in the parent relation."));
    EXPECT_EQ(Num("object_get_parent", {R(a)}), -1);
    Call("object_set_parent", {R(a), R(77)});
    EXPECT_TRUE(LastReportHas("Setting a non-existing parent."));
    // A negative parent takes the link away, and it reads back as -1 whatever negative number was
    // given.
    Call("object_set_parent", {R(c), R(-5)});
    EXPECT_EQ(Num("object_get_parent", {R(c)}), -1);

    // A cycle already present (as a damaged archive could hold) ends the walk.
    ObjectType_Find(int32_t(a))->m_parentIndex = int32_t(b);
    // The field is written directly because the builtin refuses such a link. With a -> b -> a the
    // walk never meets 99 nor an object without a parent, so it must stop by itself; otherwise
    // this call would not return.
    EXPECT_EQ(Num("object_is_ancestor", {R(a), R(99)}), 0);

    // Flags and indices, and the defaults of a missing object.
    Call("object_set_solid", {R(a), R(1)});
    Call("object_set_visible", {R(a), R(0)});
    Call("object_set_depth", {R(a), R(-30)});
    EXPECT_EQ(Num("object_get_solid", {R(a)}), 1);
    EXPECT_EQ(Num("object_get_visible", {R(a)}), 0);
    EXPECT_EQ(Num("object_get_depth", {R(a)}), -30);
    // Defaults differ by getter: an index such as the sprite gives -1, a flag such as solid gives
    // 0.
    EXPECT_EQ(Num("object_get_sprite", {R(99)}), -1);
    EXPECT_EQ(Num("object_get_solid", {R(99)}), 0);
    Call("object_event_clear", {R(a), R(99), R(-1)});  // no such event: nothing
    EXPECT_EQ(Num("object_delete", {R(99)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing object."));
    EXPECT_EQ(Num("object_delete", {R(c)}), 1);
}

namespace {

// Paths need no setup call beyond the registration, only a reset afterwards so that handles and
// points do not carry over between tests.
class PathResourceBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Resource_Register();
    }
    void TearDown() override
    {
        Path_ResetAll();
        CBuiltinTest::TearDown();
    }
    // Shortens reads through the getters that take a path and one number. The getter's name is
    // passed in, so the same helper serves x, y and speed.
    double Point(const char* getter, double path, double n) { return Num(getter, {R(path), R(n)}); }
};

} // namespace

// Points edited by number, the shape changes about the bounding box's
// centre, and numbers outside the path that change nothing.
TEST_F(PathResourceBuiltins, PointsAndShapeChanges)
{
    const double p = Num("path_add", {});
    // The default name is built from the handle, so handle 0 would be named __newpath0.
    EXPECT_EQ(Text("path_get_name", {R(p)}), "__newpath" + std::to_string(int(p)));
    Call("path_set_closed", {R(p), R(0)});
    Call("path_add_point", {R(p), R(0), R(0), R(100)});
    Call("path_add_point", {R(p), R(100), R(0), R(50)});
    // Inserting at number 1 puts the new point before the old point 1, giving (0, 0), (50, 20),
    // (100, 0). The point with speed 50 is now number 2.
    Call("path_insert_point", {R(p), R(1), R(50), R(20), R(100)});
    Call("path_insert_point", {R(p), R(4), R(9), R(9), R(9)});  // past the end: nothing
    Call("path_change_point", {R(p), R(3), R(9), R(9), R(9)});  // no point 3: nothing
    // The count is still 3 after the two refused edits. It is an ASSERT because the reads below
    // rely on this numbering.
    ASSERT_EQ(Num("path_get_number", {R(p)}), 3);
    EXPECT_EQ(Point("path_get_point_x", p, 1), 50);
    EXPECT_EQ(Point("path_get_point_speed", p, 2), 50);
    // A number outside the path reads the fixed point (0, 0) of speed 1.
    EXPECT_EQ(Point("path_get_point_x", p, 7), 0);
    EXPECT_EQ(Point("path_get_point_speed", p, -1), 1);

    // Without the middle point the path is one flat segment from (0, 0) at speed 100 to (100, 0)
    // at speed 50. The checks and shape changes below all start from it.
    Call("path_delete_point", {R(p), R(1)});
    EXPECT_EQ(Num("path_get_length", {R(p)}), 100);
    // Positions along a path run from 0 to 1 as a share of its length, so 0.25 of 100 pixels is x
    // = 25.
    EXPECT_EQ(Num("path_get_x", {R(p), R(0.25)}), 25);
    EXPECT_EQ(Num("path_get_speed", {R(p), R(1)}), 50);
    // 100 pixels at a mean speed factor of 75%, times the argument.
    EXPECT_NEAR(Num("path_get_time", {R(p), R(3)}), 100 / 0.75 * 3, 1e-3);

    // The last four numbers are the expected first and second point. The box centre is (50, 0):
    // mirroring takes x = 0 to 2 * 50 - 0 = 100, and rescaling by 0.5 takes x = 0 to 50 - 25 = 25,
    // while the y factor has no height to act on. The rotation turns the offset (-50, 0) into (0,
    // 50), hence (50, 50). The shift does not use the centre.
    struct Case {
        const char* change;
        std::vector<double> args;
        double x0, y0, x1, y1;
    } cases[] = {
        {"path_mirror", {}, 100, 0, 0, 0},
        {"path_flip", {}, 0, 0, 100, 0},         // a flat path's box has no height
        {"path_shift", {5, -5}, 5, -5, 105, -5},
        {"path_rescale", {0.5, 2}, 25, 0, 75, 0},
        {"path_rotate", {90}, 50, 50, 50, -50},  // counter-clockwise on screen, y down
        {"path_reverse", {}, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each change works on a fresh copy, so the changes do not add up and p keeps its two
        // points for the checks after the loop.
        const double q = Num("path_duplicate", {R(p)});
        // The path comes first for every one of these builtins, followed by the arguments of the
        // change, if it has any.
        std::vector<RValue> args = {R(q)};
        for (double a : c.args) args.push_back(R(a));
        Call(c.change, args);
        // A tolerance is used because a result such as the rotated point goes through
        // floating-point arithmetic and need not be exact.
        EXPECT_NEAR(Point("path_get_point_x", q, 0), c.x0, 1e-4) << c.change;
        EXPECT_NEAR(Point("path_get_point_y", q, 0), c.y0, 1e-4) << c.change;
        EXPECT_NEAR(Point("path_get_point_x", q, 1), c.x1, 1e-4) << c.change;
        EXPECT_NEAR(Point("path_get_point_y", q, 1), c.y1, 1e-4) << c.change;
        EXPECT_EQ(Num("path_delete", {R(q)}), 1) << c.change;
    }

    // Values outside the accepted range are not stored as given: kind 7 reads back as 0, and
    // precision 12 as 8.
    Call("path_set_kind", {R(p), R(7)});
    EXPECT_EQ(Num("path_get_kind", {R(p)}), 0);
    Call("path_set_precision", {R(p), R(12)});
    EXPECT_EQ(Num("path_get_precision", {R(p)}), 8);
    Call("path_clear_points", {R(p)});
    EXPECT_EQ(Num("path_get_number", {R(p)}), 0);
    // The length must follow the points; a value kept from before the clearing would still be 100.
    EXPECT_EQ(Num("path_get_length", {R(p)}), 0);
}

// Missing paths: the getters' defaults, and only the quoted messages.
TEST_F(PathResourceBuiltins, MissingPathsGiveDefaultsAndTheirMessages)
{
    // These getters take only the path. Those in the next loop also need a position, point number
    // or speed, so they are called with a second argument.
    for (const char* getter : {"path_get_length", "path_get_kind", "path_get_precision", "path_get_number"})
        EXPECT_EQ(Num(getter, {R(9)}), -1) << getter;
    for (const char* getter : {"path_get_x", "path_get_point_x", "path_get_speed", "path_get_time"})
        EXPECT_EQ(Num(getter, {R(9), R(0)}), -1) << getter;
    EXPECT_EQ(Num("path_get_closed", {R(9)}), 0);
    EXPECT_EQ(Text("path_get_name", {R(9)}), "<undefined>");

    // A failed path_duplicate returns 0, unlike room_duplicate, which returns -1. The report is
    // the clearer sign of failure.
    EXPECT_EQ(Num("path_duplicate", {R(9)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to duplicate non-existing path."));
    EXPECT_EQ(Num("path_delete", {R(9)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing path."));

    const double a = Num("path_add", {});
    Call("path_add_point", {R(a), R(1), R(2), R(100)});
    Error_ResetState();
    // Both paths are missing here. The destination is checked first and ends the call, so only its
    // message may appear.
    Call("path_append", {R(9), R(8)});
    EXPECT_TRUE(LastReportHas("Appending to non-existing path."));
    EXPECT_FALSE(LastReportHas("Appending a non-existing path."));
    Error_ResetState();
    Call("path_append", {R(a), R(8)});
    EXPECT_TRUE(LastReportHas("Appending a non-existing path."));
    // A refused append leaves the destination with the one point it had.
    EXPECT_EQ(Num("path_get_number", {R(a)}), 1);
    // A path appended to itself doubles its points.
    Call("path_append", {R(a), R(a)});
    // One point becomes exactly two, so the append must not go on reading points it has just added
    // to the same list.
    EXPECT_EQ(Num("path_get_number", {R(a)}), 2);

    Error_ResetState();
    // Assigning a path to itself is treated as an error, although appending it to itself is
    // allowed.
    Call("path_assign", {R(a), R(a)});
    EXPECT_TRUE(LastReportHas("Error assigning a path."));
    const double b = Num("path_add", {});
    Call("path_assign", {R(b), R(a)});
    EXPECT_EQ(Num("path_get_number", {R(b)}), 2);
    EXPECT_EQ(Num("path_delete", {R(a)}), 1);
    EXPECT_EQ(Num("path_exists", {R(a)}), 0);
    // A deleted slot takes a copy again, and the copy is its own.
    Call("path_assign", {R(a), R(b)});
    Call("path_clear_points", {R(b)});
    EXPECT_EQ(Num("path_get_number", {R(a)}), 2);
}

namespace {

// Backgrounds are freed here although SetUp makes none, because the tile test creates one. Rooms
// are freed before them.
class RoomResourceBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Resource_Register();
        Room_Init();
    }
    void TearDown() override
    {
        Room_Free();
        Background_FreeAll();
        CBuiltinTest::TearDown();
    }
};

} // namespace

// Texts are the room's own copies; backgrounds and views outside 0..7 are
// refused (the number compared unsigned), and a missing room changes nothing.
TEST_F(RoomResourceBuiltins, TemplatesTakeTextsBackgroundsAndViews)
{
    const double r = Num("room_add", {});
    // The pointer lets the tests read the fields that the builtins only write. The ASSERT that
    // follows guards the uses of it below.
    CGameRoom* room = Room_Get(int32_t(r));
    ASSERT_NE(room, nullptr);
    {
        RValue caption = vt::Str("first caption");
        Call("room_set_caption", {R(r), caption});
        RValue_Release(&caption);  // the room keeps a copy, not the value's text
    }
    // Replacing the caption makes the room drop its first one, after the value that supplied it
    // has already been released.
    Call("room_set_caption", {R(r), S("Level 1")});
    Call("room_set_code", {R(r), S("x = 1;")});
    EXPECT_STREQ(room->caption, "Level 1");
    EXPECT_STREQ(room->creationCodeName, "x = 1;");

    Call("room_set_width", {R(r), R(1024)});
    // The last argument is the show flag: with 0 the colour is still stored but not shown.
    Call("room_set_background_colour", {R(r), R(0x123456), R(0)});
    Call("room_set_view_enabled", {R(r), R(1)});
    EXPECT_EQ(room->width, 1024);
    EXPECT_EQ(room->colour, 0x123456u);
    EXPECT_FALSE(room->showColour);
    EXPECT_TRUE(room->viewsEnabled);

    // After the room and the number come visible, foreground, the background index 3, the position
    // (10, 20), horizontal and vertical tiling, the two speeds and alpha.
    auto setBackground = [&](double n) {
        Call("room_set_background",
             {R(r), R(n), R(1), R(1), R(3), R(10), R(20), R(0), R(1), R(2), R(-2), R(0.5)});
    };
    // The builtin takes no scale but sets it to 1. Starting from 3 shows that the 1 checked below
    // was written by the call and is not just left over.
    room->backgrounds[7].xscale = 3;
    setBackground(7);
    const RoomBackground& b = room->backgrounds[7];
    EXPECT_TRUE(b.visible && b.foreground && !b.htiled && b.vtiled);
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.vspeed, -2);
    EXPECT_EQ(b.alpha, 0.5f);
    EXPECT_EQ(b.xscale, 1);
    for (double n : {8.0, -1.0}) {
        // Slot 0 is reset to index -1 each time, so a refused number that ended up in the first
        // slot would show as index 3.
        room->backgrounds[0] = RoomBackground{};
        setBackground(n);
        EXPECT_EQ(room->backgrounds[0].index, -1) << n;
    }

    // In order: room, view number, visible, the view rectangle (5, 6, 320, 240), the port
    // rectangle (0, 0, 640, 480), the borders, the speeds and the object to follow.
    std::vector<RValue> view = {R(r), R(2), R(1), R(5), R(6), R(320), R(240), R(0), R(0),
                                R(640), R(480), R(16), R(8), R(4), R(3), R(11)};
    Call("room_set_view", view);
    const RoomView& v = room->views[2];
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.viewW, 320);
    EXPECT_EQ(v.portW, 640);
    EXPECT_EQ(v.hborder, 16);
    EXPECT_EQ(v.vspeed, 3);
    EXPECT_EQ(v.object, 11);
    view[1] = R(8);
    Call("room_set_view", view);  // no view 8: nothing

    // A missing room.
    Call("room_set_width", {R(40), R(5)});
    EXPECT_EQ(Text("room_get_name", {R(40)}), "<undefined>");
    EXPECT_EQ(Num("room_duplicate", {R(40)}), -1);
    // The source room exists here, so it is the missing destination that causes the report.
    Call("room_assign", {R(40), R(r)});
    EXPECT_TRUE(LastReportHas("Error assigning a room."));
}

// Instance and tile entries: a missing background is reported before the
// room is looked at, alpha is clamped into the colour's top byte, and
// clearing empties the lists.
TEST_F(RoomResourceBuiltins, InstanceAndTileEntries)
{
    const double r = Num("room_add", {});
    CGameRoom* room = Room_Get(int32_t(r));
    ASSERT_NE(room, nullptr);
    // A real background is needed, since a tile that names a missing one is refused.
    const double background = Background_Create();
    ASSERT_TRUE(Background_Exists(int32_t(background)));

    const double id = Num("room_instance_add", {R(r), R(12.7), R(30), R(4)});
    ASSERT_EQ(room->instanceRecords.size(), 1u);
    EXPECT_EQ(room->instanceRecords[0].id, int32_t(id));
    // Record positions are whole numbers: 12.7 is stored as 12.
    EXPECT_EQ(room->instanceRecords[0].x, 12);
    EXPECT_EQ(Num("room_instance_add", {R(40), R(0), R(0), R(4)}), -1);

    // The arguments after the background are the source rectangle (0, 0, 16, 16), the position
    // (32, 48), depth 100, the scales 2 and 0.5, and alpha.
    auto tile = [&](double roomIndex, double bg, double alpha) {
        return Num("room_tile_add_ext", {R(roomIndex), R(bg), R(0), R(0), R(16), R(16), R(32), R(48), R(100),
                                         R(2), R(0.5), R(alpha)});
    };
    // Alpha is clamped to 0..1, scaled by 255 and cut to a whole number: 0.5 gives 127.5, stored
    // as 0x7F. NaN ends as 0, like a negative alpha. The lower three bytes stay white.
    struct Case {
        double alpha;
        uint32_t colour;
    } cases[] = {{2, 0xFFFFFFFFu}, {0.5, 0x7FFFFFFFu}, {-1, 0x00FFFFFFu}, {std::nan(""), 0x00FFFFFFu}};
    for (const Case& c : cases) {
        // Emptied each round so that record 0 is the one just added.
        room->ClearTileRecords();
        EXPECT_GT(tile(r, background, c.alpha), 0) << c.alpha;
        ASSERT_EQ(room->tileRecords.size(), 1u);
        EXPECT_EQ(room->tileRecords[0].colour, c.colour) << c.alpha;
        EXPECT_EQ(room->tileRecords[0].xscale, 2);
        EXPECT_EQ(room->tileRecords[0].depth, 100);
    }
    // The short form takes neither scale nor alpha, so the tile gets scale 1 and opaque white. The
    // record of the last round is still in the list, which is why back() is read.
    EXPECT_GT(Num("room_tile_add", {R(r), R(background), R(0), R(0), R(8), R(8), R(0), R(0), R(0)}), 0);
    EXPECT_EQ(room->tileRecords.back().colour, 0xFFFFFFFFu);
    EXPECT_EQ(room->tileRecords.back().xscale, 1);

    Error_ResetState();
    EXPECT_EQ(tile(r, background + 5, 1), -1);
    EXPECT_TRUE(LastReportHas("Background does not exist."));
    Error_ResetState();
    // With a valid background but no such room the call fails quietly, returning -1 without the
    // background message.
    EXPECT_EQ(tile(40, background, 1), -1);
    EXPECT_FALSE(LastReportHas("Background does not exist."));

    Call("room_tile_clear", {R(r)});
    Call("room_instance_clear", {R(r)});
    EXPECT_TRUE(room->tileRecords.empty());
    EXPECT_TRUE(room->instanceRecords.empty());
}

// Rows that exist in one game format only: view rectangles in the older
// format, viewports and cameras in the newer one.
TEST(ResourceRegistration, FormatOnlyRowsFollowTheVersionFlag)
{
    struct Case {
        bool newerFormat;
        std::vector<const char*> present, absent;
    } cases[] = {
        {false, {"room_set_view", "object_get_depth", "object_set_depth"},
         {"room_set_viewport", "room_get_viewport", "room_get_camera", "room_set_camera"}},
        {true, {"room_set_viewport", "room_get_viewport", "room_get_camera", "room_set_camera"},
         {"room_set_view", "object_get_depth", "object_set_depth"}},
    };
    // The flag is global and this test has no fixture to restore it, so the old value is kept and
    // put back at the end.
    const bool saved = Archive_NewerFormat();
    for (const Case& c : cases) {
        Archive_SetNewerFormat(c.newerFormat);
        // The flag decides which rows are added at registration. Rows from the previous round
        // would stay visible, so the table is emptied before it is filled again.
        Code_Function_Free();
        Function_Resource_Register();
        int32_t id = -1;
        for (const char* name : c.present) EXPECT_TRUE(Builtin_FindByName(name, &id)) << name << " " << c.newerFormat;
        for (const char* name : c.absent) EXPECT_FALSE(Builtin_FindByName(name, &id)) << name << " " << c.newerFormat;
    }
    Archive_SetNewerFormat(saved);
    Code_Function_Free();
}

// Newer-format games: viewports as five numbers, five zeros for a missing
// room or view; cameras by view, -1 when missing.
TEST_F(RoomResourceBuiltins, ViewportsAndCamerasInNewerFormatGames)
{
    // SetUp registered the builtins under the old flag. The table therefore has to be rebuilt
    // after the change, while the rooms set up there stay in place.
    const bool saved = Archive_NewerFormat();
    Archive_SetNewerFormat(true);
    Code_Function_Free();
    Function_Resource_Register();
    const double r = Num("room_add", {});
    Call("room_set_viewport", {R(r), R(3), R(1), R(10), R(20), R(300), R(200)});
    Call("room_set_camera", {R(r), R(3), R(42)});
    auto viewport = [&](double room, double n) {
        std::vector<double> v;
        RValue& a = Call("room_get_viewport", {R(room), R(n)});
        EXPECT_EQ(a.kind, uint32_t(VALUE_ARRAY));
        // Anything but an array of one row returns an empty list, so the comparison fails with a
        // message instead of reading through a null pointer.
        if (a.kind != uint32_t(VALUE_ARRAY) || !a.pArr || a.pArr->rowCount != 1) return v;
        const ValueArrayRow& row = a.pArr->rows[0];
        for (int32_t i = 0; i < row.length; ++i) v.push_back(row.items[i].val);
        return v;
    };
    EXPECT_EQ(viewport(r, 3), (std::vector<double>{1, 10, 20, 300, 200}));
    // View 8 is the first number past the valid 0..7; it still yields five numbers, so a caller
    // can index the result without checking.
    EXPECT_EQ(viewport(r, 8), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(viewport(40, 0), (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Num("room_get_camera", {R(r), R(3)}), 42);
    EXPECT_EQ(Num("room_get_camera", {R(r), R(-1)}), -1);
    Archive_SetNewerFormat(saved);
}

}  // namespace Function_Resource_test
