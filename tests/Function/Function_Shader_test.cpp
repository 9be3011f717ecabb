/*
 * Runs the shader builtins from archive to device: shader texts are written into a small archive,
 * loaded, and compiled by a recording device that logs each call it receives. The tests then call
 * builtins by name and compare the return values, the error report and the logged register calls.
 * Table indices, uniform locations and the chosen shader are shared state, so a test loads first,
 * usually clears the log, and only then makes the calls it measures. The later tests damage the
 * archive's bytes to check that loading fails, and check the light values sent when a shader is
 * applied.
 */
#include <cstring>
#include <string>

#include "Debug/ErrorState.h"
#include "Function/VertexBuilderFixture.h"
#include "Graphics/Light.h"
#include "Graphics/Shader.h"
#include "Graphics/Shader_Table.h"
#include "Run/ArchiveTestUtil.h"

namespace Function_Shader_test {

using namespace archive;

namespace {

// Uniforms as the recording device reads them from the texts: locations
// count in declaration order.
const char kVertex[] =
    "attribute vec3 in_Position;\n"
    "uniform mat4 br_Matrices[5];\n"  // 0
    "uniform vec4 u_colour;\n"        // 1
    "uniform vec4 _u_colour;\n"       // 2
    "uniform vec4 u_vec[2];\n"        // 3
    "uniform mat4 u_m;\n"             // 4
    "uniform float u_f;\n"            // 5
    "uniform ivec2 u_i;\n"            // 6
    "void main() {}\n";
// Locations continue from the vertex text, so the samplers sit at 7 and 8, while their texture
// units are counted separately as 0 and 1.
const char kFragment[] =
    "uniform sampler2D br_BaseTexture;\n"  // 7
    "uniform sampler2D u_second;\n"        // 8
    "void main() {}\n";

// Fills only the parts of a record these tests depend on: text slot 2 holds the vertex text and
// slot 3 the fragment text. The attribute order matters, because the device is later asked for the
// same list.
ShaderDesc Shader(const std::string& name, const std::string& vertex, const std::string& fragment)
{
    ShaderDesc d;
    d.name = name;
    d.texts[2] = vertex;
    d.texts[3] = fragment;
    d.texts[4] = "hlsl";  // never read here
    d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return d;
}

class Shaders : public CVertexBuilderTest {
protected:
    // The loaded archive is kept in the fixture so that the shaders outlive this call. A failing
    // ASSERT leaves only this helper, not the test that called it.
    void Load(const std::vector<std::optional<ShaderDesc>>& shaders)
    {
        CArchiveWriter w = MinimalArchive();
        WriteShaders(w, shaders);
        m_archive = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(m_archive->result) << m_archive->debug.text;
    }
    void LoadStandard()
    {
        // The empty second entry is a hole that takes no index, so first, second and broken become
        // 0, 1 and 2. The #error line makes the recording device fail that fragment text with the
        // message after it.
        Load({Shader("first", kVertex, kFragment), std::nullopt, Shader("second", kVertex, kFragment),
              Shader("broken", kVertex, std::string(kFragment) + "#error 0:3: 'x' : undeclared identifier\n")});
    }
    // The registers of the last call of that name for a location.
    std::vector<double> Sent(const char* op, int location)
    {
        // The location is args[0] and the values start at args[2]. Each match replaces the one
        // before, so the last call counts; the result is empty if there was none.
        std::vector<double> out;
        for (const GpuCall& c : m_device.CallsNamed(op))
            if (c.args[0] == location) out.assign(c.args.begin() + 2, c.args.end());
        return out;
    }
    std::unique_ptr<CLoadedArchive> m_archive;
};

TEST_F(Shaders, RecordsLoadPastHolesAndFindTheirUniforms)
{
    LoadStandard();
    EXPECT_EQ(Shader_Count(), 3);
    EXPECT_EQ(Shader_FindByName("second"), 1);
    EXPECT_EQ(Shader_FindByName("broken"), 2);
    EXPECT_EQ(m_device.LastAttributes(), (std::vector<std::string>{"in_Position", "in_Colour", "in_TextureCoord"}));

    // The underscore form wins over the plain name.
    EXPECT_EQ(Num("shader_get_uniform", {R(1), S("u_colour")}), 2);
    EXPECT_EQ(Num("shader_get_uniform", {R(1), S("u_f")}), 5);
    // An overlong name is simply not found and must not upset the lookup.
    EXPECT_EQ(Num("shader_get_uniform", {R(1), S(std::string(5000, 'a').c_str())}), -1);
    // Samplers answer with their unit: their place among the samplers.
    EXPECT_EQ(Num("shader_get_sampler_index", {R(1), S("u_second")}), 1);
    EXPECT_EQ(Num("shader_get_sampler_index", {R(1), S("nothing")}), -1);
    // The base texture is the first sampler, hence unit 0, and the matrices are the first uniform,
    // hence location 0.
    EXPECT_EQ(Shader_Get(1)->baseTextureStage, 0);
    EXPECT_EQ(Shader_Get(1)->matrices, 0);

    EXPECT_EQ(Num("shader_is_compiled", {R(0)}), 1);
    Error_ResetState();
    // Three shaders are loaded, so 3 is the first handle past the table: it is reported, not just
    // answered with -1.
    EXPECT_EQ(Num("shader_get_uniform", {R(3), S("u_f")}), -1);
    EXPECT_TRUE(LastReportHas("Illegal shader handle"));
}

TEST_F(Shaders, AFailedFragmentStageIsReportedWhenChosen)
{
    LoadStandard();
    // A shader that fails to compile does not fail the load. It keeps its place in the table, and
    // the error goes to the debug text under the shader's name.
    EXPECT_NE(m_archive->debug.text.find("Error in fragment shader \"broken\"\n\n  0:3: 'x' : undeclared identifier\n"),
              std::string::npos)
        << m_archive->debug.text;
    EXPECT_EQ(Num("shader_is_compiled", {R(2)}), 0);
    // The failed shader has no uniform locations, so the matrix location stays at -1.
    EXPECT_EQ(Shader_Get(2)->matrices, -1);
    m_device.ClearCalls();
    Call("shader_set", {R(2)});
    EXPECT_TRUE(LastReportHas("FATAL ERROR in Fragment Shader compilation\n\nShaderName: broken\n\n\n")) << Error_GetLastText();
    EXPECT_TRUE(m_device.CallsNamed("BindShader").empty());
}

TEST_F(Shaders, ChoosingAShaderAppliesItOnceWithItsMatrices)
{
    LoadStandard();
    m_device.ClearCalls();
    // With nothing chosen yet, choosing -1 or resetting changes nothing, so the device must not be
    // called at all.
    Call("shader_set", {R(-1)});
    Call("shader_reset", {});
    EXPECT_TRUE(m_device.CallsNamed("BindShader").empty());
    EXPECT_TRUE(m_device.CallsNamed("SetShaderRegistersF").empty());

    Call("shader_set", {R(1)});
    // Choosing the current shader again is recognised and causes no second bind.
    Call("shader_set", {R(1)});
    EXPECT_EQ(m_device.CallsNamed("BindShader").size(), 1u);
    EXPECT_EQ(Num("shader_current", {}), 1);
    // Five matrices: twenty registers.
    EXPECT_EQ(Sent("SetShaderRegistersF", 0).size(), 80u);

    Error_ResetState();
    // shader_reset accepts no argument. The report for one carries the name shader_set, so that is
    // the text to look for.
    Call("shader_reset", {R(1)});
    EXPECT_TRUE(LastReportHas("shader_set: Illegal argument count"));
    Call("shader_reset", {});
    EXPECT_EQ(Num("shader_current", {}), -1);
    // Going back to no shader is sent to the device as a bind of 0.
    EXPECT_EQ(m_device.CallsNamed("BindShader").back().args[0], 0);
}

TEST_F(Shaders, SettersPackValuesIntoRegisters)
{
    LoadStandard();
    // Shader 0 is built from the same texts as shader 1, so the locations noted beside kVertex
    // apply.
    Call("shader_set", {R(0)});
    m_device.ClearCalls();
    // Values go out in whole registers of four, filled up with zeros, so a float 1.5 becomes 1.5,
    // 0, 0, 0. Integers are cut towards zero: 2.9 gives 2 and -2.9 gives -2. Array elements beyond
    // the uniform's size are dropped: an ivec2 given 7, 8, 9 keeps 7 and 8.
    const struct {
        const char* call;
        std::vector<RValue> args;
        const char* op;
        int location;
        std::vector<double> registers;
    } cases[] = {
        {"shader_set_uniform_f", {R(5), R(1.5)}, "SetShaderRegistersF", 5, {1.5, 0, 0, 0}},
        {"shader_set_uniform_i", {R(6), R(2.9), R(-2.9)}, "SetShaderRegistersI", 6, {2, -2, 0, 0}},
        {"shader_set_uniform_f_array", {R(3), A({1, 2, 3, 4, 5, 6})}, "SetShaderRegistersF", 3, {1, 2, 3, 4, 5, 6, 0, 0}},
        {"shader_set_uniform_i_array", {R(6), A({7, 8, 9})}, "SetShaderRegistersI", 6, {7, 8, 0, 0}},
        {"shader_set_uniform_f_array", {R(5), A({4, 5})}, "SetShaderRegistersF", 5, {4, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        m_device.ClearCalls();
        Call(c.call, c.args);
        EXPECT_EQ(Sent(c.op, c.location), c.registers) << c.call;
    }

    // 20 elements make one matrix; the uniform holds one, so two send one.
    RValue a20 = A({}), a32 = A({});
    // Each element holds its own index, so the last value sent must be 15 for both arrays, which
    // shows that the first matrix was taken.
    for (size_t i = 0; i < 32; ++i) {
        RValue v = R(double(i));
        if (i < 20) ValueArray_SetElement(&a20, &v, int32_t(i));
        ValueArray_SetElement(&a32, &v, int32_t(i));
    }
    for (RValue* array : {&a20, &a32}) {
        m_device.ClearCalls();
        Call("shader_set_uniform_matrix_array", {R(4), *array});
        const std::vector<double> sent = Sent("SetShaderRegistersF", 4);
        ASSERT_EQ(sent.size(), 16u);
        EXPECT_EQ(sent[15], 15);
    }
    // Three kinds of refusal: 15 elements are one short of a matrix, a plain number is not an
    // array, and an empty array has nothing to send.
    const struct {
        const char* call;
        std::vector<RValue> args;
        const char* message;
    } refused[] = {
        {"shader_set_uniform_matrix_array", {R(4), A({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})}, "Illegal array count"},
        {"shader_set_uniform_f_array", {R(3), R(1)}, "Illegal argument type"},
        {"shader_set_uniform_i_array", {R(3), A({})}, "Illegal array count"},
    };
    for (const auto& c : refused) {
        Error_ResetState();
        m_device.ClearCalls();
        Call(c.call, c.args);
        EXPECT_TRUE(LastReportHas(c.message)) << c.call;
        EXPECT_TRUE(m_device.CallsNamed("SetShaderRegistersF").empty());
    }
    // Handles outside the table, and no shader at all, set nothing.
    m_device.ClearCalls();
    // Location 40 is not in the table. After the reset even location 5, valid a moment ago, has no
    // shader to belong to.
    Call("shader_set_uniform_f", {R(40), R(1)});
    Call("shader_reset", {});
    Call("shader_set_uniform_f", {R(5), R(1)});
    EXPECT_TRUE(m_device.CallsNamed("SetShaderRegistersF").empty());
}

TEST_F(Shaders, BadChunksAreLoadErrors)
{
    // The bytes are taken by value, so the good archive stays intact for the next patch. The
    // loaded archive is gone again on return, and only its result is kept.
    const auto load = [](std::vector<uint8_t> bytes) {
        CLoadedArchive a(std::move(bytes));
        return a.result;
    };
    CArchiveWriter w = MinimalArchive();
    WriteShaders(w, {Shader("s", kVertex, kFragment)});
    std::vector<uint8_t> good = w.Build();
    // The unpatched archive has to load, or the failures below would prove nothing about the
    // patches.
    ASSERT_TRUE(load(good));

    // Find the SHDR chunk: its body starts with the count, then the offset.
    size_t chunk = 0;
    // The search starts behind the 8 bytes of the outer header. Adding 8 skips the chunk's tag and
    // length to reach its body.
    for (size_t i = 8; i + 8 < good.size(); ++i)
        if (std::memcmp(good.data() + i, "SHDR", 4) == 0) chunk = i + 8;
    ASSERT_NE(chunk, 0u);
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // The offset read here counts from the start of the file, so it can be used directly as an
    // index into the bytes.
    uint32_t record = 0;
    std::memcpy(&record, good.data() + chunk + 4, 4);
    EXPECT_FALSE(load(patched(chunk, 0x40000000u)));                  // count past the chunk
    EXPECT_FALSE(load(patched(chunk + 4, uint32_t(good.size()) - 8))); // record past the end
    EXPECT_FALSE(load(patched(record + 40, 0x10000000u)));            // attribute count
    EXPECT_FALSE(load(patched(record + 8, uint32_t(good.size()) + 5))); // a text
    // Failed loads leave no shader behind in the table.
    EXPECT_EQ(Shader_Count(), 0);
}

TEST_F(Shaders, TexelSizesOfNoTextureAreOne)
{
    // No archive is loaded in this test: the defaults and the support flag do not depend on a
    // shader.
    EXPECT_EQ(Num("texture_get_texel_width", {R(-1)}), 1);
    EXPECT_EQ(Num("texture_get_texel_height", {R(12345)}), 1);
    EXPECT_EQ(Num("shaders_are_supported", {}), 1);
}

} // namespace

// The light uniforms of a shader come from the light table at the moment the
// shader is applied: a disabled light sends a black colour, a point light
// its position and range.
TEST_F(Shaders, LightUniformsCarryTheLightTable)
{
    const char vertex[] = "attribute vec3 in_Position;\n"
                          "uniform vec4 br_Lights_Direction[8];\n"  // 0
                          "uniform vec4 br_Lights_PosRange[8];\n"   // 1
                          "uniform vec4 br_Lights_Colour[8];\n"     // 2
                          "uniform vec4 br_AmbientColour;\n"        // 3
                          "uniform bool br_LightingEnabled;\n"      // 4
                          "void main() {}\n";
    Load({Shader("lit", vertex, "void main() {}\n")});
    // The direction (0, 0, -2) is expected below as (0, 0, 1, 1): turned round, brought to length
    // 1 and given a fourth value of 1.
    Light_DefineDirection(0, 0, 0, -2, 0xFFFFFF);
    Light_Enable(0, true);
    Light_DefinePoint(2, 1, 2, 3, 0, 0x0000FF);
    // Red is the lowest byte and alpha the highest, so 0x80402010 gives a first component of 16 /
    // 255 and a fourth of 128 / 255.
    Light_DefineAmbient(0x80402010);
    Light_SetLightingSwitch(true);
    m_device.ClearCalls();
    Call("shader_set", {R(0)});
    const std::vector<double> direction = Sent("SetShaderRegistersF", 0);
    const std::vector<double> posRange = Sent("SetShaderRegistersF", 1);
    const std::vector<double> colour = Sent("SetShaderRegistersF", 2);
    const std::vector<double> ambient = Sent("SetShaderRegistersF", 3);
    // Eight lights of four numbers make 32, and light n starts at 4 * n. Light 2 therefore fills 8
    // to 11.
    ASSERT_EQ(direction.size(), 32u);
    ASSERT_EQ(posRange.size(), 32u);
    ASSERT_EQ(colour.size(), 32u);
    ASSERT_EQ(ambient.size(), 4u);
    EXPECT_EQ(std::vector<double>(direction.begin(), direction.begin() + 4), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(std::vector<double>(colour.begin(), colour.begin() + 4), (std::vector<double>{1, 1, 1, 1}));
    // The position of light 2 is sent even though the light is off; only its black colour keeps it
    // from adding anything.
    EXPECT_EQ(std::vector<double>(posRange.begin() + 8, posRange.begin() + 12), (std::vector<double>{1, 2, 3, 0}));
    EXPECT_EQ(std::vector<double>(colour.begin() + 8, colour.begin() + 12), (std::vector<double>{0, 0, 0, 0}))
        << "light 2 is defined but not enabled";
    EXPECT_FLOAT_EQ(float(ambient[0]), 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(float(ambient[3]), 0x80 / 255.0f);
    // The bool switch goes out through the integer registers: the last such call is for location 4
    // and carries 1.
    const std::vector<GpuCall> ints = m_device.CallsNamed("SetShaderRegistersI");
    ASSERT_FALSE(ints.empty());
    EXPECT_EQ(ints.back().args[0], 4);
    EXPECT_EQ(ints.back().args[2], 1);
}

}  // namespace Function_Shader_test
