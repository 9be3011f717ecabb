// The draw builtins as a game meets them: every shape, line and primitive
// drawn into a surface, read back pixel by pixel, and the answers of the
// colour, alpha and render-state builtins, with edge and wrong-kind
// arguments among them. The whole print, between two marks, is compared.
#include "e2e/BuiltinCalls.h"

#include "archive/ArchiveRooms.h"

#include <string>
#include <vector>

namespace DrawBuiltins_e2e_test {

using namespace archive;

namespace {

// The value is printed before and after the calls under test, and Printed looks for the same
// digits as text, so the two must change together. It must also differ from every number a test
// expects between the marks.
constexpr double kMark = 424242;

// Adds whole-call steps to the builder. Both helpers pass the length of the argument list as the
// call's argument count, so a list that is too short or too long changes the call itself. Each
// returns the CDrawCalls, so that steps can be chained.
struct CDrawCalls : CBuiltinCalls {
    // A call whose answer is dropped.
    CDrawCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // A call whose answer is printed.
    CDrawCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // The mark passes through the builtin real so that it can use the same call-and-print path as
    // the other answers.
    CDrawCalls& Mark() { return Show("real", {kMark}); }
};

// Runs the built code as a game and returns only what stands between the marks, leaving out the
// runner's own output. The exit code is not looked at, which lets a test expect a run that ends in
// a fatal error.
std::string Printed(CDrawCalls& c)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 96;
    h.windowHeight = 96;
    const CGameRun::Result r = c.Run(h);
    return BetweenMarks(r.output, "424242");
}

// Colours hold red in the lowest byte and blue in the third, so 255 in the expected lists is pure
// red and 16711680 is pure blue.
constexpr double kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

} // namespace

// Each shape in its own cell of a 64 by 64 surface; the probes cross each
// cell's edges and middle.
TEST(DrawBuiltinsRun, ShapesLinesAndPrimitivesReadBackFromASurface)
{
    CDrawCalls c;
    c.Mark();
    // The surface's id is dropped; the calls below name it as 0, the id expected for the first
    // surface of a run.
    c.Do("surface_create", {64, 64});
    c.Do("surface_set_target", {0});
    c.Do("draw_clear", {0});
    // Set before any round shape is drawn, because the number of sides decides which edge pixels
    // are covered and how the centre colour fades outwards.
    c.Do("draw_set_circle_precision", {8});
    c.Do("draw_set_colour", {kRed});
    // Both end corners are covered: the probe at (6, 6) reads 255 and the one at (7, 7) reads 0.
    c.Do("draw_rectangle", {1, 1, 6, 6, 0});
    c.Do("draw_rectangle_colour", {8, 1, 14, 6, kRed, kGreen, kBlue, kWhite, 0});
    c.Do("draw_circle", {20, 4, 3, 0});
    c.Do("draw_circle_colour", {28, 4, 3, kGreen, kBlue, 0});
    c.Do("draw_ellipse", {33, 1, 40, 7, 1});
    c.Do("draw_ellipse_colour", {42, 1, 50, 7, kBlue, kGreen, 0});
    c.Do("draw_roundrect", {52, 1, 62, 7, 0});
    c.Do("draw_set_colour", {kGreen});
    c.Do("draw_roundrect_ext", {1, 10, 10, 18, 4, 4, 0.3});  // 0.3 outlines here
    c.Do("draw_roundrect_colour", {12, 10, 20, 18, kRed, kBlue, 0});
    c.Do("draw_roundrect_colour_ext", {22, 10, 30, 18, 3, 3, kWhite, kRed, 1});
    // The fraction outlines here too: (34, 12) inside the triangle stays 0 while (32, 14) on its
    // side is green.
    c.Do("draw_triangle", {32, 10, 40, 10, 32, 18, 0.3});
    c.Do("draw_triangle_colour", {42, 10, 50, 10, 42, 18, kRed, kGreen, kBlue, 0});
    c.Do("draw_set_colour", {kWhite});
    // The last column is left out: (5, 22) is white and (20, 22) reads 0.
    c.Do("draw_line", {1, 22, 20, 22});
    c.Do("draw_line_colour", {1, 24, 20, 24, kRed, kBlue});
    c.Do("draw_line_width", {1, 27, 20, 27, 3});
    c.Do("draw_line_width_colour", {1, 31, 20, 31, 2, kGreen, kRed});
    c.Do("draw_point", {22, 22});
    c.Do("draw_point_colour", {24, 22, kBlue});
    c.Do("draw_arrow", {30, 30, 50, 30, 6});
    c.Do("draw_button", {1, 34, 12, 44, 1});
    // The amount 50 ends the bar halfway, at 14 + 26 / 2 = 27. Left of it (16, 37) reads 32896,
    // half red and half green; (27, 37) is the black border, and (35, 37) shows the blue back.
    c.Do("draw_healthbar", {14, 34, 40, 40, 50, kBlue, kRed, kGreen, 0, 1, 1});
    // Kind 4 is a list of triangles. Vertices given without a colour take the drawing colour,
    // white at this point, so (50, 36) reads 10724351: full red with green and blue at 163.
    c.Do("draw_primitive_begin", {4});
    c.Do("draw_vertex", {44, 34});
    c.Do("draw_vertex_colour", {62, 34, kRed, 1});
    c.Do("draw_vertex_texture", {44, 44, 0, 0});
    c.Do("draw_primitive_end", {});
    c.Do("draw_primitive_begin", {4});
    c.Do("draw_vertex_texture_colour", {1, 48, 0, 0, kGreen, 1});
    // The half alpha of this one corner dims the triangle over black: at (10, 52) the channels are
    // 61, 34 and 96, adding up to 191 instead of 255.
    c.Do("draw_vertex_colour", {20, 48, kBlue, 0.5});
    c.Do("draw_vertex_colour", {1, 62, kRed, 1});
    c.Do("draw_primitive_end", {});
    c.Do("draw_set_alpha", {0.5});
    // Adding still scales the source by its alpha, so white at half alpha over black gives
    // 8355711, or 127 in each channel. The factors 2 and 1 below (one and zero) ignore alpha, and
    // (41, 53) reads full white.
    c.Do("draw_set_blend_mode", {1});
    c.Do("draw_rectangle", {24, 48, 34, 58, 0});
    c.Do("draw_set_blend_mode_ext", {2, 1});
    c.Do("draw_rectangle", {36, 48, 46, 58, 0});
    c.Do("draw_set_blend_mode", {0});
    c.Do("draw_set_alpha", {1});
    // Green is held back, so the white rectangle arrives as 16711935, red and blue only. The other
    // spelling of the builtin then opens all channels again.
    c.Do("draw_set_colour_write_enable", {1, 0, 1, 1});
    c.Do("draw_rectangle", {48, 48, 56, 56, 0});
    c.Do("draw_set_color_write_enable", {1, 1, 1, 1});
    c.Do("surface_reset_target", {});
    // The order matters: the nth pair answers to the nth number of the expected text, so a probe
    // added or removed here needs the same change there.
    const int probes[][2] = {
        {1, 1},   {6, 6},   {7, 7},   {8, 1},   {14, 1},  {8, 6},   {14, 6},  {11, 3},  {20, 4},  {20, 1},
        {23, 4},  {24, 4},  {28, 4},  {26, 4},  {33, 4},  {36, 4},  {40, 4},  {46, 4},  {43, 4},  {52, 1},
        {57, 4},  {62, 7},  {1, 14},  {5, 14},  {5, 10},  {16, 14}, {12, 14}, {26, 14}, {22, 14}, {26, 10},
        {32, 10}, {34, 12}, {36, 10}, {32, 14}, {44, 12}, {46, 10}, {43, 16}, {5, 22},  {20, 22}, {5, 24},
        {18, 24}, {10, 26}, {10, 28}, {10, 29}, {10, 31}, {10, 32}, {22, 22}, {24, 22}, {40, 30}, {48, 28},
        {49, 30}, {2, 35},  {11, 43}, {6, 39},  {16, 37}, {35, 37}, {27, 37}, {50, 36}, {60, 35}, {45, 42},
        {3, 50},  {10, 52}, {2, 60},  {29, 53}, {41, 53}, {52, 52}, {60, 60}};
    for (const auto& p : probes) c.Show("surface_getpixel", {0, double(p[0]), double(p[1])});
    c.Mark();
    EXPECT_EQ(Printed(c),
              "255\n255\n0\n1377261\n1431315\n15325165\n15270675\n6952320\n255\n0\n255\n0\n3982080\n15079680\n"
              "255\n0\n255\n13056000\n979200\n0\n255\n0\n65280\n0\n65280\n2949330\n0\n0\n255\n255\n65280\n0\n"
              "65280\n65280\n3158175\n0\n11472960\n16777215\n0\n3408075\n14811165\n0\n16777215\n16777215\n"
              "36210\n36210\n16777215\n16711680\n16777215\n0\n16777215\n16777215\n8421504\n16777215\n32896\n"
              "16711680\n0\n10724351\n0\n15395583\n2139179\n6300221\n1247195\n8355711\n16777215\n16711935\n0\n");
}

// The answers of the colour arithmetic and the draw state getters.
TEST(DrawBuiltinsRun, ColourAndStateBuiltinsAnswerEachCall)
{
    CDrawCalls c;
    c.Mark();
    // Only the low three bytes are kept: 0x7F123456 reads back as 0x123456, which is 1193046, and
    // -1 below as 16777215.
    c.Do("draw_set_colour", {double(0x7F123456)});
    c.Show("draw_get_colour", {});
    c.Do("draw_set_color", {-1});
    c.Show("draw_get_color", {});
    c.Do("draw_set_alpha", {0.3});
    c.Show("draw_get_alpha", {});
    // Alpha is held to at most 1, so 7 reads back as 1.
    c.Do("draw_set_alpha", {7});
    c.Show("draw_get_alpha", {});
    // 300 wraps to its low byte, 44, while -1 gives 0: 2 * 65536 + 0 + 44 = 131116.
    c.Show("make_colour_rgb", {300, -1, 2});
    c.Show("make_color_rgb", {1, 2, 3});
    c.Show("make_colour", {10, 20, 30});
    c.Show("make_color", {255, 255, 255});
    c.Show("make_colour_hsv", {10, 200, 255});
    c.Show("make_color_hsv", {300, 256, -1});
    // Both spellings must agree, so each pair of answers appears twice in the expected text. For
    // 0x3380C0 red is 192, green 128 and blue 51. For -5 red comes back as -5 itself, with green
    // and blue 0.
    for (const char* name : {"colour_get_red", "color_get_red", "colour_get_green", "color_get_green",
                             "colour_get_blue", "color_get_blue", "colour_get_hue", "color_get_hue",
                             "colour_get_saturation", "color_get_saturation", "colour_get_value",
                             "color_get_value"}) {
        c.Show(name, {double(0x3380C0)});
        c.Show(name, {-5});
    }
    c.Show("merge_colour", {kRed, kBlue, 0.25});
    // The amount is not limited to 1: 255 + 2 * (0 - 255) = -255, whose low byte is 1, so each
    // channel is 1 and the colour is 65793.
    c.Show("merge_color", {kWhite, 0, 2});
    c.Show("draw_get_alpha_test", {});
    c.Do("draw_set_alpha_test", {1});
    c.Show("draw_get_alpha_test", {});
    // Here 0.4 counts as off, unlike the 0.3 that turns on outlines in the shape test.
    c.Do("draw_set_alpha_test", {0.4});
    c.Show("draw_get_alpha_test", {});
    c.Do("draw_set_alpha_test_ref_value", {300});
    c.Show("draw_get_alpha_test_ref_value", {});
    // The reference value is not cut to a byte: 300 is kept, and -2 reads back as an unsigned
    // 32-bit number, 4294967294.
    c.Do("draw_set_alpha_test_ref_value", {-2});
    c.Show("draw_get_alpha_test_ref_value", {});
    // Nothing is printed for these two; they show only that unusual precisions do not disturb the
    // run.
    c.Do("draw_set_circle_precision", {5});
    c.Do("draw_set_circle_precision", {200});
    c.Show("gpu_get_blendmode_src", {});
    c.Do("draw_set_blend_mode_ext", {5, 6});
    c.Show("gpu_get_blendmode_src", {});
    c.Show("gpu_get_blendmode_dest", {});
    c.Do("draw_set_blend_mode", {3});
    c.Show("gpu_get_blendmode_src", {});
    c.Show("gpu_get_blendmode_dest", {});
    c.Do("draw_set_colour_write_enable", {0, 1, 0, 1});
    c.Show("gpu_get_colourwriteenable", {});
    // The game has no paths, so this reports an error that is not fatal: the call still answers 0
    // and the code goes on.
    c.Show("draw_path", {3, 0, 0, 0});
    // Wrong kinds: a text where a colour and then a flag are read; the flag's
    // message ends the run.
    c.Text("abc").Call("draw_set_colour", 1).Drop();
    // The text was read as colour 0, replacing the white set earlier.
    c.Show("draw_get_colour", {});
    c.Text("abc").Call("colour_get_red", 1).Print();
    c.Text("x").Call("draw_set_alpha_test", 1).Drop();
    // Not reached, nor is the closing mark: the expected text therefore runs on to the end of the
    // fatal message.
    c.Show("draw_get_alpha_test", {});
    c.Mark();
    EXPECT_EQ(Printed(c),
              "1193046\n16777215\n0.30\n1\n131116\n197121\n1971210\n16777215\n3630847\n16777215\n192\n-5\n192\n"
              "-5\n128\n0\n128\n0\n51\n0\n51\n0\n23\n128\n23\n128\n187\n4\n187\n4\n192\n255\n192\n255\n"
              "4194495\n65793\n0\n1\n0\n300\n4294967294\n5\n5\n6\n1\n4\n{ { 0,1,0,1 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to drawn non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "draw_set_alpha_test argument 1 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace DrawBuiltins_e2e_test
