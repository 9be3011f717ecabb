// Games whose room creation code makes, changes and reads cameras and the
// room's views; the run prints what the scripts saw.
#include <gtest/gtest.h>

#include <map>

#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

namespace Camera_e2e_test {

using namespace archive;

namespace {

// Element i of the camera's view (or projection) matrix.
void MatrixElement(CBuiltinCalls& c, const char* getter, double camera, int i)
{
    c.Num(i).Num(camera).Call(getter, 1).Call("array_get", 2).Print();
}

std::string AllText(const CGameRun::Result& r)
{
    return r.output + r.debugOutput + r.stdoutText + r.stderrText;
}

// The printed values and "--" markers of the log, one a line: error
// reports go to the same log.
std::string Values(const std::string& log)
{
    std::string values;
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = log.substr(at, end - at);
        const bool number =
            line.find_first_of("0123456789") != std::string::npos && line.find_first_not_of("-0123456789.") == std::string::npos;
        if (number || line == "--") values += line + "\n";
    }
    return values;
}

} // namespace

TEST(CameraGameRun, CamerasAreMadeChangedReadAndDestroyedByScripts)
{
    CBuiltinCalls c;
    // An older-format game makes no cameras of its own: ids start at 0.
    c.Nums({10, 20, 320, 240}).Call("camera_create_view", 4).Print();
    for (const char* g : {"camera_get_view_angle", "camera_get_view_target", "camera_get_view_speed_x",
                          "camera_get_view_speed_y", "camera_get_view_border_x", "camera_get_view_border_y"})
        c.Num(0).Call(g, 1).Print();
    // Every optional argument, and one past them that is ignored.
    c.Nums({0, 0, 100, 100, 45, 100001, 4, 5, 6, 7, 99}).Call("camera_create_view", 11).Print();
    for (const char* g : {"camera_get_view_angle", "camera_get_view_target", "camera_get_view_speed_x",
                          "camera_get_view_speed_y", "camera_get_view_border_x", "camera_get_view_border_y"})
        c.Num(1).Call(g, 1).Print();
    c.Text("--").Print();
    // The view matrix looks at the rectangle's centre (10 + 160, 20 + 120).
    MatrixElement(c, "camera_get_view_mat", 0, 12);
    MatrixElement(c, "camera_get_view_mat", 0, 13);
    // A new position is stored at once; the matrix follows at the next
    // camera update, not within this step.
    c.Nums({0, 100, 50}).Call("camera_set_view_pos", 3).Print();
    c.Num(0).Call("camera_get_view_x", 1).Print();
    MatrixElement(c, "camera_get_view_mat", 0, 12);
    c.Text("--").Print();
    // Projection matrices: a perspective one goes in; bad arrays are refused.
    c.Nums({1, -0.75, 1, 32000}).Call("matrix_build_projection_perspective", 4).Num(1).Call("camera_set_proj_mat", 2)
        .Print();
    MatrixElement(c, "camera_get_proj_mat", 1, 11);
    c.Nums({1, 5}).Call("camera_set_view_mat", 2).Drop();
    c.Nums({3, 2}).Call("array_create", 2).Num(1).Call("camera_set_proj_mat", 2).Drop();
    MatrixElement(c, "camera_get_proj_mat", 1, 11);
    c.Text("--").Print();
    // Default and active cameras.
    c.Call("camera_get_default", 0).Print();
    c.Num(1).Call("camera_set_default", 1).Drop();
    c.Call("camera_get_default", 0).Print();
    c.Num(7).Call("camera_set_default", 1).Drop();  // no such camera: unchanged
    c.Call("camera_get_default", 0).Print();
    c.Call("camera_get_active", 0).Print();
    // Destroyed: every getter answers -1.
    c.Num(0).Call("camera_destroy", 1).Print();
    c.Num(0).Call("camera_get_view_x", 1).Print();
    c.Num(0).Call("camera_get_view_mat", 1).Print();
    c.Nums({0, 5, 5}).Call("camera_set_view_size", 3).Print();
    c.Text("--").Print();
    // Wrong argument counts are shown and do nothing.
    c.Nums({1, 2, 3}).Call("camera_create_view", 3).Drop();
    c.Num(1).Call("camera_create", 1).Print();
    c.Nums({1, 2}).Call("camera_apply", 2).Drop();
    c.Call("camera_create", 0).Print();
    c.Text("--").Print();
    // Views of the current room: visible rounds the value, numbers outside
    // 0-7 mean view 0.
    c.Nums({3, 0.6}).Call("view_set_visible", 2).Drop();
    c.Num(3).Call("view_get_visible", 1).Print();
    c.Nums({3, 0.4}).Call("view_set_visible", 2).Drop();
    c.Num(3).Call("view_get_visible", 1).Print();
    c.Nums({0, 12.6}).Call("view_set_xport", 2).Drop();
    c.Num(9).Call("view_get_xport", 1).Print();
    c.Nums({2, 33}).Call("view_set_hport", 2).Drop();
    c.Num(2).Call("view_get_hport", 1).Print();
    c.Nums({2, 1}).Call("view_set_camera", 2).Drop();
    c.Num(2).Call("view_get_camera", 1).Print();
    c.Num(5).Call("view_get_surface_id", 1).Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{.majorVersion = 1}), 30);
    ASSERT_EQ(r.exitCode, 0) << AllText(r);
    const std::string values = Values(r.output);
    EXPECT_NE(values.find("0\n0\n-1\n-1\n-1\n0\n0\n1\n45\n100001\n4\n5\n6\n7\n--\n"), std::string::npos) << values;
    EXPECT_NE(values.find("--\n-170\n-140\n-1\n100\n-170\n--\n"), std::string::npos) << values;
    EXPECT_NE(values.find("--\n-1\n1\n1\n--\n"), std::string::npos) << values;
    EXPECT_NE(values.find("--\n-1\n1\n1\n-1\n-1\n-1\n-1\n-1\n--\n"), std::string::npos) << values;
    EXPECT_NE(values.find("--\n-1\n2\n--\n"), std::string::npos) << values;
    EXPECT_NE(values.find("--\n1\n0\n13\n33\n1\n-1\n"), std::string::npos) << values;
    const std::string all = AllText(r);
    for (const char* message : {"camera_create_view() - must have at least 4 arguments",
                                "camera_create() - doesn't take any arguments",
                                "camera_apply() - wrong number of arguments",
                                "camera_set_view_mat() - array invalid (has it been created properly?)",
                                "camera_set_proj_mat() - must be 16 entries in array"})
        EXPECT_NE(all.find(message), std::string::npos) << message << "\n" << all;
}

// A newer-format game makes its default camera at load and a camera for
// each view of a room.
TEST(CameraGameRun, NewerFormatRoomsGetACameraPerView)
{
    CBuiltinCalls c;
    c.Call("camera_get_default", 0).Call("camera_get_view_width", 1).Print();
    // The room's views are 640 x 480 with borders 32.
    c.Num(0).Call("view_get_camera", 1).Call("camera_get_view_width", 1).Print();
    c.Num(7).Call("view_get_camera", 1).Call("camera_get_view_height", 1).Print();
    c.Num(7).Call("view_get_camera", 1).Call("camera_get_view_border_x", 1).Print();
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{.majorVersion = 2}), 30);
    ASSERT_EQ(r.exitCode, 0) << AllText(r);
    // The default camera has no rectangle yet.
    EXPECT_NE(r.output.find("0\n640\n480\n32\n"), std::string::npos) << r.output;
}

// Drawing into a surface goes through the default camera in a newer-format
// game: inside the target it is the active camera and shows the whole
// surface. (An older-format game has neither: both read -1.)
TEST(CameraGameRun, SurfaceTargetsShowThroughTheDefaultCameraInNewerGames)
{
    struct Case {
        uint32_t majorVersion;
        const char* printed; // active is the default, view width, view height
    } cases[] = {{2, "1\n64\n32\n"}, {1, "1\n"}};
    for (const Case& k : cases) {
        CBuiltinCalls c;
        c.Nums({64, 32}).Call("surface_create", 2).Call("surface_set_target", 1).Drop();
        c.Call("camera_get_active", 0).Call("camera_get_default", 0);
        c.a.Set(14, vmasm::V, vmasm::V).Conv(vmasm::B, vmasm::V);
        c.Print();
        if (k.majorVersion >= 2) {
            c.Call("camera_get_default", 0).Call("camera_get_view_width", 1).Print();
            c.Call("camera_get_default", 0).Call("camera_get_view_height", 1).Print();
        }
        c.Call("surface_reset_target", 0).Drop();
        c.Text("done").Print();
        CGameRun run;
        const CGameRun::Result r = run.Run(c.Game(HeaderDesc{.majorVersion = k.majorVersion}), 30);
        ASSERT_EQ(r.exitCode, 0) << AllText(r);
        EXPECT_NE(r.output.find(std::string(k.printed) + "done\n"), std::string::npos) << k.majorVersion << "\n" << r.output;
    }
}

namespace {

// An older-format game of one instance: its Create event runs `create`, its
// alarm 0 runs `alarm` (calls without texts).
CArchiveWriter InstanceGame(const CBuiltinCalls& create, const CBuiltinCalls& alarm)
{
    HeaderDesc h;
    h.majorVersion = 1;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h, {});
    WriteCallCode(w, {{"brl_Object_obj_camera_Create_0", &create}, {"brl_Object_obj_camera_Alarm_0", &alarm}});
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_camera", .events = {ObjectEventDesc{0, 0, 0}, ObjectEventDesc{2, 0, 1}}}});
    RoomDesc room{.name = "first", .format = 1};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    return w;
}

} // namespace

// A saved game brings its cameras back whole; cameras made after the save
// are gone, and new ones never reuse an id.
TEST(CameraGameRun, ASavedGameBringsItsCamerasBack)
{
    CBuiltinCalls create;
    create.Nums({10, 20, 320, 240, 30, -1, 4, 5, 6, 7}).Call("camera_create_view", 10).Drop();
    create.Nums({0, 11.5, 21.25}).Call("camera_set_view_pos", 3).Drop();
    create.Nums({0, 2}).Call("alarm_set", 2).Drop();
    create.Nums({64, 1, 1}).Call("buffer_create", 3).Drop();
    create.Num(0).Call("game_save_buffer", 1).Drop();
    create.Num(0).Call("camera_destroy", 1).Drop();
    create.Call("camera_create", 0).Print();
    create.Nums({0, 0, 0}).Call("buffer_seek", 3).Drop();
    create.Num(0).Call("game_load_buffer", 1).Drop();
    CBuiltinCalls alarm;
    for (const char* g : {"camera_get_view_x", "camera_get_view_y", "camera_get_view_width", "camera_get_view_angle",
                          "camera_get_view_speed_x", "camera_get_view_border_y"})
        alarm.Num(0).Call(g, 1).Print();
    MatrixElement(alarm, "camera_get_view_mat", 0, 12);
    alarm.Num(1).Call("camera_get_view_x", 1).Print();
    alarm.Call("camera_create", 0).Print();
    alarm.Call("game_end", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(InstanceGame(create, alarm), 30);
    ASSERT_EQ(r.exitCode, 0) << AllText(r);
    // Every field as saved; the matrix is still the one built at creation
    // (centre (170, 140), turned by 30 degrees), not one for the new
    // position. Camera 1, made after the save, is gone; the next camera
    // takes id 2, past every id handed out.
    EXPECT_NE(Values(r.output).find("1\n11.50\n21.25\n320\n30\n4\n7\n-217.22\n-1\n2\n"), std::string::npos)
        << AllText(r);
}

// The cameras of a newer-format room's views follow the instances that
// scripts give them, frame by frame: 320 wide in a 640 room, border 32, an
// instance at x 300 moves the camera to 12 and one at 100 leaves it at 0;
// border 160 wants 100 - 160 = -60 and is held at 0; an instance at 620
// wants 332 and is held at 320. At speed 50 the camera on its way to 112
// is at 50 after the first frame. A camera with an update script runs the
// script instead of following.
TEST(CameraGameRun, ViewCamerasFollowTheirTargetsEachFrame)
{
    struct Row {
        int x;
        double border, speed;
    } rows[] = {{300, 32, -1}, {100, 32, -1}, {100, 160, -1}, {620, 32, -1}, {400, 32, 50}, {300, 32, -1}};
    CEventGame game;
    game.room.flags = 1;
    game.room.instances = std::vector<RoomInstanceDesc>{};
    for (int k = 0; k < 6; ++k) {
        game.room.views[size_t(k)] =
            RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
        game.room.instances->push_back({.x = rows[k].x, .y = 100, .object = 0, .id = 100001 + k});
    }
    auto camera = [](CBuiltinCalls& c, int view) -> CBuiltinCalls& {
        return c.Num(view).Call("view_get_camera", 1);
    };
    // Every instance runs the same set-up: the last one's is what stays.
    CBuiltinCalls& create = game.On(0, 0);
    for (int k = 0; k < 6; ++k) {
        create.Num(100001 + k);
        camera(create, k).Call("camera_set_view_target", 2).Drop();
        create.Nums({rows[k].border, 0});
        camera(create, k).Call("camera_set_view_border", 3).Drop();
        create.Nums({rows[k].speed, -1});
        camera(create, k).Call("camera_set_view_speed", 3).Drop();
    }
    create.Num(0);
    camera(create, 5).Call("camera_set_update_script", 2).Drop();
    create.Nums({0, 2}).Call("alarm_set", 2).Drop();
    create.Nums({1, 10}).Call("alarm_set", 2).Drop();
    game.script.Nums({77, 0});
    camera(game.script, 5).Call("camera_set_view_pos", 3).Drop();
    CBuiltinCalls& first = game.On(2, 0);
    first.Text("first").Print();
    camera(first, 4).Call("camera_get_view_x", 1).Print();
    CBuiltinCalls& later = game.On(2, 1);
    later.Text("--").Print();
    for (int k = 0; k < 6; ++k) camera(later, k).Call("camera_get_view_x", 1).Print();
    later.Call("game_end", 0).Drop();
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(HeaderDesc{.majorVersion = 2}), 30);
    ASSERT_EQ(r.exitCode, 0) << AllText(r);
    EXPECT_NE(r.output.find("first\n50\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--\n12\n0\n0\n320\n112\n77\n"), std::string::npos) << r.output;
}

}  // namespace Camera_e2e_test
