// Games build vertex formats and buffers and use their shaders from script.
#include "Code/Builtin_Table.h"
#include "Main/Builtin_RegisterAll.h"
#include "e2e/BuiltinCalls.h"

namespace Shader_e2e_test {

using namespace archive;

namespace {

const char kVertex[] = "attribute vec3 in_Position;\n"
                       "attribute vec4 in_Colour;\n"
                       "uniform mat4 br_Matrices[5];\n"
                       "void main() { gl_Position = br_Matrices[4] * vec4(in_Position, 1.0); }\n";
const char kFragment[] = "uniform vec4 u_colour;\n"
                         "void main() { gl_FragColor = u_colour; }\n";

ShaderDesc UniformColourShader()
{
    ShaderDesc d;
    d.name = "sh_colour";
    d.texts[2] = kVertex;
    d.texts[3] = kFragment;
    d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return d;
}

// One vertex of a position_3d, colour format into buffer 0.
void Vertex(CBuiltinCalls& s, double x, double y)
{
    s.Nums({0, x, y, 0}).Call("vertex_position_3d", 4).Drop();
    s.Nums({0, 0xFFFFFF, 1}).Call("vertex_colour", 3).Drop();
}

CGameRun::Result RunWithShader(const CBuiltinCalls& s)
{
    HeaderDesc h;
    h.majorVersion = 2;
    // The shader chunk goes in before the string pool is built, so that the
    // texts the calls name keep their indexes.
    CArchiveWriter w = s.Game(h, {}, [](CArchiveWriter& a) { WriteShaders(a, {UniformColourShader()}); });
    CGameRun run;
    return run.Run(w, 30);
}

TEST(ShaderGameRun, FormatsBuffersAndShaderLookupsFromScript)
{
    CBuiltinCalls s;
    s.Call("vertex_format_begin", 0).Drop();
    s.Call("vertex_format_add_position_3d", 0).Drop();
    s.Call("vertex_format_add_colour", 0).Drop();
    s.Call("vertex_format_add_texcoord", 0).Drop();
    s.Call("vertex_format_end", 0).Print();
    s.Call("vertex_create_buffer", 0).Print();
    s.Nums({0, 16777216}).Call("vertex_begin", 2).Drop();
    // Colour first, then position and texture coordinate: one vertex.
    s.Nums({0, 0xFF, 1}).Call("vertex_colour", 3).Drop();
    s.Nums({0, 1, 2, 3}).Call("vertex_position_3d", 4).Drop();
    s.Num(0).Call("vertex_get_number", 1).Print();
    s.Nums({0, 0.5, 0.5}).Call("vertex_texcoord", 3).Drop();
    s.Num(0).Call("vertex_get_number", 1).Print();
    s.Num(0).Call("vertex_end", 1).Drop();
    s.Num(0).Call("vertex_get_buffer_size", 1).Print();
    s.Num(0).Call("shader_is_compiled", 1).Print();
    s.Text("u_colour").Num(0).Call("shader_get_uniform", 2).Print();
    s.Text("nothing").Num(0).Call("shader_get_uniform", 2).Print();
    s.Num(-1).Call("texture_get_texel_width", 1).Print();
    const CGameRun::Result r = RunWithShader(s);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("16777216\n0\n0\n1\n32768\n1\n"), std::string::npos) << r.output << r.debugOutput;
    // The named uniform is found (a handle of 0 or more), the unknown one is -1.
    const size_t at = r.output.find("32768\n1\n");
    ASSERT_NE(at, std::string::npos) << r.output;
    const std::string rest = r.output.substr(at + 8);
    EXPECT_TRUE(!rest.empty() && rest[0] >= '0' && rest[0] <= '9') << rest;
    EXPECT_NE(rest.find("\n-1\n1\n"), std::string::npos) << rest;
}

TEST(ShaderGameRun, AUniformColourFillsASurface)
{
    Code_Function_Free();
    Builtin_RegisterAll();
    int32_t id = -1;
    const bool surfaces = Builtin_FindByName("surface_getpixel", &id);
    Code_Function_Free();
    ASSERT_TRUE(surfaces) << "surface_getpixel is not registered";

    CBuiltinCalls s;
    s.Call("vertex_format_begin", 0).Drop();
    s.Call("vertex_format_add_position_3d", 0).Drop();
    s.Call("vertex_format_add_colour", 0).Drop();
    s.Call("vertex_format_end", 0).Drop();
    s.Call("vertex_create_buffer", 0).Drop();
    s.Nums({0, 16777216}).Call("vertex_begin", 2).Drop();
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {16, 0}, {16, 16}, {0, 0}, {16, 16}, {0, 16}})
        Vertex(s, x, y);
    s.Num(0).Call("vertex_end", 1).Drop();
    s.Nums({16, 16}).Call("surface_create", 2).Drop();
    s.Num(0).Call("surface_set_target", 1).Drop();
    s.Num(0).Call("shader_set", 1).Drop();
    // shader_set_uniform_f(shader_get_uniform(0, "u_colour"), 1, 0.2, 0, 1)
    s.Nums({1.0, 0.2, 0.0, 1.0}).Text("u_colour").Num(0).Call("shader_get_uniform", 2).Call("shader_set_uniform_f", 5).Drop();
    s.Nums({0, 4, -1}).Call("vertex_submit", 3).Drop();
    s.Call("shader_reset", 0).Drop();
    s.Call("surface_reset_target", 0).Drop();
    s.Nums({0, 8, 8}).Call("surface_getpixel_ext", 3).Print();
    const CGameRun::Result r = RunWithShader(s);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("4278203391\n"), std::string::npos) << r.output << r.debugOutput;
}

// A program writing four outputs fills the surfaces bound to targets 0-3;
// once the target is reset, the other surfaces take no more of its writes.
TEST(ShaderGameRun, FourOutputsReachTheSurfacesOfTargetsZeroToThree)
{
    ShaderDesc d = UniformColourShader();
    d.name = "sh_four";
    d.texts[3] = "void main()\n"
                 "{\n"
                 "    gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);\n"
                 "    gl_FragData[1] = vec4(0.0, 1.0, 0.0, 1.0);\n"
                 "    gl_FragData[2] = vec4(0.0, 0.0, 1.0, 1.0);\n"
                 "    gl_FragData[3] = vec4(1.0, 1.0, 1.0, 1.0);\n"
                 "}\n";
    CBuiltinCalls s;
    for (int i = 0; i < 4; ++i) {
        s.Nums({8, 8}).Call("surface_create", 2).Drop();
        s.Num(i).Call("surface_set_target", 1).Drop();
        s.Nums({0, 0}).Call("draw_clear_alpha", 2).Drop();
        s.Call("surface_reset_target", 0).Drop();
    }
    s.Num(0).Call("surface_set_target", 1).Drop();
    for (int slot = 1; slot < 4; ++slot) s.Nums({double(slot), double(slot)}).Call("surface_set_target_ext", 2).Print();
    s.Num(0).Call("shader_set", 1).Drop();
    s.Nums({0, 0, 3, 3, 0}).Call("draw_rectangle", 5).Drop();
    s.Call("shader_reset", 0).Drop();
    s.Call("surface_reset_target", 0).Print();
    // Surface 0 alone: its later draw stays out of surfaces 1-3.
    s.Num(0).Call("surface_set_target", 1).Drop();
    s.Num(0).Call("shader_set", 1).Drop();
    s.Nums({5, 5, 6, 6, 0}).Call("draw_rectangle", 5).Drop();
    s.Call("shader_reset", 0).Drop();
    s.Call("surface_reset_target", 0).Drop();
    for (int i = 0; i < 4; ++i) {
        s.Nums({double(i), 1, 1}).Call("surface_getpixel_ext", 3).Print();
        s.Nums({double(i), 5, 5}).Call("surface_getpixel_ext", 3).Print();
        s.Nums({double(i), 4, 4}).Call("surface_getpixel_ext", 3).Print();
    }
    HeaderDesc h;
    h.majorVersion = 2;
    CArchiveWriter w = s.Game(h, {}, [d](CArchiveWriter& a) { WriteShaders(a, {d}); });
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // Three binds and the reset answer 1; then per surface the drawn
    // square, the later square (surface 0 only) and a pixel beside both,
    // as 0xAABBGGRR: red, green, blue and white.
    EXPECT_NE(r.output.find("1\n1\n1\n1\n"
                            "4278190335\n4278190335\n0\n"
                            "4278255360\n0\n0\n"
                            "4294901760\n0\n0\n"
                            "4294967295\n0\n0\n"),
              std::string::npos)
        << r.output << r.debugOutput;
}

} // namespace

}  // namespace Shader_e2e_test
