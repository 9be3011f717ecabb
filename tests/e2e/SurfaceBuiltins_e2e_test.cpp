// The surface builtins as a game meets them: a written game creates, sizes,
// targets, draws, reads back, saves, copies and frees surfaces, and calls
// them on surfaces that do not exist and with arguments of a wrong kind.
// Every answer is printed between two marks and the whole print compared.
#include "e2e/BuiltinCalls.h"

#include <string>
#include <vector>

namespace SurfaceBuiltins_e2e_test {

using namespace archive;

namespace {

// Mark prints this through the builtin "real" and Printed looks for the same digits as text, so
// the two must agree and no answer between the marks may contain 424242.
constexpr double kMark = 424242;
// Red sits in the lowest byte and blue in the third, so the pixels read back print as 255 for red,
// 65280 for green, 16711680 for blue and 16777215 for white.
constexpr double kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

struct CSurfaceCalls : CBuiltinCalls {
    // Calls a builtin and drops its answer; what the call itself writes to the console, such as an
    // error message, still lands between the marks.
    CSurfaceCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        // The chained calls yield the base type, which is why the functions here return *this for
        // further chaining.
        Nums(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // Like Do, but the answer is printed and so takes its own line in the expected text.
    CSurfaceCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    CSurfaceCalls& Mark() { return Show("real", {kMark}); }
    // Surface s cleared to colour.
    CSurfaceCalls& Fill(double s, double colour)
    {
        // The target is put back at the end, so a Fill leaves the target stack as it found it.
        return Do("surface_set_target", {s}).Do("draw_clear", {colour}).Do("surface_reset_target", {});
    }
    // Prints one colour per point, in the order given, so the points and the expected numbers can
    // be matched one to one.
    CSurfaceCalls& Pixels(double s, const std::vector<std::pair<int, int>>& points)
    {
        for (const auto& [x, y] : points) Show("surface_getpixel", {s, double(x), double(y)});
        return *this;
    }
};

// Runs the calls as a game and gives the text between the marks, with the exit code as a last line
// so that a run which stopped on a fatal error is told apart from one that finished.
std::string Printed(CSurfaceCalls& c)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    return BetweenMarks(r.output, "424242") + "exit " + std::to_string(r.exitCode) + "\n";
}

} // namespace

// Creating, sizing, targets, the depth switch and freeing, with the missing
// and zero-sized cases.
TEST(SurfaceBuiltinsRun, SurfacesAreMadeSizedTargetedAndFreed)
{
    // An error headed "ERROR in" is reported and the call still answers, so the run goes on to
    // exit 0; the expected text therefore holds a report followed by that call's answer.
    CSurfaceCalls c;
    c.Mark();
    // The two good creations answer ids 0 and 1. The zero width and surface_create_ext are each
    // reported and answer -1.
    c.Show("surface_create", {8, 4});
    c.Show("surface_create_special", {4, 2, 0});
    c.Show("surface_create", {0, 4});
    c.Show("surface_create_ext", {1, 1, 0});
    // Id 2 is asked for as well and does not exist, which shows that the two refused creations
    // left no surface behind. Missing ids answer 0 for exists and -1 for width and height.
    for (double s : {0, 1, 2, 99, -1}) {
        c.Show("surface_exists", {s}).Show("surface_get_width", {s}).Show("surface_get_height", {s});
    }
    c.Show("surface_resize", {0, 16, 8}).Show("surface_get_width", {0}).Show("surface_get_height", {0});
    // A zero, an oversized and a negative dimension give the same report, "Invalid surface
    // dimensions", and answer 0; a missing surface has a message of its own.
    c.Show("surface_resize", {0, 0, 8}).Show("surface_resize", {0, 8193, 8}).Show("surface_resize", {0, 8, -1});
    c.Show("surface_resize", {99, 4, 4});
    // Pushed last to first: the surface, then width 32, then height 24. The resize answers 1
    // although the next call finds that the surface does not exist at this point.
    c.Num(24).Num(32).Builtin("application_surface").Call("surface_resize", 3).Print();
    c.Builtin("application_surface").Call("surface_exists", 1).Print();
    c.Show("surface_set_target", {0}).Show("surface_set_target_ext", {0, 1});
    // Two targets were set above, so two resets answer 1 and the third, with nothing left to undo,
    // answers 0.
    c.Show("surface_reset_target", {}).Show("surface_reset_target", {}).Show("surface_reset_target", {});
    // The surface is the second argument of surface_set_target_ext, so both calls name the missing
    // 99; they answer 0 without a report.
    c.Show("surface_set_target", {99}).Show("surface_set_target_ext", {1, 99});
    c.Show("surface_get_depth_disable", {});
    c.Show("surface_depth_disable", {1}).Show("surface_get_depth_disable", {});
    c.Show("surface_depth_disable", {0}).Show("surface_get_depth_disable", {});
    c.Num(0).Call("surface_get_texture", 1).Call("texture_exists", 1).Print();
    // A missing surface gives the handle with all 64 bits set, printed as 0xffffffffffffffff.
    c.Num(99).Call("surface_get_texture", 1).Print();
    // Freeing answers 0 whether the surface was there, is already gone or never existed, so exists
    // is what shows the effect.
    c.Show("surface_free", {1}).Show("surface_exists", {1}).Show("surface_free", {1}).Show("surface_free", {99});
    // Width 3 and the text "2" as height, which is accepted. The new surface gets id 3, so the
    // freed id 1 is not used again, and id 2 still has no width.
    c.Text("2").Num(3).Call("surface_create", 2).Print();
    c.Show("surface_get_width", {2});
    c.Mark();
    EXPECT_EQ(Printed(c),
              "0\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Can't create a surface with either a width or height of 0\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "surface_create_ext() not supported\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "1\n8\n4\n1\n4\n2\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n1\n16\n8\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid surface dimensions\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid surface dimensions\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid surface dimensions\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nSurface does not exist\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n0\n1\n1\n1\n1\n0\n0\n0\n0\n0\n1\n0\n0\n1\n0xffffffffffffffff\n0\n0\n0\n0\n3\n-1\nexit 0\n");
}

// Each draw builtin copies a 4 by 4 surface, one quarter per colour, into
// its own cell of a 64 by 32 target, read back pixel by pixel; a missing
// surface is reported by each.
TEST(SurfaceBuiltinsRun, DrawsReadBackAndMissingSurfaces)
{
    CSurfaceCalls c;
    c.Mark();
    c.Do("surface_create", {64, 32});  // 0: the target
    c.Do("surface_create", {4, 4});    // 1: the source
    // The source becomes red at the top left, green at the top right, blue at the bottom left and
    // white at the bottom right, each 2 by 2. The rectangle corners are inclusive: 2 to 3 is two
    // pixels.
    c.Do("surface_set_target", {1}).Do("draw_clear", {kRed});
    c.Do("draw_set_colour", {kGreen}).Do("draw_rectangle", {2, 0, 3, 1, 0});
    c.Do("draw_set_colour", {kBlue}).Do("draw_rectangle", {0, 2, 1, 3, 0});
    c.Do("draw_set_colour", {kWhite}).Do("draw_rectangle", {2, 2, 3, 3, 0});
    c.Do("surface_reset_target", {});
    c.Pixels(1, {{0, 0}, {3, 0}, {0, 3}, {3, 3}});
    // The target is cleared to black so that a pixel no draw has touched reads 0; several points
    // below lie just outside a cell to catch a draw that is too large.
    c.Do("surface_set_target", {0}).Do("draw_clear", {0});
    c.Do("draw_surface", {1, 0, 0});
    // Twice the width and the same height: the cell covers x 8 to 15 and y 0 to 3, with the colour
    // change between x 11 and 12.
    c.Do("draw_surface_ext", {1, 8, 0, 2, 1, 0, kWhite, 1});
    // Turned by 90 degrees about (24, 4), the surface points upwards and fills x 24 to 27, y 0 to
    // 3. Its top right corner lands on (24, 0), where green times green stays 65280; its bottom
    // left lands on (27, 3), where blue times green gives 0.
    c.Do("draw_surface_ext", {1, 24, 4, 1, 1, 90, kGreen, 1});
    // Takes only the white quarter, so (28, 0) and (29, 1) are white and (30, 0) stays black.
    c.Do("draw_surface_part", {1, 2, 2, 2, 2, 28, 0});
    c.Do("draw_surface_part_ext", {1, 0, 0, 2, 2, 32, 0, 2, 2, kWhite, 1});
    // Takes the right half, 2 wide and 4 high, so the cell is green above white.
    c.Do("draw_surface_general", {1, 2, 0, 2, 4, 40, 0, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1});
    c.Do("draw_surface_stretched", {1, 44, 0, 8, 8});
    // The red tint keeps only the red part of each colour, so the white quarter also reads 255.
    c.Do("draw_surface_stretched_ext", {1, 52, 0, 8, 4, kRed, 1});
    // Half alpha over black turns red into 127 and white into 8355711, which is 127 in each
    // channel. It is set back to 1 before the later draws, which it would otherwise fade.
    c.Do("draw_set_alpha", {0.5});
    c.Do("draw_surface_stretched", {1, 0, 8, 4, 4});
    c.Do("draw_set_alpha", {1});
    c.Do("surface_reset_target", {});
    c.Pixels(0, {{0, 0}, {3, 0}, {0, 3}, {3, 3}, {8, 0}, {15, 0}, {11, 3}, {12, 3}, {21, 0}, {24, 0}, {27, 3},
                 {28, 0}, {29, 1}, {30, 0}, {32, 0}, {35, 3}, {36, 0}, {40, 0}, {41, 3}, {42, 0}, {44, 0},
                 {51, 7}, {48, 4}, {52, 0}, {59, 3}, {56, 3}, {60, 0}, {0, 8}, {3, 11}});
    // Tiled over the room's area (the room is empty: nothing drawn), then
    // onto a target of its own.
    c.Do("surface_create", {8, 8});  // 2
    // The first tiling starts at (2, 2), the second at (1, 1) and covers it, so the second decides
    // the pixels. Its source pixel is the position less 1, modulo 4: (5, 5) takes (0, 0), red, and
    // (7, 7) takes (2, 2), white.
    c.Do("surface_set_target", {2}).Do("draw_clear", {0});
    c.Do("draw_surface_tiled", {1, 2, 2});
    c.Do("draw_surface_tiled_ext", {1, 1, 1, 1, 1, kWhite, 1});
    c.Do("surface_reset_target", {});
    c.Pixels(2, {{0, 0}, {2, 2}, {5, 5}, {7, 7}});
    // Nine draws of a missing surface give nine one-line messages and no script error report, and
    // the text printed after them shows that the game went on.
    c.Do("draw_surface", {99, 0, 0});
    c.Do("draw_surface_ext", {99, 0, 0, 1, 1, 0, kWhite, 1});
    c.Do("draw_surface_part", {99, 0, 0, 1, 1, 0, 0});
    c.Do("draw_surface_part_ext", {99, 0, 0, 1, 1, 0, 0, 1, 1, kWhite, 1});
    c.Do("draw_surface_general", {99, 0, 0, 1, 1, 0, 0, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1});
    c.Do("draw_surface_stretched", {99, 0, 0, 1, 1});
    c.Do("draw_surface_stretched_ext", {99, 0, 0, 1, 1, kWhite, 1});
    c.Do("draw_surface_tiled", {99, 0, 0});
    c.Do("draw_surface_tiled_ext", {99, 0, 0, 1, 1, kWhite, 1});
    c.Text("after the missing draws").Print();
    // A text where a coordinate is read: reported, the draw goes on.
    c.Num(0).Text("1").Num(1).Call("draw_surface", 3).Drop();
    // The text passed as x just before this ends the expected print with a "FATAL ERROR" report
    // and exit 1, so nothing else can be tested after it in this run.
    c.Mark();
    EXPECT_EQ(Printed(c),
              "255\n65280\n16711680\n16777215\n255\n65280\n16711680\n16777215\n255\n65280\n16711680\n16777215\n0\n"
              "65280\n0\n16777215\n16777215\n0\n255\n255\n0\n65280\n16777215\n0\n255\n16777215\n16777215\n255\n"
              "255\n255\n0\n127\n8355711\n16777215\n255\n255\n16777215\n"
              "ERROR!!! :: Trying to use non-existing surface.\nERROR!!! :: Trying to use non-existing surface.\n"
              "ERROR!!! :: Trying to use non-existing surface.\nERROR!!! :: Trying to use non-existing surface.\n"
              "ERROR!!! :: Trying to use non-existing surface.\nERROR!!! :: Trying to use non-existing surface.\n"
              "ERROR!!! :: Trying to use non-existing surface.\nERROR!!! :: Trying to use non-existing surface.\n"
              "ERROR!!! :: Trying to use non-existing surface.\nafter the missing draws\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "draw_surface argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "exit 1\n");
}

// Reading pixels, saving whole surfaces and parts, and copying between them.
TEST(SurfaceBuiltinsRun, PixelsSavesAndCopies)
{
    CSurfaceCalls c;
    c.Mark();
    c.Do("surface_create", {8, 8});  // 0
    c.Do("surface_create", {4, 4});  // 1
    c.Fill(0, kBlue).Fill(1, kRed);
    // Half green over red leaves 127 green and 128 red: 127 * 256 + 128 = 32640. Alpha is blended
    // too, 0.5 * 0.5 + 1 * 0.5 = 0.75, so the _ext call reads 191 in the top byte and prints
    // 3204480896.
    c.Do("surface_set_target", {1}).Do("draw_set_alpha", {0.5}).Do("draw_set_colour", {kGreen});
    c.Do("draw_rectangle", {0, 0, 1, 1, 0}).Do("draw_set_alpha", {1}).Do("surface_reset_target", {});
    // Columns 0 and 3 lie inside. Column -1 answers the same as column 0, while column 4, just
    // past the right edge, answers 0 from both calls.
    for (double x : {0, 3, -1, 4}) c.Show("surface_getpixel", {1, x, 0}).Show("surface_getpixel_ext", {1, x, 0});
    c.Show("surface_getpixel", {99, 0, 0}).Show("surface_getpixel_ext", {99, 0, 0});
    // The destination and its position come first, then the source. The 4 by 4 source lands on 2
    // to 5 and its lower right 2 by 2 on 0 to 1, while (2, 0) and (6, 6) stay blue. The half green
    // pixels arrive as 32640 unchanged, so a copy replaces and does not blend.
    c.Show("surface_copy", {0, 2, 2, 1});
    c.Show("surface_copy_part", {0, 0, 0, 1, 2, 2, 2, 2});
    c.Pixels(0, {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {3, 3}, {5, 5}, {6, 6}});
    // First the destination is missing, then the source, then the source of a part; each gives the
    // one-line message.
    c.Do("surface_copy", {99, 0, 0, 1}).Do("surface_copy", {0, 0, 0, 99});
    c.Do("surface_copy_part", {0, 0, 0, 99, 0, 0, 1, 1});
    c.Do("surface_set_target", {1});
    c.Do("surface_copy", {0, 0, 0, 1});  // the source is the target
    // The first reset answers 1 and the second 0, so the copy from the current target left exactly
    // that one target set.
    c.Show("surface_reset_target", {}).Show("surface_reset_target", {});
    c.Text("whole.png").Num(0).Call("surface_save", 2).Print();
    // The numbers are pushed first and so come last: surface 0, the file name, then 1, 1, 2, 3.
    c.Nums({1, 1, 2, 3}).Text("part.png").Num(0).Call("surface_save_part", 6).Print();
    c.Text("missing.png").Num(99).Call("surface_save", 2).Print();
    // The saves answer 0 whether they worked or not, so only the files themselves tell: the first
    // two exist and the one for the missing surface does not.
    for (const char* name : {"whole.png", "part.png", "missing.png"}) c.Text(name).Call("file_exists", 1).Print();
    c.Mark();
    EXPECT_EQ(Printed(c),
              "32640\n3204480896\n255\n4278190335\n32640\n3204480896\n0\n0\n"
              "ERROR!!! :: Trying to use non-existing surface.\n0\n"
              "ERROR!!! :: Trying to use non-existing surface.\n0\n0\n0\n255\n255\n16711680\n32640\n32640\n255\n"
              "16711680\nERROR!!! :: Trying to use non-existing surface.\n"
              "ERROR!!! :: Trying to use non-existing surface.\nERROR!!! :: Trying to use non-existing surface.\n"
              "1\n0\n0\n0\nERROR!!! :: Trying to use non-existing surface.\n0\n1\n1\n0\nexit 0\n");
}

} // namespace SurfaceBuiltins_e2e_test
