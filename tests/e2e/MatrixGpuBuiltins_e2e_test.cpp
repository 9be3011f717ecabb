// The matrix, transform and gpu state builtins as a game meets them: the
// matrices they answer, a rectangle drawn through the world transform into
// a surface and read back, and every gpu state setter and getter, with
// wrong argument counts and arrays among them. The whole print, between
// two marks, is compared.
#include "e2e/BuiltinCalls.h"

#include "archive/ArchiveRooms.h"

#include <string>
#include <vector>

namespace MatrixGpuBuiltins_e2e_test {

using namespace archive;

namespace {

// Printed before and after the calls under test, so the text between can be cut from the log. It
// must differ from every answer in between and must match the text that Printed searches for.
constexpr double kMark = 424242;

// Adds whole calls to the script builder: both methods push the arguments in call order and take
// the count from the list, so a list of the wrong length is all it takes to make a call with a
// wrong count. Numbers alone fit in here; calls with text or an array among their arguments are
// chained by hand in the tests.
struct CPrintedCalls : CBuiltinCalls {
    CPrintedCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        // The answer is taken off again unprinted, so set-up calls leave no trace in the compared
        // text.
        Nums(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    CPrintedCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // Each call adds its answer to the compared text: whole numbers print bare, others with
        // two decimals, an array as "{ { 11,12,3 },  }". A report raised by the call comes before
        // its answer.
        Nums(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // real answers the number it is given, so the mark is printed the same way as any other
    // answer.
    CPrintedCalls& Mark() { return Show("real", {kMark}); }
};

// Runs the collected calls as a game of the given major version, 1 for the legacy builtins and 2
// for the newer ones, and returns only what lies between the two marks. The caller must have put a
// mark at both ends.
std::string Printed(CPrintedCalls& c, int16_t format)
{
    HeaderDesc h;
    h.majorVersion = format;
    h.windowWidth = 96;
    h.windowHeight = 96;
    const CGameRun::Result r = c.Run(h);
    // kMark as it is printed, without decimals. The two have to be changed together.
    return BetweenMarks(r.output, "424242");
}

// A rectangle from 0,0 to 4,4 in a fresh surface, read back around where the
// world transform puts it.
void DrawAndProbe(CPrintedCalls& c)
{
    // The surface is addressed as 0 from here on, which holds only while no other surface exists
    // when this is called.
    c.Do("surface_create", {32, 32});
    c.Do("surface_set_target", {0});
    // Clears to colour 0, so a probe reads 0 where nothing was drawn and 16777215 (0xFFFFFF) where
    // the rectangle landed.
    c.Do("draw_clear", {0});
    c.Do("draw_set_colour", {0xFFFFFF});
    // The final 0 asks for a filled rectangle, so the probe at 12,11 inside it is white as well.
    c.Do("draw_rectangle", {0, 0, 4, 4, 0});
    // Drawing goes back to its usual target before the pixels are read.
    c.Do("surface_reset_target", {});
    // Both callers move the world by 10,10, so the rectangle covers 10,10 to 14,14. The probes hit
    // its two corners and a point inside, and miss just outside at 9,9 and 15,15. 0,0 and 4,4
    // would be white if the transform had no effect; the answers are 0, 0, white, white, 0, 0,
    // white, 0.
    for (const auto& p : {std::pair{0, 0}, {4, 4}, {10, 10}, {14, 14}, {15, 15}, {9, 9}, {12, 11}, {20, 20}})
        c.Show("surface_getpixel", {0, double(p.first), double(p.second)});
    c.Do("surface_free", {0});
}

} // namespace

// An older game: the legacy projection and world-transform builtins.
TEST(MatrixGpuBuiltinsRun, TheLegacyTransformsAnswerAndMoveWhatIsDrawn)
{
    CPrintedCalls c;
    c.Mark();
    // A "set" call replaces the whole world transform, so nothing left from before plays a part:
    // 1,2,3 moves to 11,12,3, and the rectangle drawn next moves by the same 10,10.
    c.Show("d3d_transform_set_translation", {10, 10, 0});
    c.Show("d3d_transform_vertex", {1, 2, 3});
    DrawAndProbe(c);
    c.Show("d3d_transform_set_identity", {});
    c.Show("d3d_transform_set_scaling", {2, 3, 4});
    // An "add" call works after what is already there, so the point is scaled first and moved
    // second: 1*2+1, 2*3+1, 3*4+1 gives 3,7,13. The other order would give 4,9,16.
    c.Show("d3d_transform_add_translation", {1, 1, 1});
    c.Show("d3d_transform_vertex", {1, 2, 3});
    c.Show("d3d_transform_stack_empty", {});
    // Saves the scale and move from above. Later steps change the current transform freely and
    // then come back to this one, known by its 3,7,13.
    c.Show("d3d_transform_stack_push", {});
    c.Show("d3d_transform_stack_empty", {});
    // A quarter turn about x takes 0,1,0 to 0,0,-1. The cosine of 90 degrees is not exactly zero
    // in floating point, so one coordinate prints as "-0.00", while exact zeros print as "0".
    c.Show("d3d_transform_set_rotation_x", {90});
    c.Show("d3d_transform_vertex", {0, 1, 0});
    c.Show("d3d_transform_set_rotation_y", {90});
    c.Show("d3d_transform_vertex", {1, 0, 0});
    c.Show("d3d_transform_set_rotation_z", {90});
    c.Show("d3d_transform_vertex", {1, 0, 0});
    // A half turn about the z axis takes 1,0,0 to -1,0,0. The five "add" calls below build on this
    // one, so changing it changes their result.
    c.Show("d3d_transform_set_rotation_axis", {0, 0, 1, 180});
    c.Show("d3d_transform_vertex", {1, 0, 0});
    c.Show("d3d_transform_add_rotation_x", {45});
    c.Show("d3d_transform_add_rotation_y", {45});
    c.Show("d3d_transform_add_rotation_z", {45});
    c.Show("d3d_transform_add_rotation_axis", {1, 0, 0, 30});
    // Turning keeps lengths, so only this step changes the length of the transformed point: 1,2,3
    // is about 3.74 long, and the printed -3.54,6.59,0.34 is about 7.48, twice as much.
    c.Show("d3d_transform_add_scaling", {2, 2, 2});
    c.Show("d3d_transform_vertex", {1, 2, 3});
    // Makes the saved matrix current without taking it off the stack. The pop further down
    // therefore still finds it, answers 1 and leads to the same 3,7,13.
    c.Show("d3d_transform_stack_top", {});
    c.Show("d3d_transform_vertex", {1, 2, 3});
    c.Show("d3d_transform_stack_pop", {});
    c.Show("d3d_transform_vertex", {1, 2, 3});
    // The pop has emptied the stack, so discarding and popping once more both answer 0, where the
    // earlier pop answered 1.
    c.Show("d3d_transform_stack_discard", {});
    c.Show("d3d_transform_stack_pop", {});
    c.Show("d3d_transform_stack_clear", {});
    c.Show("d3d_transform_set_identity", {});
    // The scales in the answer are 2/64 = 0.03 and -2/48 = -0.04. The y scale is negative here,
    // while matrix_build_projection_ortho gives a positive one in the next test.
    c.Show("d3d_set_projection_ortho", {0, 0, 64, 48, 0});
    // Index 1 is the projection, index 0 further down is the view, and 2, used by the next test,
    // is the world.
    c.Show("matrix_get", {1});
    // The same area as the orthographic call, now in perspective: the answer's y scale is 2 *
    // 64/48 = 2.67 against 2 for x.
    c.Show("d3d_set_projection_perspective", {0, 0, 64, 48, 30});
    c.Show("matrix_get", {1});
    // Looking from z -10 at the origin leaves the axes as they are and adds 10 to z, which is the
    // 10 in the last row of the view matrix.
    c.Show("d3d_set_projection", {0, 0, -10, 0, 0, 0, 0, 1, 0});
    c.Show("matrix_get", {0});
    // Angle 60, aspect 1.5, near 1, far 100. The y scale is 1/tan(30) = 1.73, the x scale 1.73/1.5
    // = 1.15, and the depth scale 100/99 = 1.01.
    c.Show("d3d_set_projection_ext", {0, 0, -10, 0, 0, 0, 0, 1, 0, 60, 1.5, 1, 100});
    c.Show("matrix_get", {1});
    // Has to follow the projection calls: the sphere tests below are answered for the view from z
    // -10 towards larger z. A sphere at z 10 lies ahead, one at z -50 behind the eye.
    c.Show("frustum_build", {});
    c.Show("frustum_test_sphere", {0, 0, 10, 1});
    c.Show("frustum_test_sphere", {0, 0, -50, 1});
    c.Mark();
    // The answers stand in call order. The eight lone numbers after 11,12,3 are the surface
    // probes, and most state-changing calls add a line of their own, so a call added above needs
    // its answer added at the same place here.
    EXPECT_EQ(Printed(c, 1),
              "0\n{ { 11,12,3 },  }\n0\n0\n16777215\n16777215\n0\n0\n16777215\n0\n0\n0\n0\n{ { 3,7,13 },  }\n"
              "1\n1\n0\n0\n{ { 0,-0.00,-1 },  }\n0\n{ { -0.00,0,1 },  }\n0\n{ { -0.00,-1,0 },  }\n0\n"
              "{ { -1,0.00,0 },  }\n0\n0\n0\n0\n0\n{ { -3.54,6.59,0.34 },  }\n1\n{ { 3,7,13 },  }\n1\n"
              "{ { 3,7,13 },  }\n0\n0\n0\n0\n0\n"
              "{ { 0.03,0,0,0,0,-0.04,0,0,0,0,0.00,0,-0.00,0.00,-0.00,1 },  }\n0\n"
              "{ { 2,0,0,0,0,2.67,0,0,0,0,1.00,1,-0.00,0.00,-1.00,0 },  }\n0\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,10,1 },  }\n0\n"
              "{ { 1.15,0,0,0,0,1.73,0,0,0,0,1.01,1,-0.00,0.00,-1.01,0 },  }\n0\n1\n0\n");
}

// A newer game: the matrix builtins and the matrix stack.
TEST(MatrixGpuBuiltinsRun, TheMatrixBuiltinsAnswerAndMoveWhatIsDrawn)
{
    CPrintedCalls c;
    c.Mark();
    c.Show("matrix_build_identity", {});
    c.Show("matrix_build", {10, 10, 0, 0, 0, 0, 1, 1, 1});
    // The matrix is built first and the index pushed after it, which makes the index the first
    // argument of matrix_set. Index 2 is the world matrix, so DrawAndProbe finds its rectangle
    // moved by 10,10.
    c.Nums({10, 10, 0, 0, 0, 0, 1, 1, 1}).Call("matrix_build", 9).Num(2).Call("matrix_set", 2).Print();
    c.Show("matrix_get", {2});
    DrawAndProbe(c);
    // Puts the world back to identity, so the move is not left behind for the calls that follow.
    c.Call("matrix_build_identity", 0).Num(2).Call("matrix_set", 2).Drop();
    // The columns of the answer are 1, 2 and 3 long, for instance 0.66, 0.75, -0.05 for the first,
    // so the scale works after the rotation. The position 1,2,3 stands unscaled in the last row.
    c.Show("matrix_build", {1, 2, 3, 30, 45, 60, 1, 2, 3});
    c.Show("matrix_build_lookat", {0, 0, -10, 0, 0, 0, 0, 1, 0});
    // With near 1 and far 100 the depth scale is 1/99 = 0.01; the x and y scales are 2/64 and
    // 2/48.
    c.Show("matrix_build_projection_ortho", {64, 48, 1, 100});
    // The sizes are those of the near plane, so x and y scale by 2*1/64 and 2*1/48, and depth by
    // 100/99 = 1.01.
    c.Show("matrix_build_projection_perspective", {64, 48, 1, 100});
    c.Show("matrix_build_projection_perspective_fov", {60, 1.5, 1, 100});
    // A width of zero prints a report headed "FATAL ERROR", but the script goes on: the call
    // answers 0 and the remaining lines still run. The next line's zero aspect also answers 0,
    // with no report at all.
    c.Show("matrix_build_projection_perspective", {0, 48, 1, 100});
    c.Show("matrix_build_projection_perspective_fov", {60, 0, 1, 100});
    // The matrix built last lies on top and becomes the first argument, so the quarter turn works
    // before the scale and move. The last row shows it: the position stays 1,2,3, while the other
    // order would have turned it to 2,-1,3.
    c.Nums({1, 2, 3, 0, 0, 0, 2, 2, 2}).Call("matrix_build", 9);
    c.Nums({0, 0, 0, 0, 0, 90, 1, 1, 1}).Call("matrix_build", 9);
    c.Call("matrix_multiply", 2).Print();
    // The coordinates go in first and the matrix on top of them, as the first of four arguments.
    // The point becomes 5*2+1, 6*2+2, 7*2+3 = 11,14,17.
    c.Nums({5, 6, 7}).Nums({1, 2, 3, 0, 0, 0, 2, 2, 2}).Call("matrix_build", 9);
    c.Call("matrix_transform_vertex", 4).Print();
    c.Show("matrix_stack_is_empty", {});
    c.Nums({1, 2, 3, 0, 0, 0, 1, 1, 1}).Call("matrix_build", 9).Call("matrix_stack_push", 1).Print();
    c.Show("matrix_stack_is_empty", {});
    c.Show("matrix_stack_top", {});
    // Without an argument the push repeats the current top, so the stack now holds the same matrix
    // twice.
    c.Show("matrix_stack_push", {});
    c.Show("matrix_stack_top", {});
    // Replaces the top entry alone. The pop below uncovers the first matrix, still with its
    // position 1,2,3.
    c.Nums({0, 0, 0, 0, 0, 0, 3, 3, 3}).Call("matrix_build", 9).Call("matrix_stack_set", 1).Print();
    c.Show("matrix_stack_top", {});
    c.Show("matrix_stack_pop", {});
    c.Show("matrix_stack_top", {});
    c.Show("matrix_stack_clear", {});
    c.Show("matrix_stack_is_empty", {});
    // An empty stack answers the identity matrix for its top, with no report.
    c.Show("matrix_stack_top", {});
    c.Show("frustum_build", {});
    c.Show("frustum_test_sphere", {0, 0, 0, 1});
    // 0, 1 and 2 are the matrices the tests read; 3 is none of them and answers 0 where the others
    // answer an array.
    c.Show("matrix_get", {3});
    c.Mark();
    // The report of the zero width stands where it was printed, ahead of the two zeros answered
    // for the zero width and the zero aspect. It names the room's creation code, since that is
    // where the script runs.
    EXPECT_EQ(Printed(c, 2),
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1 },  }\n{ { 1,0,0,0,0,1,0,0,0,0,1,0,10,10,0,1 },  }\n0\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,10,10,0,1 },  }\n0\n0\n16777215\n16777215\n0\n0\n16777215\n0\n"
              "{ { 0.66,-0.87,1.84,0,0.75,0.87,-1.50,0,-0.05,1.58,1.84,0,1,2,3,1 },  }\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,10,1 },  }\n"
              "{ { 0.03,0,0,0,0,0.04,0,0,0,0,0.01,0,0,0,-0.01,1 },  }\n"
              "{ { 0.03,0,0,0,0,0.04,0,0,0,0,1.01,1,0,0,-1.01,0 },  }\n"
              "{ { 1.15,0,0,0,0,1.73,0,0,0,0,1.01,1,0,0,-1.01,0 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "matrix_build_projection_perspective() - can't have width or height of zero\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n0\n{ { -0.00,-2,0,0,2,-0.00,0,0,0,0,2,0,1,2,3,1 },  }\n{ { 11,14,17 },  }\n1\n0\n0\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1 },  }\n0\n{ { 1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1 },  }\n0\n"
              "{ { 3,0,0,0,0,3,0,0,0,0,3,0,0,0,0,1 },  }\n0\n{ { 1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1 },  }\n0\n1\n"
              "{ { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1 },  }\n0\n1\n0\n");
}

// Every gpu state setter and getter, the whole state as a map, and the
// messages of a wrong count or array.
TEST(MatrixGpuBuiltinsRun, TheGpuStateBuiltinsAnswerEachCall)
{
    CPrintedCalls c;
    c.Mark();
    // Reads the starting state before anything has been set. The pop near the end must bring back
    // these same values, such as 4 for zfunc and 0 for the mip bias.
    for (const char* name : {"gpu_get_blendenable", "gpu_get_ztestenable", "gpu_get_zfunc", "gpu_get_zwriteenable",
                             "gpu_get_fog", "gpu_get_cullmode", "gpu_get_blendmode", "gpu_get_blendmode_ext",
                             "gpu_get_blendmode_ext_sepalpha", "gpu_get_blendmode_src", "gpu_get_blendmode_dest",
                             "gpu_get_blendmode_srcalpha", "gpu_get_blendmode_destalpha",
                             "gpu_get_colorwriteenable", "gpu_get_colourwriteenable", "gpu_get_alphatestenable",
                             "gpu_get_alphatestref", "gpu_get_alphatestfunc", "gpu_get_texfilter",
                             "gpu_get_texrepeat", "gpu_get_tex_filter", "gpu_get_tex_repeat",
                             "gpu_get_tex_mip_filter", "gpu_get_tex_mip_bias", "gpu_get_tex_min_mip",
                             "gpu_get_tex_max_mip", "gpu_get_tex_max_aniso", "gpu_get_tex_mip_enable"})
        c.Show(name, {});
    // Saves the starting state before the first change, for the gpu_pop_state further down.
    c.Show("gpu_push_state", {});
    // The setters answer -1 whether or not they take the value, so these lines prove little by
    // themselves; the getters after them show what was kept.
    c.Show("gpu_set_blendenable", {0});
    c.Show("gpu_set_ztestenable", {1});
    c.Show("gpu_set_zfunc", {3});
    // 0.4 counts as false, so the getter reads 0.
    c.Show("gpu_set_zwriteenable", {0.4});
    c.Show("gpu_set_cullmode", {2});
    c.Show("gpu_set_alphatestenable", {1});
    // The value is not cut to a byte: 300 reads back as 300.
    c.Show("gpu_set_alphatestref", {300});
    c.Show("gpu_set_alphatestfunc", {5});
    // The colour reads back as 4281344016, which is 0xFF302010: the first and last bytes of
    // 0x102030 change places and a full alpha byte is added.
    c.Show("gpu_set_fog", {1, 0x102030, 5.5, 50});
    c.Show("gpu_set_blendmode", {1});
    c.Show("gpu_get_blendmode", {});
    c.Show("gpu_set_blendmode_ext", {2, 4});
    // Overrides the pair set just before: gpu_get_blendmode_ext then answers the first two of
    // these four, 5 and 6.
    c.Show("gpu_set_blendmode_ext_sepalpha", {5, 6, 7, 8});
    c.Show("gpu_set_colorwriteenable", {1, 0, 1, 0});
    // The other spelling sets the same four flags, so these replace the ones above. Each value
    // becomes 0 or 1, which is why the 2 reads back as 1.
    c.Show("gpu_set_colourwriteenable", {0, 1, 0, 2});
    c.Show("gpu_set_texfilter", {1});
    c.Show("gpu_set_texfilter_ext", {3, 0});
    c.Show("gpu_set_texrepeat", {1});
    c.Show("gpu_set_texrepeat_ext", {2, 0});
    // The call without a stage sets the stages together and so undoes the filter calls above; the
    // order of the plain and the "_ext" calls decides what each stage ends with.
    c.Show("gpu_set_tex_filter", {0});
    // Stage 9 does not exist; the call changes no stage and prints no report.
    c.Show("gpu_set_tex_filter_ext", {9, 1});
    c.Show("gpu_set_tex_repeat", {0});
    // Comes after the plain call that turned repeat off, so stage 1 alone reads 1 afterwards,
    // through both spellings of the getter.
    c.Show("gpu_set_tex_repeat_ext", {1, 1});
    c.Show("gpu_set_tex_mip_filter", {2});
    c.Show("gpu_set_tex_mip_filter_ext", {1, 1});
    // Sets 0.75 for the stages, and the next line then gives stage 2 its own -1.5. The stages 0 to
    // 3 read 0.75, 0.75, -1.50, 0.75.
    c.Show("gpu_set_tex_mip_bias", {0.75});
    c.Show("gpu_set_tex_mip_bias_ext", {2, -1.5});
    c.Show("gpu_set_tex_min_mip", {1});
    c.Show("gpu_set_tex_min_mip_ext", {3, 2});
    c.Show("gpu_set_tex_max_mip", {8});
    // Stage 8 is just past the last one, so the 8 set before stays in stages 0 to 3.
    c.Show("gpu_set_tex_max_mip_ext", {8, 2});
    c.Show("gpu_set_tex_max_aniso", {4});
    // 17 is not taken and the 4 from the line above stays. In the same way the 0 given to stage 1
    // below leaves its 8 in place.
    c.Show("gpu_set_tex_max_aniso", {17});
    c.Show("gpu_set_tex_max_aniso_ext", {1, 8});
    c.Show("gpu_set_tex_max_aniso_ext", {1, 0});
    c.Show("gpu_set_tex_mip_enable", {1});
    // This setting is not a plain on or off: stage 2 keeps the 2 as it is, while the other stages
    // read 1.
    c.Show("gpu_set_tex_mip_enable_ext", {2, 2});
    // Reads the state after all the setters. The getters without a stage give the value of stage
    // 0, so the values set for single stages show only in the loop that follows.
    for (const char* name : {"gpu_get_blendenable", "gpu_get_ztestenable", "gpu_get_zfunc", "gpu_get_zwriteenable",
                             "gpu_get_fog", "gpu_get_cullmode", "gpu_get_blendmode_ext",
                             "gpu_get_blendmode_ext_sepalpha", "gpu_get_colourwriteenable",
                             "gpu_get_alphatestenable", "gpu_get_alphatestref", "gpu_get_alphatestfunc",
                             "gpu_get_texfilter", "gpu_get_texrepeat", "gpu_get_tex_mip_filter",
                             "gpu_get_tex_mip_bias", "gpu_get_tex_min_mip", "gpu_get_tex_max_mip",
                             "gpu_get_tex_max_aniso", "gpu_get_tex_mip_enable"})
        c.Show(name, {});
    // Stages 0 to 3 show which calls reached which stage, and 8 is out of range. For that stage
    // the filter and repeat getters answer 0 and the mip and anisotropy getters -1, without a
    // report.
    for (const char* name : {"gpu_get_texfilter_ext", "gpu_get_texrepeat_ext", "gpu_get_tex_filter_ext",
                             "gpu_get_tex_repeat_ext", "gpu_get_tex_mip_filter_ext", "gpu_get_tex_mip_bias_ext",
                             "gpu_get_tex_min_mip_ext", "gpu_get_tex_max_mip_ext", "gpu_get_tex_max_aniso_ext",
                             "gpu_get_tex_mip_enable_ext"})
        for (double stage : {0.0, 1.0, 2.0, 3.0, 8.0}) c.Show(name, {stage});
    // Wrong counts, given and taken.
    c.Show("gpu_set_blendenable", {1, 1});
    // A wrong count prints a report headed "ERROR" rather than "FATAL ERROR", changes nothing and
    // lets the script go on. The setters then answer -1; zfunc still holds its 3 when the state
    // map is read below.
    c.Show("gpu_set_zfunc", {});
    c.Show("gpu_set_fog", {1, 2});
    c.Show("gpu_set_blendmode", {1, 2});
    c.Show("gpu_set_blendmode_ext", {1});
    c.Show("gpu_set_blendmode_ext_sepalpha", {1, 2, 3});
    c.Show("gpu_set_colourwriteenable", {1});
    c.Show("gpu_set_texfilter", {});
    c.Show("gpu_set_texfilter_ext", {1});
    // The report calls this one gpu_set_texmipbias_ext, not the name the script used, and the
    // anisotropy report below differs from its call in the same way. The expected text has to
    // follow the reports.
    c.Show("gpu_set_tex_mip_bias_ext", {1});
    c.Show("gpu_set_tex_max_aniso_ext", {1});
    // The getters do not agree on the answer after the report: zfunc, colourwriteenable and
    // texfilter give 0, blendmode and the two "_ext" getters -1.
    c.Show("gpu_get_zfunc", {1});
    c.Show("gpu_get_blendmode", {1});
    c.Show("gpu_get_colourwriteenable", {1});
    c.Show("gpu_get_texfilter", {1});
    c.Show("gpu_get_tex_mip_bias_ext", {});
    c.Show("gpu_get_tex_max_aniso_ext", {1, 2});
    // Arrays in place of the values: long enough, and not.
    c.Call("matrix_build_identity", 0).Call("gpu_set_blendmode_ext", 1).Print();
    c.Show("gpu_get_blendmode_ext", {});
    // Here the same 16 values are refused: fog and colour write want an array of exactly four,
    // report anything else and answer -1.
    c.Call("matrix_build_identity", 0).Call("gpu_set_fog", 1).Print();
    c.Call("matrix_build_identity", 0).Call("gpu_set_colourwriteenable", 1).Print();
    c.Nums({1, 0, 1, 1}).Call("gpu_get_colourwriteenable", 0);
    // The four-value array that the getter just answered goes back in as the only argument. It has
    // the right length, so there is no report, and the flags read 0,1,0,1 again.
    c.Call("gpu_set_colourwriteenable", 1).Print();
    c.Show("gpu_get_colourwriteenable", {});
    // The whole state as a map, changed and set back.
    c.Call("gpu_get_state", 0).Print();
    c.Text("zfunc").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("fogstart").Num(0).Call("ds_map_find_value", 2).Print();
    // Settings kept for each stage have the stage number at the end of their key, so this is the
    // bias of stage 2, the -1.5 set above.
    c.Text("mipbias2").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("mipmip3").Num(0).Call("ds_map_find_value", 2).Print();
    // Brings back the state saved before the first setter: zfunc reads 4 again and the bias of
    // stage 2 is 0. The map is a copy and keeps the changed values.
    c.Show("gpu_pop_state", {});
    c.Show("gpu_get_zfunc", {});
    c.Show("gpu_get_tex_mip_bias_ext", {2});
    // As elsewhere the last argument is pushed first: the new value, then the key, then the map.
    // The three edits touch the map alone until gpu_set_state puts it into effect.
    c.Num(7).Text("cullmode").Num(0).Call("ds_map_replace", 3).Drop();
    c.Num(1.25).Text("maxmip5").Num(0).Call("ds_map_replace", 3).Drop();
    // No stage has the number 12, so this key is passed over without a report.
    c.Num(1).Text("maxmip12").Num(0).Call("ds_map_replace", 3).Drop();
    // Sets everything from the map over the popped state: zfunc is 3 and the bias of stage 2 is
    // -1.50 once more, along with the edited cull mode 7 and the 1.25 for stage 5.
    c.Show("gpu_set_state", {0});
    c.Show("gpu_get_zfunc", {});
    c.Show("gpu_get_cullmode", {});
    c.Show("gpu_get_tex_max_mip_ext", {5});
    c.Show("gpu_get_tex_mip_bias_ext", {2});
    // There is no map 99, which gives a report and -1, as does the call without an argument below.
    c.Show("gpu_set_state", {99});
    c.Show("gpu_set_state", {});
    c.Mark();
    // The text covers the starting values, the setters' answers, the getters for all and for
    // single stages, then the reports. Each report is a whole banner followed by the answer of the
    // call that caused it, so a new wrong call needs both pieces added here, in call order.
    EXPECT_EQ(Printed(c, 2),
              "1\n0\n4\n1\n{ { 0,0,-0.00,0 },  }\n0\n0\n{ { 5,6 },  }\n{ { 5,6,5,6 },  }\n5\n6\n5\n6\n"
              "{ { 1,1,1,1 },  }\n{ { 1,1,1,1 },  }\n0\n0\n5\n0\n0\n0\n0\n1\n0\n0\n16\n16\n2\n0\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n1\n3\n0\n{ { 1,4281344016,5.50,50 },  }\n2\n"
              "{ { 5,6 },  }\n{ { 5,6,7,8 },  }\n{ { 0,1,0,1 },  }\n1\n300\n5\n0\n0\n2\n0.75\n1\n8\n4\n1\n0\n"
              "0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n2\n1\n2\n2\n-1\n0.75\n0.75\n-1.50\n"
              "0.75\n-1\n1\n1\n1\n2\n-1\n8\n8\n8\n8\n-1\n4\n8\n4\n4\n-1\n1\n1\n2\n1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_zfunc() - should be passed a single parameter\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_blendmode() - should be passed a single parameter\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_blendmode_ext() - should be passed two parameters\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_colourwriteenable() - should be passed four parameters\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_texfilter() - should be passed a single parameter\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_zfunc() - shouldn't take any arguments\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_blendmode() - shouldn't take any arguments\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_colorwriteenable_r() - shouldn't take any arguments\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_texfilter() - shouldn't take any arguments\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_get_texmaxaniso_ext() - should take stage index\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n-1\n{ { 1,0 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_fog() - invalid array (must be 4 values)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_colourwriteenable() - invalid array (must be 4 values)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n-1\n{ { 0,1,0,1 },  }\n0\n3\n5.50\n-1.50\n2\n0\n4\n0\n-1\n3\n7\n1.25\n-1.50\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_state() - ds_map index is invalid\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "gpu_set_state() - wrong number of arguments - should take ds_map\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "-1\n");
}

} // namespace MatrixGpuBuiltins_e2e_test
