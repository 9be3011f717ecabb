// The texture and shader builtins as a game meets them: a written game with
// one sprite, one background and one shader asks for texture handles and
// coordinates, sizes and texels, sets the texture switches, chooses its
// shader, finds and sets uniforms, and calls each on what does not exist.
// Every answer is printed between two marks and the whole print compared.
#include <string>
#include <vector>

#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "archive/SpriteChunk.h"
#include "e2e/BuiltinCalls.h"

namespace TextureShaderBuiltins_e2e_test {

using namespace archive;

namespace {

// The mark is printed as a number and searched for as the text "424242" in Printed, so both must
// change together, and no answer may contain these digits.
constexpr double kMark = 424242;

struct CTextureCalls : CBuiltinCalls {
    // For calls made for their effect: the answer is dropped, while a message the call writes
    // still appears in the output.
    CTextureCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // Prints the answer on its own line. The arguments are given first to last, and the return of
    // *this keeps the derived type for chaining.
    CTextureCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    CTextureCalls& Mark() { return Show("real", {kMark}); }
};

// Reads only the position attribute, which Resources also lists by name for the shader; the two
// names have to match.
const char kVertex[] = "attribute vec3 in_Position;\n"
                       "uniform mat4 br_Matrices[5];\n"
                       "void main() { gl_Position = br_Matrices[4] * vec4(in_Position, 1.0); }\n";
// Each uniform takes part in the colour because a GLSL compiler may remove one that is not used,
// and a removed uniform is not found by name. Reading u_list[2], the last element, likewise keeps
// the whole array in use.
const char kFragment[] = "uniform vec4 u_colour;\n"
                         "uniform int u_count;\n"
                         "uniform float u_list[3];\n"
                         "uniform mat4 u_matrix;\n"
                         "uniform sampler2D u_sampler;\n"
                         "void main() { gl_FragColor = u_colour + texture2D(u_sampler, vec2(0.5)) * u_list[2]"
                         " * float(u_count) * u_matrix[0][0]; }\n";

// A 32 by 32 page: a 16 by 16 red sprite (origin 2, 3) at its corner and an
// 8 by 4 green background beside it; one shader.
void Resources(CArchiveWriter& w)
{
    // Empties the page item chunk first, so that it holds just the two items written next.
    w.Chunk("TPAG").Data().clear();
    // The returned labels keep the order of the descriptions: items[0] is the sprite's area and
    // items[1] the background's. Both are on page 0, the single texture written below.
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0},
            PageItemDesc{.x = 16, .y = 0, .w = 8, .h = 4, .cw = 8, .ch = 4, .uw = 8, .uh = 4, .page = 0}});
    // The areas drawn here must match the page items above. Pixels are written with alpha in the
    // top byte and red next, unlike the colour numbers of the game, where red is lowest.
    std::vector<uint32_t> page(32 * 32, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) page[size_t(y) * 32 + size_t(x)] = 0xFFFF0000u;
    for (int y = 0; y < 4; ++y)
        for (int x = 16; x < 24; ++x) page[size_t(y) * 32 + size_t(x)] = 0xFF00FF00u;
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(32, 32, page)}}, true);
    SpriteDesc sprite;
    sprite.name = "spr_red";
    sprite.width = sprite.height = 16;
    sprite.xOrigin = 2;
    sprite.yOrigin = 3;
    // With a single frame, any other frame number asked for in the tests lies outside the list.
    sprite.frames = {items[0]};
    sprite.extended = true;
    WriteSprites(w, {sprite}, true);
    BackgroundDesc b;
    b.name = "bg_green";
    // On the 32 by 32 page this area spans 16/32 to 24/32 across and 0 to 4/32 down, which the
    // tests see as 0.50, 0.75 and 0.12.
    b.entry = items[1];
    WriteBackgrounds(w, {b}, true);
    ShaderDesc d;
    d.name = "sh_colour";
    // The vertex text goes to index 2 and the fragment text to index 3; the remaining texts are
    // left as they are by default.
    d.texts[2] = kVertex;
    d.texts[3] = kFragment;
    d.attributes = {"in_Position"};
    WriteShaders(w, {d});
}

// Resources is handed over to fill the archive of the game, so the sprite, the background and the
// shader each have id 0 in the tests. The exit code is added as a last line because one of the
// tests ends in a fatal error.
std::string Printed(CTextureCalls& c)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h, {}, Resources), 30);
    return BetweenMarks(r.output, "424242") + "exit " + std::to_string(r.exitCode) + "\n";
}

} // namespace

// Handles and coordinates of sprite frames, backgrounds, fonts and surfaces,
// texture sizes and texels, the setters, and a scale that is no power of 2.
TEST(TextureShaderBuiltinsRun, TextureHandlesCoordinatesAndSetters)
{
    // Both resources made at run time are needed further down: surface 0 gives a texture that
    // exists, and font 0, made from the sprite, gives one to ask coordinates of.
    CTextureCalls c;
    c.Mark();
    c.Do("surface_create", {8, 4});
    c.Show("font_add_sprite", {0, 32, 0, 0});
    // Answers 0: the handle of a sprite's frame does not count as an existing texture here, unlike
    // that of a surface further down. The coordinates can still be read from it.
    c.Nums({0, 0}).Call("sprite_get_texture", 2).Call("texture_exists", 1).Print();
    // The sprite has one frame, and frames -1 and 5 answer the coordinates of that frame without a
    // report. Half of the page is 16/32, printed as 0.50.
    c.Show("sprite_get_uvs", {0, 0}).Show("sprite_get_uvs", {0, -1}).Show("sprite_get_uvs", {0, 5});
    // A missing sprite gives a report from both calls and the answer 0, after which the run goes
    // on.
    c.Show("sprite_get_texture", {9, 0}).Show("sprite_get_uvs", {9, 0});
    // Asking through the texture handle gives the same eight values as asking the background
    // directly in the next call.
    c.Num(0).Call("background_get_texture", 1).Call("texture_get_uvs", 1).Print();
    c.Show("background_get_uvs", {0, 0}).Show("background_get_texture", {9}).Show("background_get_uvs", {9, 0});
    c.Num(0).Call("font_get_texture", 1).Call("texture_get_uvs", 1).Print();
    // The font answers four values where the handle above gives eight, so the two expected lines
    // differ although both span 0 to 1.
    c.Show("font_get_uvs", {0, 0}).Show("font_get_texture", {9}).Show("font_get_uvs", {9, 0});
    c.Nums({0, 0}).Call("sprite_get_texture", 2).Call("texture_get_uvs", 1).Print();
    // A handle that names no texture answers the whole range, 0,0,1,1, without a report.
    c.Show("texture_get_uvs", {-1}).Show("texture_get_uvs", {999});
    // Each of the five builtins is asked about the surface, the sprite and two handles that name
    // nothing, giving four answers each. Only the surface exists, and both size calls answer 1 for
    // all four.
    for (const char* name : {"texture_exists", "texture_get_width", "texture_get_height", "texture_get_texel_width",
                             "texture_get_texel_height"}) {
        // The texel sizes are one over the texture size: the 8 by 4 surface gives 0.125, printed
        // as 0.12, and 0.25, and the sprite's 32 wide page gives 0.03. Unknown handles give 1.
        c.Num(0).Call("surface_get_texture", 1).Call(name, 1).Print();
        c.Nums({0, 0}).Call("sprite_get_texture", 2).Call(name, 1).Print();
        c.Show(name, {-1}).Show(name, {999});
    }
    // The switch for all stages also reaches stage 3. Turning stage 3 off afterwards leaves the
    // general answer at 1, as the last getter shows, and the stages -1 and 99 are passed over
    // without a report.
    c.Show("texture_set_interpolation", {1}).Show("gpu_get_texfilter", {}).Show("gpu_get_texfilter_ext", {3});
    c.Show("texture_set_interpolation_ext", {3, 0}).Show("gpu_get_texfilter_ext", {3});
    c.Show("texture_set_interpolation_ext", {-1, 0}).Show("texture_set_interpolation_ext", {99, 0});
    c.Show("gpu_get_texfilter", {});
    // The same pattern for repeating: on for all, then off for stage 2 alone, with the general
    // answer still 1.
    c.Show("texture_set_repeat", {1}).Show("gpu_get_texrepeat", {}).Show("gpu_get_texrepeat_ext", {2});
    c.Show("texture_set_repeat_ext", {2, 0}).Show("gpu_get_texrepeat_ext", {2}).Show("gpu_get_texrepeat", {});
    c.Show("texture_set_repeat_ext", {-1, 1});
    c.Show("texture_set_blending", {0}).Show("texture_set_blending", {1});
    // From here to the scale of 4 each call answers 0, for good and unknown handles alike, so
    // these lines check that none of them reports an error or ends the run.
    c.Num(0).Call("surface_get_texture", 1).Call("texture_preload", 1).Print();
    c.Show("texture_preload", {-1}).Show("texture_preload", {999});
    c.Nums({0, 0}).Call("sprite_get_texture", 2).Call("texture_preload", 1).Print();
    c.Show("texture_set_priority", {0, 5});
    // The text is the second argument, the priority, and it is taken without a report.
    c.Text("p").Num(1).Call("texture_set_priority", 2).Print();
    // The texture handle is pushed first and the stage last, so the stage is the first argument.
    c.Num(0).Call("surface_get_texture", 1).Num(0).Call("texture_set_stage", 2).Print();
    c.Nums({0, 0}).Call("sprite_get_texture", 2).Num(1).Call("texture_set_stage", 2).Print();
    c.Show("texture_set_stage", {0, -1}).Show("texture_set_stage", {0, 999});
    c.Show("texture_global_scale", {1}).Show("texture_global_scale", {4});
    // 3 is not a power of 2 and ends the run with a fatal report and exit 1. It has to be the last
    // call tested, since later ones would have no answer in the expected text.
    c.Show("texture_global_scale", {3});
    c.Mark();
    EXPECT_EQ(Printed(c),
              "0\n0\n{ { 0,0,0.50,0.50,0,0,1,1 },  }\n{ { 0,0,0.50,0.50,0,0,1,1 },  }\n"
              "{ { 0,0,0.50,0.50,0,0,1,1 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to get texture from non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to get texture from non-existing sprite.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "{ { 0.50,0,0.75,0.12,0,0,1,1 },  }\n{ { 0.50,0,0.75,0.12,0,0,1,1 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to get texture from non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to get texture from non-existing background.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "{ { 0,0,1,1,0,0,1,1 },  }\n{ { 0,0,1,1 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "trying to get texture from non-existing font\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "trying to get texture from non-existing font\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "{ { 0,0,0.50,0.50,0,0,1,1 },  }\n{ { 0,0,1,1,0,0,1,1 },  }\n{ { 0,0,1,1,0,0,1,1 },  }\n1\n0\n0\n0\n"
              "1\n1\n1\n1\n1\n1\n1\n1\n0.12\n0.03\n1\n1\n0.25\n0.03\n1\n1\n0\n1\n1\n0\n0\n0\n0\n1\n0\n1\n1\n0\n0\n"
              "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "exit 1\n");
}

// Choosing the shader, finding uniforms and samplers, setting them one by
// one and as arrays, and every call on a shader that does not exist.
TEST(TextureShaderBuiltinsRun, ShadersAndUniforms)
{
    CTextureCalls c;
    c.Mark();
    // No shader is chosen at the start, which shader_current answers as -1.
    c.Show("shaders_are_supported", {}).Show("shader_current", {});
    // Shader 0 compiled. The unknown ids 9 and -1 are both reported here, though shader_set below
    // accepts -1.
    c.Show("shader_is_compiled", {0}).Show("shader_is_compiled", {9}).Show("shader_is_compiled", {-1});
    c.Show("shader_set", {0}).Show("shader_current", {});
    // A missing shader is reported and the choice stays as it was: shader_current still answers 0.
    c.Show("shader_set", {9}).Show("shader_current", {});
    // -1 means no shader for shader_set: there is no report, and shader_current answers -1
    // afterwards.
    c.Show("shader_set", {-1}).Show("shader_current", {});
    c.Do("shader_set", {0}).Show("shader_reset", {}).Show("shader_current", {});
    // With an argument too many, shader_reset reports an illegal count, under the name shader_set,
    // and leaves shader 0 chosen. The plain reset after it clears the choice for the lookups that
    // follow.
    c.Do("shader_set", {0}).Show("shader_reset", {1}).Show("shader_current", {});
    c.Do("shader_reset", {});
    // The uniforms are looked up with no shader chosen, by shader id alone. The first five names
    // are declared in the fragment text and u_none is not.
    for (const char* name : {"u_colour", "u_count", "u_list", "u_matrix", "u_sampler", "u_none"}) {
        // A found uniform's handle is the driver's: only whether it was found is printed.
        c.Text(name).Num(0).Call("shader_get_uniform", 2).Num(0).Call("min", 2).Print();
        // Only u_sampler is a sampler and answers 0; the other names answer -1, also those which
        // exist as plain uniforms.
        c.Text(name).Num(0).Call("shader_get_sampler_index", 2).Print();
    }
    // An unknown shader is reported by both lookups and answers -1, not 0 as most reported calls
    // do.
    c.Text("u_colour").Num(9).Call("shader_get_uniform", 2).Print();
    c.Text("u_sampler").Num(9).Call("shader_get_sampler_index", 2).Print();
    // A number in place of the name is not reported; it answers -1 like a name that is not found.
    c.Num(1).Num(0).Call("shader_get_uniform", 2).Print();
    // The setters act on the shader in use, so it is chosen again before them.
    c.Do("shader_set", {0});
    // Uniforms with one to six values, ints and floats.
    for (int n = 0; n <= 5; ++n) {
        // n values and the handle make n + 1 arguments, so the calls run from a handle with no
        // value at all up to five values, one more than a vec4 holds. Each of the twelve calls
        // answers 0.
        std::vector<double> values(size_t(n), 0.25);
        // The values are pushed first; the lookup then takes the name and shader id off the stack
        // and leaves the handle on top, as the first argument of the setter.
        c.Nums(values).Text("u_colour").Num(0).Call("shader_get_uniform", 2).Call("shader_set_uniform_f", uint16_t(n + 1));
        c.Print();
        c.Nums(values).Text("u_count").Num(0).Call("shader_get_uniform", 2).Call("shader_set_uniform_i", uint16_t(n + 1));
        c.Print();
    }
    // The handle -1, which is what a failed lookup gives, is accepted and has no report.
    c.Show("shader_set_uniform_f", {-1, 1}).Show("shader_set_uniform_i", {-1, 1});
    // An array of three for the three elements of u_list. The handle is looked up after the array
    // is made, so that it ends above it as the first argument.
    c.Nums({3}).Call("array_create", 1).Text("u_list").Num(0).Call("shader_get_uniform", 2);
    c.Call("shader_set_uniform_f_array", 2).Print();
    // array_create takes the length and the value, so this is two ones, given to a uniform that
    // holds a single int; it still answers 0.
    c.Nums({2, 1}).Call("array_create", 2).Text("u_count").Num(0).Call("shader_get_uniform", 2);
    c.Call("shader_set_uniform_i_array", 2).Print();
    // An empty array is refused with "Illegal array count" by both the float and the int setter.
    c.Nums({0}).Call("array_create", 1).Text("u_list").Num(0).Call("shader_get_uniform", 2);
    c.Call("shader_set_uniform_f_array", 2).Print();
    c.Nums({0}).Call("array_create", 1).Num(0).Call("shader_set_uniform_i_array", 2).Print();
    // A plain number instead of an array is reported as "Illegal argument type", a different
    // message from the empty array's.
    c.Show("shader_set_uniform_f_array", {0, 5}).Show("shader_set_uniform_i_array", {0, 5});
    c.Text("u_matrix").Num(0).Call("shader_get_uniform", 2).Call("shader_set_uniform_matrix", 1).Print();
    // 32 values make two matrices of 16, although u_matrix is a single one; the call answers 0.
    c.Nums({32, 2}).Call("array_create", 2).Text("u_matrix").Num(0).Call("shader_get_uniform", 2);
    c.Call("shader_set_uniform_matrix_array", 2).Print();
    // 15 values do not fill even one matrix of 16, so this is the count error and not the type
    // error of the next call.
    c.Nums({15, 2}).Call("array_create", 2).Num(0).Call("shader_set_uniform_matrix_array", 2).Print();
    c.Show("shader_set_uniform_matrix_array", {0, 1});
    c.Do("shader_reset", {});
    // Setting a uniform with no shader chosen answers 0 and is not reported.
    c.Show("shader_set_uniform_f", {0, 1});
    // The text is not reported either. shader_current then answers 0 where the reset had left no
    // shader, so the text was read as shader 0.
    c.Text("x").Call("shader_set", 1).Print();
    c.Show("shader_current", {});
    c.Mark();
    EXPECT_EQ(Printed(c),
              "1\n-1\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal shader handle\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal shader handle\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal shader handle\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n-1\n0\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "shader_set: Illegal argument count\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n-1\n0\n-1\n0\n-1\n0\n-1\n0\n0\n-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal shader handle\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal shader handle\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "-1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal array count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal array count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument type\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument type\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal array count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument type\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\nexit 0\n");
}

} // namespace TextureShaderBuiltins_e2e_test
