// The legacy 3D, model and light builtins as a game meets them: the 3D mode
// and its switches read back through the GPU state, primitives and shapes
// drawn into a surface and read back, models recorded, written to buffers,
// read back and drawn, and the lights defined, enabled and read, with
// missing models and lights and wrong-kind arguments among them. Every
// answer is printed.
#include "e2e/BuiltinCalls.h"

#include <string>
#include <variant>
#include <vector>

namespace D3DBuiltins_e2e_test {

using namespace archive;

namespace {

using Arg = std::variant<double, std::string>;

// Builds the creation code of one test as a chain of calls. The methods here return CD3DCalls&,
// while the inherited ones give back the plain builder, so Target, Pixel and Lines must come
// before any Num, Text or Call in a chain. What the game prints is the sequence of Show results,
// in the order the calls were added.
struct CD3DCalls : CBuiltinCalls {
    // Takes the arguments in the order a script would write them and leaves the first one on top
    // of the stack, where Call expects it.
    CD3DCalls& Push(const std::vector<Arg>& args)
    {
        // Last to first: {0.0, "q"} pushes "q" and then 0. Walking forwards would hand the builtin
        // its arguments in reverse.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            // The kind held by the variant is kept, so "65280" goes in as a string and 65280.0 as
            // a number; several tests depend on that difference.
            if (const double* d = std::get_if<double>(&*it)) Num(*d);
            else Text(std::get<std::string>(*it));
        }
        return *this;
    }
    // For set-up steps: the result is dropped, so the call adds nothing to the expected text and
    // leaves nothing on the stack.
    CD3DCalls& Do(const std::string& name, const std::vector<Arg>& args = {})
    {
        // The count comes from the list itself, so a test gets a wrong argument count simply by
        // passing a shorter or longer list.
        Push(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // Prints the call's result, which is one line for a plain number. Adding or removing a Show
    // therefore shifts the expected text of its test.
    CD3DCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        Push(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // A fresh 32 x 32 surface (by creation order), cleared to black, as the target.
    CD3DCalls& Target(double surface)
    {
        // The id isn't taken from surface_create but assumed: callers must count 0, 1, 2 and so
        // on, one per Target, or the drawing goes to another surface.
        Do("surface_create", {32.0, 32.0}).Do("surface_set_target", {surface}).Do("draw_clear", {0.0});
        return *this;
    }
    // Ends drawing into the surface before reading it. The reset's own result is dropped, so a
    // Pixel adds exactly one number to the output.
    CD3DCalls& Pixel(double surface, double x, double y)
    {
        Do("surface_reset_target").Show("surface_getpixel", {surface, x, y});
        return *this;
    }
    // Prints every line of a buffer holding zero-terminated strings.
    CD3DCalls& Lines(double buffer, int count)
    {
        // Reading moves the buffer's position on, so repeated calls give successive strings. A
        // saved line carries its own break and printing adds another, which is why the expected
        // texts have a blank line after each one.
        for (int i = 0; i < count; ++i) Show("buffer_read", {buffer, 11.0});
        return *this;
    }
};

// The legacy names are registered for games of the older format only, the
// newer names and the GPU state for the newer.
std::string Printed(CD3DCalls& c, int16_t major)
{
    HeaderDesc h;
    h.majorVersion = major;
    h.windowWidth = 64;
    h.windowHeight = 64;
    // Closes the section that the caller opened by printing the same mark before its first Show.
    // Nothing may be added to the calls after this. A fatal error stops the game before this mark
    // is printed, and the tests that provoke one expect the text to end with the report.
    c.Text("@mark").Print();
    return BetweenMarks(c.Run(h).output, "@mark");
}

// The results are compared with EXPECT_EQ, so the length of this rule matters to the character.
const std::string kRule = "############################################################################################\n";

// The report of a runtime error in the room's creation code; a fatal one
// ends the game.
std::string Error(const std::string& message, bool fatal = false)
{
    // A report that isn't fatal is followed by the call's own result, so the tests put "0\n" after
    // it. A fatal one differs by the word FATAL and by having nothing after it.
    return "ERROR!!! :: " + kRule + (fatal ? "FATAL " : "") +
           "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n" + message +
           "\nat brl_RoomCC_first_Create\n" + kRule +
           "--------------------------------------------------------------------------------------------\n\n";
}

} // namespace

// One older-format game goes through the switches, then the vertex forms, then the shapes. State
// carries over from one part to the next, so their order matters.
TEST(D3DBuiltinsRun, ModeSwitchesAndDrawingAnswerAsBefore)
{
    CD3DCalls k;
    k.Text("@mark").Print();
    // The mode and the switches, each read back.
    k.Show("d3d_start").Show("d3d_start").Show("d3d_end").Show("d3d_end");
    // On first and off second, so blending, lighting and hidden surfaces are left off for the
    // drawing below. The vertex form with alpha 0.5 is accordingly expected back at its full
    // 65535.
    for (double on : {1.0, 0.0}) {
        k.Show("d3d_set_culling", {on}).Show("d3d_set_zwriteenable", {on}).Show("d3d_set_hidden", {on});
        k.Show("draw_enable_alphablend", {on}).Show("Zunder_EnableAlphaBlend", {on}).Show("d3d_set_lighting", {on});
    }
    // Colours in and out of range: 4294967551 is 2^32 + 255, 2.5 has a fraction and "65280" is
    // text. Each is accepted with a plain 0 and no report.
    for (const Arg& colour : {Arg(255.0), Arg(-1.0), Arg(4294967551.0), Arg(2.5), Arg("65280")})
        k.Show("d3d_set_fog", {1.0, colour, 10.0, 200.0});
    // Fog goes off again here; otherwise it could tint the pixels read back below.
    k.Show("d3d_set_fog", {0.0, 0.0, 0.0, 0.0});
    k.Show("d3d_set_perspective", {1.0}).Show("d3d_set_shading", {0.0}).Show("d3d_set_depth", {5.0});

    // A triangle of each vertex form over the whole surface.
    const std::vector<std::pair<std::string, std::vector<Arg>>> forms = {
        {"d3d_vertex", {}},
        {"d3d_vertex_colour", {65280.0, 1.0}},
        {"d3d_vertex_color", {"16711680", 1.0}},
        {"d3d_vertex_texture", {0.0, 0.0}},
        {"d3d_vertex_texture_colour", {0.0, 0.0, 255.0, 1.0}},
        {"d3d_vertex_texture_color", {0.0, 0.0, 65535.0, 0.5}},
        {"d3d_vertex_normal", {0.0, 0.0, -1.0}},
        {"d3d_vertex_normal_colour", {0.0, 0.0, -1.0, 16711935.0, 1.0}},
        {"d3d_vertex_normal_color", {0.0, 0.0, -1.0, 8421504.0, 1.0}},
        {"d3d_vertex_normal_texture", {0.0, 0.0, -1.0, 0.0, 0.0}},
        {"d3d_vertex_normal_texture_colour", {0.0, 0.0, -1.0, 0.0, 0.0, 255.0, 1.0}},
        {"d3d_vertex_normal_texture_color", {0.0, 0.0, -1.0, 0.0, 0.0, 65280.0, 1.0}},
    };
    // Counts the surfaces across both loops and must go up once per Target: the twelve vertex
    // forms use 0 to 11 and the six shapes 12 to 17.
    double surface = 0;
    // Seen through the forms that carry no colour: 16776960 (0xFFFF00) is expected back as
    // 16711424 (0xFEFF00). Forms with their own colour come back with the lowest bit set, as 65280
    // does in 65281.
    k.Do("draw_set_colour", {16776960.0});
    for (const auto& [name, rest] : forms) {
        k.Target(surface);
        // The name decides how the primitive is begun; -1 stands for no texture, so the texture
        // coordinates don't change the colour.
        if (name.find("texture") != std::string::npos) k.Show("d3d_primitive_begin_texture", {4.0, -1.0});
        else k.Show("d3d_primitive_begin", {4.0});
        // The long edge runs along x + y = 72 and the surface's far corner sums to 64, so the
        // triangle covers the whole surface, including the pixel read at (4, 4).
        for (const auto& corner : std::vector<std::vector<double>>{{-8, -8}, {80, -8}, {-8, 80}}) {
            // The position comes first, then what the form adds: d3d_vertex_colour gets -8, -8, 0,
            // 65280, 1 for the first corner.
            std::vector<Arg> args{corner[0], corner[1], 0.0};
            args.insert(args.end(), rest.begin(), rest.end());
            k.Show(name, args);
        }
        k.Show("d3d_primitive_end").Pixel(surface, 4, 4);
        surface += 1;
    }
    // The shapes, one to a surface.
    const std::vector<std::pair<std::string, std::vector<Arg>>> shapes = {
        {"d3d_draw_block", {}}, {"d3d_draw_cylinder", {1.0, 16.0}}, {"d3d_draw_cone", {0.0, 8.0}},
        {"d3d_draw_ellipsoid", {12.0}}, {"d3d_draw_wall", {}}, {"d3d_draw_floor", {}},
    };
    k.Do("draw_set_colour", {255.0});
    for (const auto& [name, rest] : shapes) {
        k.Target(surface);
        // Two corners, the texture and two repeats are common to the shapes; what a shape needs
        // beyond them, such as the cylinder's closed flag and 16 steps, is appended below.
        std::vector<Arg> args{4.0, 4.0, 0.0, 28.0, 28.0, 10.0, -1.0, 1.0, 1.0};
        // With both z values 0 the wall has no height, so its centre pixel is expected to stay 0.
        // The floor with the same numbers lies flat and covers the centre, giving 255.
        if (name == "d3d_draw_wall") args = {4.0, 4.0, 0.0, 28.0, 28.0, 0.0, -1.0, 1.0, 1.0};
        if (name == "d3d_draw_floor") args = {4.0, 4.0, 0.0, 28.0, 28.0, 0.0, -1.0, 1.0, 1.0};
        args.insert(args.end(), rest.begin(), rest.end());
        // (16, 16) is inside the 4 to 28 square and (1, 1) outside it, so the second pixel shows
        // that the shape did not spill over.
        k.Show(name, args).Pixel(surface, 16, 16).Pixel(surface, 1, 1);
        surface += 1;
    }
    // A number read as text ends the game.
    k.Show("d3d_draw_block", {0.0, 0.0, 0.0, 1.0, 1.0, "z", -1.0, 1.0, 1.0});
    // Argument numbers in a report count from 1: "z" is the sixth value given to d3d_draw_block.
    EXPECT_EQ(Printed(k, 1),
              std::string("1\n1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "16711424\n0\n0\n0\n0\n0\n65281\n0\n0\n0\n0\n0\n16711681\n0\n0\n0\n0\n0\n16711424\n0\n0\n0\n0\n"
              "0\n255\n0\n0\n0\n0\n0\n65535\n0\n0\n0\n0\n0\n16711424\n0\n0\n0\n0\n0\n16711935\n0\n0\n0\n0\n0\n"
              "8421505\n0\n0\n0\n0\n0\n16711424\n0\n0\n0\n0\n0\n255\n0\n0\n0\n0\n0\n65281\n0\n255\n0\n0\n255\n"
              "0\n0\n255\n0\n0\n255\n0\n0\n0\n0\n0\n255\n0\n") +
              Error("d3d_draw_block argument 6 incorrect type (string) expecting a Number (ZuGF)", true));
}

TEST(D3DBuiltinsRun, ModelsRecordSaveLoadAndDrawAsBefore)
{
    // Model 0 records one call of each kind and model 1 receives what is loaded from it. The ids
    // come from creation order, as with surfaces.
    CD3DCalls k;
    k.Text("@mark").Print();
    k.Show("d3d_model_create").Show("d3d_model_create");
    k.Show("d3d_model_primitive_begin", {0.0, 4.0}).Show("d3d_model_vertex", {0.0, 1.5, 2.0, 3.0});
    k.Show("d3d_model_vertex_colour", {0.0, 1.0, 2.0, 3.0, 255.0, 0.5});
    k.Show("d3d_model_vertex_color", {0.0, 1.0, 2.0, 3.0, "65280", 1.0});
    k.Show("d3d_model_vertex_texture", {0.0, 1.0, 2.0, 3.0, 0.25, 0.75});
    k.Show("d3d_model_vertex_texture_colour", {0.0, 1.0, 2.0, 3.0, 0.0, 1.0, 16711680.0, 1.0});
    // The fraction of a colour is cut off: 2.7 is saved as 2.0000.
    k.Show("d3d_model_vertex_texture_color", {0.0, 1.0, 2.0, 3.0, 0.0, 1.0, 2.7, 1.0});
    k.Show("d3d_model_vertex_normal", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0});
    k.Show("d3d_model_vertex_normal_colour", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0, 255.0, 1.0});
    k.Show("d3d_model_vertex_normal_color", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0, 255.0, 1.0});
    k.Show("d3d_model_vertex_normal_texture", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0, 0.5, 0.5});
    k.Show("d3d_model_vertex_normal_texture_colour", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0, 0.5, 0.5, 255.0, 1.0});
    k.Show("d3d_model_vertex_normal_texture_color", {0.0, 1.0, 2.0, 3.0, 0.0, 0.0, 1.0, 0.5, 0.5, 255.0, 1.0});
    k.Show("d3d_model_primitive_end", {0.0});
    k.Show("d3d_model_block", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 2.0, 2.0});
    // The closed flag is stored as 0 or 1, so 3.0 is saved as 1.0000. In the cone below, 6.5 steps
    // become 6.0000.
    k.Show("d3d_model_cylinder", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 3.0, 8.0});
    k.Show("d3d_model_cone", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 6.5});
    k.Show("d3d_model_ellipsoid", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 12.0});
    k.Show("d3d_model_wall", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    k.Show("d3d_model_floor", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    // Written to a buffer and read back line by line; read into the other
    // model and written again.
    k.Show("buffer_create", {64.0, 1.0, 1.0}).Show("buffer_create", {64.0, 1.0, 1.0});
    // The save holds 22 lines: the 100, the record count 20, and the records (one begin, twelve
    // vertices, one end, six shapes). The two further reads run past the text and print as empty
    // lines.
    k.Show("d3d_model_save_buffer", {0.0, 0.0}).Lines(0, 24);
    // Three lines are enough to show the copy: the 100, the same count of 20 and the first record.
    k.Show("d3d_model_load_buffer", {1.0, 0.0}).Show("d3d_model_save_buffer", {1.0, 1.0}).Lines(1, 3);
    // A missing buffer clears the model it loads.
    k.Show("d3d_model_load_buffer", {1.0, 9.0}).Show("buffer_seek", {1.0, 0.0, 0.0});
    // The emptied model saves as 100 and a count of 0, and the third read gives an empty string.
    // Saving into buffer 9, which does not exist, answers 0.
    k.Show("d3d_model_save_buffer", {1.0, 1.0}).Lines(1, 3).Show("d3d_model_save_buffer", {0.0, 9.0});
    k.Show("d3d_model_load", {0.0, "no-such-model.d3d"}).Show("d3d_model_save", {9.0, "x.d3d"});
    // Missing models do nothing, their other arguments unread.
    for (double m : {9.0, -1.0}) {
        // The "a" would end the game if it were read, as the "q" at the end of this test does for
        // a model that exists. The plain 0 shows that the model is looked up first.
        k.Show("d3d_model_clear", {m}).Show("d3d_model_vertex", {m, "a", 0.0, 0.0});
        k.Show("d3d_model_draw", {m, "a", 0.0, 0.0, -1.0}).Show("d3d_model_load", {m, "x"});
        k.Show("d3d_model_load_buffer", {m, 0.0}).Show("d3d_model_save_buffer", {m, 0.0}).Show("d3d_model_destroy", {m});
    }
    // A block drawn from a model, then the model cleared and destroyed.
    k.Do("d3d_model_clear", {1.0}).Do("d3d_model_block", {1.0, 4.0, 4.0, 0.0, 28.0, 28.0, 10.0, 1.0, 1.0});
    // Model 1 holds just the block now. The draw colour set here is the one it shows, since the
    // block was recorded without a colour.
    k.Do("draw_set_colour", {65280.0}).Target(0);
    k.Show("d3d_model_draw", {1.0, 0.0, 0.0, 0.0, -1.0}).Pixel(0, 16, 16).Pixel(0, 1, 1);
    // Moved by 10, the block covers 14 to 38 and is cut off at the surface's edge of 32. (16, 16)
    // is still inside and (1, 1) still outside.
    k.Target(1).Show("d3d_model_draw", {1.0, 10.0, 10.0, 0.0, -1.0}).Pixel(1, 16, 16).Pixel(1, 1, 1);
    // Creating after the destroy answers 1: the freed id is handed out again.
    k.Show("d3d_model_destroy", {1.0}).Show("d3d_model_clear", {1.0}).Show("d3d_model_create");
    // Model 0 still exists, so this time the text argument is read and is fatal.
    k.Show("d3d_model_vertex", {0.0, "q", 2.0, 3.0});
    // Each saved record starts with its kind and is filled up with zeros to ten numbers: beginning
    // a primitive of kind 4 gives "0 4.0000" and nine zeros.
    EXPECT_EQ(Printed(k, 1),
              std::string("0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n100\n\n20\n\n"
              "0 4.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "2 1.5000 2.0000 3.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "3 1.0000 2.0000 3.0000 255.0000 0.5000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "3 1.0000 2.0000 3.0000 65280.0000 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "4 1.0000 2.0000 3.0000 0.2500 0.7500 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "5 1.0000 2.0000 3.0000 0.0000 1.0000 16711680.0000 1.0000 0.0000 0.0000 0.0000\n\n"
              "5 1.0000 2.0000 3.0000 0.0000 1.0000 2.0000 1.0000 0.0000 0.0000 0.0000\n\n"
              "6 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "7 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 255.0000 1.0000 0.0000 0.0000\n\n"
              "7 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 255.0000 1.0000 0.0000 0.0000\n\n"
              "8 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 0.5000 0.5000 0.0000 0.0000\n\n"
              "9 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 0.5000 0.5000 255.0000 1.0000\n\n"
              "9 1.0000 2.0000 3.0000 0.0000 0.0000 1.0000 0.5000 0.5000 255.0000 1.0000\n\n"
              "1 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n"
              "10 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 2.0000 2.0000 0.0000 0.0000\n\n"
              "11 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 1.0000 8.0000\n\n"
              "12 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 0.0000 6.0000\n\n"
              "13 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 12.0000 0.0000\n\n"
              "14 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 0.0000 0.0000\n\n"
              "15 0.0000 0.0000 0.0000 1.0000 1.0000 1.0000 1.0000 1.0000 0.0000 0.0000\n\n\n\n0\n0\n100\n\n"
              "20\n\n0 4.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\n0\n0\n0\n100\n"
              "\n0\n\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n65280\n0\n0\n65280\n0\n0\n0\n1\n") +
              Error("d3d_model_vertex argument 2 incorrect type (string) expecting a Number (ZuGF)", true));
}

// The switches of the newer format, read back through the GPU state.
TEST(D3DBuiltinsRun, NewerSwitchesAnswerAsBefore)
{
    CD3DCalls k;
    k.Text("@mark").Print();
    // The switch reads back as 0 or 1, so the 2.0 comes back as 1.
    for (double on : {1.0, 0.0, 2.0}) k.Show("draw_set_lighting", {on}).Show("draw_get_lighting");
    // Numeric text is refused here and ends the game, unlike the text colours that the fog and
    // ambient calls accept.
    k.Show("gpu_get_fog").Show("draw_set_lighting", {"1"});
    EXPECT_EQ(Printed(k, 2),
              std::string("0\n1\n0\n0\n0\n1\n{ { 0,0,-0.00,0 },  }\n") +
              Error("draw_set_lighting argument 1 incorrect type (string) expecting a Number (ZuGB)", true));
}

TEST(D3DBuiltinsRun, LegacyLightsAnswerAsBefore)
{
    CD3DCalls k;
    k.Text("@mark").Print();
    k.Show("d3d_light_define_ambient", {"255"}).Show("d3d_light_define_direction", {0.0, 1.0, 0.0, -1.0, 65280.0});
    k.Show("d3d_light_define_point", {1.0, 10.0, 20.0, 30.0, 100.0, 16711680.0}).Show("d3d_light_enable", {0.0, 1.0});
    // The nearest indices outside 0 to 7 on either side. The "x" draws no type error, which shows
    // that the index is checked before the rest.
    for (double l : {8.0, -1.0}) {
        k.Show("d3d_light_define_direction", {l, "x", 0.0, 0.0, 0.0});
        k.Show("d3d_light_define_point", {l, 0.0, 0.0, 0.0, 1.0, 0.0}).Show("d3d_light_enable", {l, 1.0});
    }
    // These errors aren't fatal: after each report the call still answers 0 and the game goes on
    // to the next one.
    EXPECT_EQ(Printed(k, 1),
              std::string("0\n0\n0\n0\n") +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n");
}

TEST(D3DBuiltinsRun, LightsAnswerAsBefore)
{
    CD3DCalls k;
    k.Text("@mark").Print();
    // Before anything is defined the ambient colour is 0 and a light reads as seven zeros.
    k.Show("draw_light_get_ambient").Show("draw_light_get", {0.0});
    k.Show("draw_light_define_ambient", {"255"}).Show("draw_light_get_ambient");
    // The colour is kept as an unsigned 32-bit number, so -1 reads back as 4294967295.
    k.Show("draw_light_define_ambient", {-1.0}).Show("draw_light_get_ambient");
    // The direction is stored reversed and at length 1: (1, 0, -1) reads back as -0.71, 0, 0.71.
    // The colour gains a full top byte: 65280 + 4278190080 = 4278255360.
    k.Show("draw_light_define_direction", {0.0, 1.0, 0.0, -1.0, 65280.0}).Show("draw_light_get", {0.0});
    k.Show("draw_light_define_direction", {7.0, 0.5, 0.5, 0.0, 255.0}).Show("draw_light_get", {7.0});
    // A point light has 1 as its second entry, where a directional one has 0, and keeps its
    // position and range as given: 10, 20, 30 and 100.
    k.Show("draw_light_define_point", {1.0, 10.0, 20.0, 30.0, 100.0, 16711680.0}).Show("draw_light_get", {1.0});
    k.Show("draw_light_define_point", {2.0, 1.0, 2.0, 3.0, 4.0, 8421504.0}).Show("draw_light_get", {2.0});
    // Enabling changes the first entry to 1 and leaves the definition alone; disabling light 0
    // below likewise keeps its direction and colour.
    k.Show("draw_light_enable", {0.0, 1.0}).Show("draw_light_enable", {2.0, 1.0}).Show("draw_light_get", {2.0});
    k.Show("draw_light_enable", {0.0, 0.0}).Show("draw_light_get", {0.0});
    // Lights outside 0 to 7, their other arguments unread.
    for (double l : {8.0, -1.0}) {
        k.Show("draw_light_define_direction", {l, "x", 0.0, 0.0, 0.0});
        k.Show("draw_light_define_point", {l, 0.0, 0.0, 0.0, 1.0, 0.0});
        k.Show("draw_light_enable", {l, 1.0}).Show("draw_light_get", {l});
    }
    // No index, then one too many: both are reported without ending the game and answer 0.
    k.Show("draw_light_get", {}).Show("draw_light_get", {0.0, 1.0});
    // The report names argument 2, so the text "3" was accepted as the light's index. Being in
    // range, it lets the "x" be read, which is fatal and therefore has to come last.
    k.Show("draw_light_define_direction", {"3", "x", 0.0, 1.0, 255.0});
    EXPECT_EQ(Printed(k, 2),
              std::string("0\n{ { 0,0,0,0,0,0,0 },  }\n0\n255\n0\n4294967295\n0\n{ { 0,0,-0.71,0,0.71,1,4278255360 },  }\n"
              "0\n{ { 0,0,-0.71,-0.71,0,1,4278190335 },  }\n0\n{ { 0,1,10,20,30,100,4294901760 },  }\n0\n"
              "{ { 0,1,1,2,3,4,4286611584 },  }\n0\n0\n{ { 1,1,1,2,3,4,4286611584 },  }\n0\n"
              "{ { 0,0,-0.71,0,0.71,1,4278255360 },  }\n") +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("draw_light_get() - light index out of range") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("Light index out of range - must be between 0 and 7 (inclusive)") +
              "0\n" +
              Error("draw_light_get() - light index out of range") +
              "0\n" +
              Error("draw_light_get() - wrong number of arguments - should take light index") +
              "0\n" +
              Error("draw_light_get() - wrong number of arguments - should take light index") +
              "0\n" +
              Error("draw_light_define_direction argument 2 incorrect type (string) expecting a Number (ZuGF)", true));
}

} // namespace D3DBuiltins_e2e_test
