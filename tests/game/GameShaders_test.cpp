// The game's four shaders on the off-screen GL device: each compiles, every
// uniform and sampler the game sets by name resolves, and the fog with no
// density and the snow with no opacity leave what lies under them as it
// was. Without the anti-aliasing shader the game room is still presented,
// unfiltered.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace GameShaders_test {

namespace {

using vg::CVarnholtGame;

RValue Real(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

RValue Text(const char* s)
{
    RValue r;
    RValue_SetString(&r, s);
    return r;
}

// A builtin's result as it is (a texture handle, say), for another call to
// take; the arguments are released.
RValue CallValue(const char* name, std::vector<RValue> args)
{
    RValue r;
    RValue_SetReal(&r, -1);
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        ADD_FAILURE() << "no builtin " << name;
    } else {
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        Builtin_CallById(nullptr, nullptr, &r, int32_t(args.size()), id, pointers.data());
    }
    for (RValue& a : args) RValue_Release(&a);
    return r;
}

// A builtin's result as a number; the arguments are released.
double Call(const char* name, std::vector<RValue> args)
{
    RValue r = CallValue(name, std::move(args));
    const double v = kit::Num(r);
    RValue_Release(&r);
    return v;
}

// A size x size surface holding a picture to draw a shader over: its left
// half red, its right half blue. Below 0 when no surface could be made.
double TwoHalves(int size)
{
    const double surface = Call("surface_create", {Real(size), Real(size)});
    if (surface < 0) return surface;
    Call("surface_set_target", {Real(surface)});
    Call("draw_clear", {Real(0x0000FF)});
    Call("draw_set_colour", {Real(0xFF0000)});
    Call("draw_rectangle", {Real(size / 2), Real(0), Real(size), Real(size), Real(0)});
    Call("draw_set_colour", {Real(0xFFFFFF)});
    Call("surface_reset_target", {});
    return surface;
}

// shader_is_compiled as a driver that failed on the anti-aliasing shader.
void NoFxaa(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RValue_SetReal(r, argc >= 1 && kit::Num(args[0]) == varnholt::sha_fxaa ? 0 : 1);
}

// The fixture has no window: these answer as the 1920 x 1080 window would.
void WindowWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1920); }
void WindowHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, 1080); }

class VarnholtShaders : public CVarnholtGame {
protected:
    void ToMenu()
    {
        vg::GameOptions o;
        o.pixels = true;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    }
};

TEST_F(VarnholtShaders, EachCompilesAndItsNamedUniformsAndSamplersResolve)
{
    ToMenu();
    const struct {
        int shader;
        std::vector<const char*> uniforms, samplers;
    } cases[] = {
        {varnholt::sha_Fog,
         {"scaleX_01", "scaleX_blizzard", "offsetX_01", "offsetX_02", "offsetX_blizzard", "offsetY_01", "offsetY_02",
          "offsetY_blizzard", "alpha_01", "alpha_mask", "alpha_blizzard"},
         {"fogTex_01", "fogTex_02", "fogTex_blizzard", "fogTex_mask"}},
        {varnholt::sha_SnowOverlay,
         {"stretchX", "stretchY", "offsetX", "offsetY", "snowAlpha", "time", "amplitudeX", "amplitudeY"},
         {"snowTex_01", "snowTex_02", "snowTex_03"}},
        {varnholt::sha_fxaa, {"u_texel", "u_strength"}, {}},
        {varnholt::shader_glitch,
         {"intensity", "flipUp", "flipDown", "displace", "effectScale", "skyColor", "filterRadius"},
         {"dispTex"}},
    };
    EXPECT_EQ(varnholt::sha_fxaa, 1);
    EXPECT_EQ(varnholt::shader_glitch, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader);
        EXPECT_EQ(Call("shader_is_compiled", {Real(c.shader)}), 1) << Log();
        for (const char* u : c.uniforms) EXPECT_GE(Call("shader_get_uniform", {Real(c.shader), Text(u)}), 0) << u;
        for (const char* s : c.samplers)
            EXPECT_GE(Call("shader_get_sampler_index", {Real(c.shader), Text(s)}), 0) << s;
    }
}

TEST_F(VarnholtShaders, FogWithoutDensityLeavesTheFrameUnchanged)
{
    ToMenu();
    const double surface = TwoHalves(64);
    ASSERT_GE(surface, 0);
    const double before[2] = {Call("surface_getpixel", {Real(surface), Real(8), Real(8)}),
                              Call("surface_getpixel", {Real(surface), Real(48), Real(8)})};
    Call("surface_set_target", {Real(surface)});
    Call("shader_set", {Real(varnholt::sha_Fog)});
    const int fog = varnholt::sha_Fog;
    for (const char* u : {"scaleX_01", "scaleX_blizzard"})
        Call("shader_set_uniform_f", {Real(Call("shader_get_uniform", {Real(fog), Text(u)})), Real(1)});
    Call("shader_set_uniform_f", {Real(Call("shader_get_uniform", {Real(fog), Text("alpha_01")})), Real(0)});
    Call("shader_set_uniform_f", {Real(Call("shader_get_uniform", {Real(fog), Text("alpha_blizzard")})), Real(1)});
    Call("shader_set_uniform_f", {Real(Call("shader_get_uniform", {Real(fog), Text("alpha_mask")})), Real(1)});
    Call("draw_sprite_stretched", {Real(varnholt::sp_Fog_01), Real(0), Real(0), Real(0), Real(64), Real(64)});
    Call("shader_reset", {});
    Call("surface_reset_target", {});
    EXPECT_EQ(Call("surface_getpixel", {Real(surface), Real(8), Real(8)}), before[0]);
    EXPECT_EQ(Call("surface_getpixel", {Real(surface), Real(48), Real(8)}), before[1]);
    EXPECT_NE(before[0], before[1]) << "the picture has its two halves";
    Call("surface_free", {Real(surface)});
}

// The snow's opacity scales all it writes: at 0 it leaves the picture under
// it as it was, with or without the alpha test (the game then skips the
// draw), while the same draw at opacity 1 shows flakes.
TEST_F(VarnholtShaders, SnowWithoutOpacityLeavesTheFrameUnchanged)
{
    ToMenu();
    constexpr int kSize = 64;
    const int snow = varnholt::sha_SnowOverlay;
    auto uniform = [&](const char* name, double v) {
        Call("shader_set_uniform_f", {Real(Call("shader_get_uniform", {Real(snow), Text(name)})), Real(v)});
    };
    // The three layers' own pictures on their samplers, as obj_Snow sets them.
    const std::pair<const char*, int> layers[] = {{"snowTex_01", varnholt::sp_SnowOverlay_01},
                                                  {"snowTex_02", varnholt::sp_SnowOverlay_02},
                                                  {"snowTex_03", varnholt::sp_SnowOverlay_03}};
    const struct {
        double opacity;
        bool alphaTest;
        bool shows;
    } cases[] = {{0, true, false}, {0, false, false}, {1, true, true}, {1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << ", alpha test " << c.alphaTest);
        const double surface = TwoHalves(kSize);
        ASSERT_GE(surface, 0);
        auto picture = [&] {
            std::vector<double> pixels;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    pixels.push_back(Call("surface_getpixel", {Real(surface), Real(x), Real(y)}));
            return pixels;
        };
        const std::vector<double> before = picture();

        const double alphaTestWas = Call("draw_get_alpha_test", {});
        Call("draw_set_alpha_test", {Real(c.alphaTest ? 1 : 0)});
        Call("surface_set_target", {Real(surface)});
        Call("shader_set", {Real(snow)});
        for (const auto& [sampler, sprite] : layers) {
            RValue texture = CallValue("sprite_get_texture", {Real(sprite), Real(0)});
            Call("texture_set_stage", {Real(Call("shader_get_sampler_index", {Real(snow), Text(sampler)})), texture});
        }
        uniform("stretchX", 1);
        uniform("stretchY", 1);
        uniform("snowAlpha", c.opacity);
        Call("draw_sprite_stretched", {Real(varnholt::sp_SnowOverlay_01), Real(0), Real(0), Real(0), Real(kSize),
                                       Real(kSize)});
        Call("shader_reset", {});
        Call("surface_reset_target", {});
        Call("draw_set_alpha_test", {Real(alphaTestWas)});

        const std::vector<double> after = picture();
        int changed = 0;
        for (size_t k = 0; k < after.size(); ++k) changed += after[k] != before[k];
        if (c.shows)
            EXPECT_GT(changed, 0) << "the snow's flakes show at full opacity";
        else
            EXPECT_EQ(changed, 0);
        Call("surface_free", {Real(surface)});
    }
}

TEST_F(VarnholtShaders, WithoutTheFxaaShaderTheGameRoomIsStillPresented)
{
    vg::GameOptions o;
    o.pixels = true;
    o.builtins = {{"shader_is_compiled", &NoFxaa}, {"window_get_width", &WindowWidth}, {"window_get_height", &WindowHeight}};
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    SetGlobal("survival", 0);
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(3);
    ASSERT_EQ(Room(), 3) << Log();
    // The room reaches the screen, frame after frame: between the GUI's
    // bands it shows the room's many colours where an unpresented frame
    // would be one cleared colour.
    for (int frames : {2, 4, 8}) {
        SCOPED_TRACE(frames);
        Frames(frames);
        EXPECT_EQ(InstanceReal("postprocess", "fxaa_on"), 1);
        const std::vector<uint32_t> screen = Screen(frames == 8 && ShotsWanted() ? "gm2_no_fxaa_screen.png" : "");
        ASSERT_EQ(screen.size(), size_t(1920) * 1080);
        std::set<uint32_t> colours;
        for (int y = 120; y < 900; y += 20)
            for (int x = 10; x < 1920; x += 40) colours.insert(screen[size_t(y) * 1920 + size_t(x)] & 0xFFFFFF);
        EXPECT_GE(colours.size(), 16u);
    }
}

} // namespace

}  // namespace GameShaders_test
