// The camera and view builtins as a game meets them: a written game makes
// cameras, sets and reads every field, copies a matrix from one camera to
// another, makes one the default, destroys one and reads it again, calls
// with a wrong number of arguments, and reads and writes the room's views;
// every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace CameraBuiltins_e2e_test {

using namespace archive;

namespace {

// Builds one long chain of builtin calls, prints their answers and compares the whole output with
// a single expected string. The helpers return the same object, so calls chain and run in the
// order written. Cameras, views and the default camera keep their state along the chain: later
// reads rest on earlier writes, and the ids 17 to 20 rest on how many cameras were made before. A
// call added, dropped or moved needs the same change at the matching place in the string.
struct CCameraCalls : CBuiltinCalls {
    // The list's length becomes the argument count of the call, so a list that is too short or too
    // long provokes the builtin's count error; the answer is still printed after the error text.
    CCameraCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Every field of a camera as its getters read it.
    CCameraCalls& Fields(double camera)
    {
        // The order of these names is the order of the thirteen answers in the expected string,
        // and an unknown camera such as 99 gives thirteen times -1.
        for (const char* name :
             {"camera_get_view_x", "camera_get_view_y", "camera_get_view_width", "camera_get_view_height",
              "camera_get_view_speed_x", "camera_get_view_speed_y", "camera_get_view_border_x",
              "camera_get_view_border_y", "camera_get_view_angle", "camera_get_view_target",
              "camera_get_update_script", "camera_get_begin_script", "camera_get_end_script"})
            Show(name, {camera});
        return *this;
    }
    CCameraCalls& Views(double view)
    {
        for (const char* name : {"view_get_visible", "view_get_xport", "view_get_yport", "view_get_wport",
                                 "view_get_hport", "view_get_surface_id", "view_get_camera"})
            Show(name, {view});
        return *this;
    }
};

} // namespace

TEST(CameraBuiltinsRun, CamerasAndViewsAnswerAsBefore)
{
    CCameraCalls k;
    k.Text("@mark").Print();
    k.Show("camera_get_active", {}).Show("camera_get_default", {});
    k.Show("camera_create", {}).Show("camera_create", {1});
    // Camera 19 shows where each optional argument lands: after x, y, width and height come angle
    // 5, target 6, speeds 7 and 8, and borders 9 and 10. Fields reads the speeds and borders
    // before the angle, hence 1 2 3 4 7 8 9 10 5 6.
    k.Show("camera_create_view", {10, 20, 300, 200}).Show("camera_create_view", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    k.Show("camera_create_view", {0, 0, 64, 48, 30}).Show("camera_create_view", {1, 2, 3});
    k.Fields(17).Fields(18).Fields(19).Fields(20).Fields(99);
    k.Show("camera_set_view_pos", {0, 1.5, -2.5}).Show("camera_set_view_size", {0, 640, 480});
    k.Show("camera_set_view_speed", {0, 3, 4}).Show("camera_set_view_border", {0, 32, 16});
    k.Show("camera_set_view_angle", {0, 45.5}).Show("camera_set_view_target", {0, 7});
    k.Show("camera_set_update_script", {0, 11}).Show("camera_set_begin_script", {0, 12});
    k.Show("camera_set_end_script", {0, 13}).Fields(0);
    // A wrong count changes nothing and answers 0 after its error line, while an unknown camera
    // with the right count answers -1 with no error.
    k.Show("camera_set_view_pos", {0, 1}).Show("camera_set_view_angle", {0}).Show("camera_set_view_target", {0, 1, 2});
    k.Show("camera_get_view_x", {}).Show("camera_get_view_x", {0, 1}).Show("camera_set_view_pos", {99, 1, 1});
    k.Show("camera_get_view_mat", {1}).Show("camera_get_proj_mat", {1}).Show("camera_get_view_mat", {99});
    k.Show("camera_get_proj_mat", {0, 1});
    // Camera 1's matrices onto camera 3, then a number where an array goes.
    k.Nums({1}).Call("camera_get_view_mat", 1).Num(3).Call("camera_set_view_mat", 2).Print();
    k.Nums({1}).Call("camera_get_proj_mat", 1).Num(3).Call("camera_set_proj_mat", 2).Print();
    k.Show("camera_get_view_mat", {3}).Show("camera_get_proj_mat", {3});
    // The 5 where an array belongs prints the long error block and answers -1, yet the run goes
    // on; the missing argument gives only the one-line count error and 0.
    k.Show("camera_set_view_mat", {3, 5}).Show("camera_set_proj_mat", {3, 5}).Show("camera_set_view_mat", {3});
    k.Show("camera_apply", {1}).Show("camera_apply", {99}).Show("camera_apply", {});
    k.Show("camera_get_active", {}).Show("camera_get_active", {1});
    // Camera 99 does not exist, so setting it answers 0 like a good call but leaves 2 as the
    // default, as the next read shows.
    k.Show("camera_set_default", {2}).Show("camera_get_default", {}).Show("camera_set_default", {99});
    k.Show("camera_get_default", {}).Show("camera_set_default", {}).Show("camera_get_default", {1});
    // Camera 2 is still the default here, so destroying it turns the default into -1 as well as
    // all its fields.
    k.Show("camera_destroy", {2}).Fields(2).Show("camera_get_default", {});
    k.Show("camera_destroy", {1}).Show("camera_get_active", {}).Show("camera_destroy", {99});
    // The new camera gets 21: the ids of the destroyed cameras 1 and 2 are not given out again.
    k.Show("camera_destroy", {}).Show("camera_create", {});

    // Views 8 and -1 are out of range and answer with view 0's values, camera 9 included, where
    // view 1 has camera 10.
    k.Views(0).Views(1).Views(8).Views(-1);
    // Ports are kept as whole numbers: the 5.5 set here reads back as 6.
    k.Show("view_set_visible", {0, 1}).Show("view_set_xport", {0, 5.5}).Show("view_set_yport", {0, 6});
    k.Show("view_set_wport", {0, 320}).Show("view_set_hport", {0, 240}).Show("view_set_surface_id", {0, 3});
    k.Show("view_set_camera", {0, 0}).Views(0);
    k.Show("view_set_xport", {9, 5}).Show("view_set_camera", {1, 3}).Views(1);

    // The answer is the final 1.50, the x given to camera 0 above, with no error line before it.
    k.Text("x").Call("camera_get_view_x", 1).Print();  // a number only: reported
    EXPECT_EQ(PrintedBetweenMarks(k),
              "-1\n0\n17\nERROR!!! :: camera_create() - doesn't take any arguments\n-1\n18\n19\n20\n"
              "ERROR!!! :: camera_create_view() - must have at least 4 arguments\n0\n0\n0\n0\n0\n-1\n-1\n0\n0\n0\n"
              "-1\n-1\n-1\n-1\n10\n20\n300\n200\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n-1\n1\n2\n3\n4\n7\n8\n9\n10\n5\n6\n"
              "-1\n-1\n-1\n0\n0\n64\n48\n-1\n-1\n0\n0\n30\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n1.50\n-2.50\n640\n480\n3\n4\n32\n16\n45.50\n7\n11\n"
              "12\n13\nERROR!!! :: camera_set_view_pos() - wrong number of arguments\n0\n"
              "ERROR!!! :: camera_set_view_angle() - wrong number of arguments\n0\n"
              "ERROR!!! :: camera_set_view_target() - wrong number of arguments\n0\n"
              "ERROR!!! :: camera_get_view_x() - wrong number of arguments\n0\n"
              "ERROR!!! :: camera_get_view_x() - wrong number of arguments\n0\n-1\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,-320,-240,16000,1 },  }\n"
              "{ { 0.00,0,0,0,0,0.00,0,0,0,0,0.00,0,0,0,-0.00,1 },  }\n-1\n"
              "ERROR!!! :: camera_get_proj_mat() - wrong number of arguments\n0\n-1\n-1\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,-320,-240,16000,1 },  }\n"
              "{ { 0.00,0,0,0,0,0.00,0,0,0,0,0.00,0,0,0,-0.00,1 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "camera_set_view_mat() - array invalid (has it been created properly?)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "camera_set_proj_mat() - array invalid (has it been created properly?)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: camera_set_view_mat() - wrong number of arguments\n0\n-1\n-1\n"
              "ERROR!!! :: camera_apply() - wrong number of arguments\n0\n-1\n"
              "ERROR!!! :: camera_get_active() - wrong number of arguments\n0\n0\n2\n0\n2\n"
              "ERROR!!! :: camera_set_default() - wrong number of arguments\n0\n"
              "ERROR!!! :: camera_get_default() - wrong number of arguments\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\nERROR!!! :: camera_destroy() - wrong number of arguments\n"
              "0\n21\n0\n0\n0\n640\n480\n-1\n9\n0\n0\n0\n640\n480\n-1\n10\n0\n0\n0\n640\n480\n-1\n9\n0\n0\n0\n640\n"
              "480\n-1\n9\n0\n0\n0\n0\n0\n0\n0\n1\n6\n6\n320\n240\n3\n0\n0\n0\n0\n0\n0\n640\n480\n-1\n3\n1.50\n");
}

} // namespace CameraBuiltins_e2e_test
