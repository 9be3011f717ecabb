// The colour builtins and the drawing builtins' reports, called by name.
#include "Function/BuiltinFixture.h"
#include "Function/Function_Draw.h"
#include "Graphics/GpuState.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"

namespace Function_Draw_test {

namespace {

// Colour, alpha and circle precision are global drawing state. They are put back in TearDown so
// that a value set here does not reach later tests.
class DrawBuiltinTest : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Draw_Register();
        Draw_ResetColour();
    }
    void TearDown() override
    {
        Draw_ResetColour();
        Draw_InitCirclePrecision();
        CBuiltinTest::TearDown();
    }
};

TEST_F(DrawBuiltinTest, AlphaAndColourReadBackAsStored)
{
    // Alpha is clamped to 0..1 and stored as a byte with the fraction cut: 0.5 * 255 = 127.5 is
    // kept as 127 and reads back as 127 / 255.
    const std::pair<double, double> alphas[] = {{0.5, 127.0 / 255}, {2, 1}, {-1, 0}, {0.25, 63.0 / 255}};
    for (auto [set, get] : alphas) {
        Call("draw_set_alpha", {R(set)});
        EXPECT_NEAR(Num("draw_get_alpha", {}), get, 1e-7) << set;
    }
    // The loop ended on 0.25, so full alpha is restored before the packed colour is compared.
    Call("draw_set_alpha", {R(1)});
    Call("draw_set_colour", {R(255)});
    // Red sits in the low byte of a builtin colour but in bits 16 to 23 of the Direct3D one, hence
    // 255 turns into FF0000 below the alpha byte.
    EXPECT_EQ(Draw_GetColourD3D(), 0xFFFF0000u);
    EXPECT_EQ(Num("draw_get_colour", {}), 255);
    Call("draw_set_color", {R(0x123456)});
    EXPECT_EQ(Num("draw_get_color", {}), double(0x123456));
}

TEST_F(DrawBuiltinTest, ColourArithmetic)
{
    // Colours are red + green * 256 + blue * 65536 with no clamping, so a red of 300 spills into
    // green. Hue runs over 0..255: 85 is green, 170 blue and 255 red again. Merging rounds halves
    // to the even number: 0.5 gives 0, 1.5 gives 2 and 127.5 gives 128, or 0x80.
    struct Case {
        const char* name;
        std::vector<double> args;
        double result;
    } cases[] = {
        {"make_colour_rgb", {300, 0, 0}, 300},
        {"make_color", {1, 2, 3}, 1 + 2 * 256 + 3 * 65536},
        {"colour_get_red", {-1}, -1},
        {"colour_get_green", {0x123456}, 0x34},
        {"color_get_blue", {0x123456}, 0x12},
        {"make_colour_hsv", {0, 0, 255}, 0xFFFFFF},
        {"make_colour_hsv", {255, 255, 255}, 255},
        {"make_colour_hsv", {85, 255, 255}, 0x00FF00},
        {"make_colour_hsv", {170, 255, 255}, 0xFF0000},
        {"colour_get_hue", {255}, 0},
        {"colour_get_value", {255}, 255},
        {"colour_get_saturation", {0x808080}, 0},
        {"colour_get_hue", {0xFF0000}, 170},
        {"merge_colour", {0, 1, 0.5}, 0},
        {"merge_colour", {0, 3, 0.5}, 2},
        {"merge_color", {0x0000FF, 0xFF0000, 0.5}, 0x800080},
        // Past the ends the channels extrapolate and keep their low byte.
        {"merge_colour", {0, 200, 2}, 400 & 0xFF},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(R(a));
        EXPECT_EQ(Num(c.name, args), c.result) << c.name << "(" << c.args[0] << ", ...)";
    }
}

TEST_F(DrawBuiltinTest, CirclePrecisionAndMissingPathsAndTextures)
{
    Call("draw_set_circle_precision", {R(30)});
    // 30 is brought down to a multiple of 4.
    EXPECT_EQ(Draw_GetCirclePrecision(), 28);
    Call("draw_path", {R(7), R(0), R(0), R(0)});
    EXPECT_TRUE(LastReportHas("Trying to drawn non-existing path.")) << Error_GetLastText();
    Error_ResetState();
    // No texture has a negative id (a small positive one may be a texture an
    // earlier test made in the same process).
    Call("draw_primitive_begin_texture", {R(4), R(-5)});
    EXPECT_TRUE(LastReportHas("Illegal texture supplied.")) << Error_GetLastText();
}

// The entries compiled code calls answer as the builtins do.
TEST_F(DrawBuiltinTest, DirectEntriesMatchTheirBuiltins)
{
    // The odd rows matter most: 40000 * 65536 = 2,621,440,000 does not fit a signed 32-bit
    // integer, and both ways must still give the same number.
    const int32_t rgb[][3] = {{1, 2, 3}, {300, 0, 0}, {-1, 0, 0}, {255, 255, 255}, {0, 0, 40000}};
    for (const auto& c : rgb)
        EXPECT_EQ(double(make_colour_rgb_direct(c[0], c[1], c[2])),
                  Num("make_colour_rgb", {R(c[0]), R(c[1]), R(c[2])}))
            << c[0] << ", " << c[1] << ", " << c[2];
    EXPECT_EQ(make_colour_rgb_direct(0x12, 0x34, 0x56), 0x563412);

    // Reads 256 state slots, so a direct entry that sets one state too many or too few is noticed.
    auto states = [] {
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < 256; ++i) v.push_back(CGpuState::GetRenderState(i));
        return v;
    };
    const std::vector<uint32_t> normal = states();
    for (int mode : {1, 3}) {
        CGpuState::Reset();
        Call("draw_set_blend_mode", {R(mode)});
        const std::vector<uint32_t> byBuiltin = states();
        // Without this second reset the states left by the builtin would still be there, and a
        // direct entry that did nothing would match them.
        CGpuState::Reset();
        draw_set_blend_mode_direct(mode);
        EXPECT_EQ(states(), byBuiltin) << mode;
        // Rules out that the two agree only because neither changed a state.
        EXPECT_NE(states(), normal) << mode;
    }
}

} // namespace

}  // namespace Function_Draw_test
