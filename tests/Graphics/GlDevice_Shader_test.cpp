// Game shaders and script vertex buffers drawn by the GL device into a 16 x
// 16 render target and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Function/BuiltinFixture.h"
#include "Graphics/GpuState.h"
#include "Graphics/Shader.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"
#include "Run/ArchiveTestUtil.h"

namespace GlDevice_Shader_test {

using namespace archive;

namespace {

// Loads an archive of three small shaders, draws script-built vertex buffers through them into a
// 16 x 16 render target, and compares the pixels read back. SetUp opens the device before the
// archive loads and leaves the target, the matrices and one vertex format ready. A test then
// builds buffers with Rect, clears, submits through the script functions and reads the result with
// Pixels. The last test loads a broken archive of its own and looks at the debug text instead of
// pixels.
constexpr int kSize = 16;

// Clip positions come from element 4 of br_Matrices, which has to combine world, view and
// projection for the coverage test below to match the default program.
const char kVertex[] = "attribute vec3 in_Position;\n"
                       "attribute vec4 in_Colour;\n"
                       "uniform mat4 br_Matrices[5];\n"
                       "varying vec4 v_colour;\n"
                       "void main()\n"
                       "{\n"
                       "    gl_Position = br_Matrices[4] * vec4(in_Position, 1.0);\n"
                       "    v_colour = in_Colour;\n"
                       "}\n";
// v_colour is declared but not used, so the vertex colours cannot leak into the result and the
// uniform alone decides it.
const char kUniformColour[] = "uniform vec4 u_colour;\n"
                              "varying vec4 v_colour;\n"
                              "void main() { gl_FragColor = u_colour; }\n";
const char kVertexColour[] = "varying vec4 v_colour;\n"
                             "void main() { gl_FragColor = v_colour; }\n";

// The same with a version line: its inputs are found by their names, and the
// alpha test reads its own output.
const char kVersionedVertex[] = "#version 330 core\n"
                                "in vec3 in_Position;\n"
                                "in vec4 in_Colour;\n"
                                "uniform mat4 br_Matrices[5];\n"
                                "out vec4 v_colour;\n"
                                "void main() { gl_Position = br_Matrices[4] * vec4(in_Position, 1.0); v_colour = in_Colour; }\n";
const char kVersionedFragment[] = "#version 330 core\n"
                                  "in vec4 v_colour;\n"
                                  "out vec4 o_final;\n"
                                  "void main() { o_final = v_colour; }\n";

// Puts the vertex text in slot 2 and the fragment text in slot 3. The default vertex text is the
// unversioned one, so a fragment with a version line needs its matching vertex text passed as
// well.
ShaderDesc Shader(const std::string& name, const std::string& fragment, const std::string& vertex = kVertex)
{
    ShaderDesc d;
    d.name = name;
    d.texts[2] = vertex;
    d.texts[3] = fragment;
    d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    return d;
}

class GlShaders : public CGlDeviceFixture<CBuiltinTest> {
protected:
    void SetUp() override
    {
        // The override hides the base SetUp, so it is called by hand. The builtins must be
        // registered before the script calls further down can find them.
        CBuiltinTest::SetUp();
        VertexBuffer_RegisterBuiltins();
        Shader_RegisterBuiltins();
        VertexFormat_RegisterBuiltins();
        // A fatal assertion inside OpenDevice returns from OpenDevice alone. The wrapper makes
        // SetUp stop too, before it uses a device that did not open.
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kSize, kSize));
        // With blending off a pixel holds exactly what the fragment shader wrote, alpha included.
        // With culling off the turn of Rect's triangles does not matter.
        CGpuState::SetRenderState(GpuRS_Blend, 0);
        CGpuState::SetRenderState(GpuRS_Cull, 0);
        CGpuState::SetRenderState(GpuRS_DepthTest, 0);

        CArchiveWriter w = MinimalArchive();
        // The order here gives the shader numbers the tests use: 0 is the uniform colour, 1 the
        // vertex colour, 2 the versioned pair.
        WriteShaders(w, {Shader("uniform_colour", kUniformColour), Shader("vertex_colour", kVertexColour),
                         Shader("versioned", kVersionedFragment, kVersionedVertex)});
        m_archive = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(m_archive->result) << m_archive->debug.text;
        ASSERT_EQ(Num("shader_is_compiled", {R(0)}), 1) << m_archive->debug.text;
        ASSERT_EQ(Num("shader_is_compiled", {R(1)}), 1) << m_archive->debug.text;
        ASSERT_EQ(Num("shader_is_compiled", {R(2)}), 1) << m_archive->debug.text;

        m_target = m_device->CreateTexture(kSize, kSize, true);
        ASSERT_TRUE(m_device->SetRenderTarget(0, m_target));
        Screen_SetViewport(0, 0, kSize, kSize);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float zn = -16000.0f, zf = 16000.0f;
        // Maps target pixels to clip space with y pointing down: (0, 0) goes to (-1, 1) and (16,
        // 16) to (1, -1). Depth z = 0 lands at 16000 / 32000 = 0.5, well inside the range.
        const float ortho[16] = {2.0f / kSize, 0, 0, 0, 0, -2.0f / kSize, 0, 0, 0, 0, 1 / (zf - zn), 0,
                                 -1, 1, zn / (zn - zf), 1};
        Transform_SetMatrix(Transform_World, identity);
        Transform_SetMatrix(Transform_View, identity);
        Transform_SetMatrix(Transform_Projection, ortho);

        // Position first, then colour: Rect must write its vertex data in this same order.
        Call("vertex_format_begin", {});
        Call("vertex_format_add_position_3d", {});
        Call("vertex_format_add_colour", {});
        m_format = Num("vertex_format_end", {});
    }
    void TearDown() override
    {
        // Shaders go while the device is still open, because deleting GL programs needs their
        // context.
        Shader_FreeAll();
        CloseDevice();
        m_archive.reset();
        CBuiltinTest::TearDown();
    }

    // A buffer of two triangles covering x0..x1, y0..y1 in one ARGB colour.
    double Rect(float x0, float y0, float x1, float y1, uint32_t argb)
    {
        const double b = Num("vertex_create_buffer", {});
        Call("vertex_begin", {R(b), R(m_format)});
        // Two triangles that share the diagonal from (x0, y0) to (x1, y1), written as six separate
        // vertices.
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners) {
            Call("vertex_position_3d", {R(b), R(c[0]), R(c[1]), R(0)});
            Call("vertex_argb", {R(b), R(argb)});
        }
        Call("vertex_end", {R(b)});
        return b;
    }
    std::vector<uint32_t> Pixels()
    {
        // Submitted vertices may still wait in the batch, so they are flushed before the target is
        // read.
        VertexBatch_Flush();
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(m_target, 0, 0, kSize, kSize, out));
        return out;
    }
    void Clear() { m_device->Clear(GpuClear_Target, 0x00000000u, 1.0f, 0); }
    std::unique_ptr<CLoadedArchive> m_archive;
    GpuTexture m_target = 0;
    double m_format = 0;
};

TEST_F(GlShaders, AUniformColourFillsTheTarget)
{
    Clear();
    const double b = Rect(0, 0, kSize, kSize, 0xFFFFFFFFu);
    Call("shader_set", {R(0)});
    const double colour = Num("shader_get_uniform", {R(0), S("u_colour")});
    ASSERT_GE(colour, 0);
    // 0.2 x 255 = 51 = 0x33, hence the green byte in the expected colour. The rectangle's vertices
    // are white, so a shader that used them would show up at once.
    Call("shader_set_uniform_f", {R(colour), R(1.0), R(0.2), R(0.0), R(1.0)});
    Call("vertex_submit", {R(b), R(4), R(-1)});
    // 0xFFFF3300 as ARGB; as the engine's 0xAABBGGRR pixel value, 4278203391.
    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(pixels, std::vector<uint32_t>(kSize * kSize, 0xFFFF3300u));
    Call("shader_reset", {});
}

TEST_F(GlShaders, WorldViewProjectionCoversWhatTheDefaultProgramCovers)
{
    const double b = Rect(3, 4, 11.5, 9.5, 0xFFFFFFFFu);
    Clear();
    Call("vertex_submit", {R(b), R(4), R(-1)});
    const std::vector<uint32_t> fixed = Pixels();
    Clear();
    Call("shader_set", {R(1)});
    Call("vertex_submit", {R(b), R(4), R(-1)});
    const std::vector<uint32_t> shaded = Pixels();
    Call("shader_reset", {});
    int covered = 0;
    for (uint32_t p : fixed) covered += p == 0xFFFFFFFFu;
    // Two empty pictures would also be equal, so this first proves that something was drawn. At
    // least 8 x 5 = 40 pixel centres lie strictly inside the rectangle.
    EXPECT_GT(covered, 30);
    EXPECT_EQ(shaded, fixed);
}

TEST_F(GlShaders, AlphaTestDropsWhatIsNotGreaterThanTheReference)
{
    const double at128 = Rect(0, 0, 8, kSize, 0x80FFFFFFu);
    // The alphas sit on both sides of the limit: 0x80 is 128, equal to the reference and so
    // dropped, while 0x81 is 129 and passes.
    const double at129 = Rect(8, 0, kSize, kSize, 0x81FFFFFFu);
    CGpuState::SetRenderState(GpuRS_AlphaTest, 1);
    CGpuState::SetRenderState(GpuRS_AlphaRef, 128);
    CGpuState::SetRenderState(GpuRS_AlphaFunc, 5);  // greater
    // Shader 0 is left out because it ignores the vertex alpha this test varies. Shaders 1 and 2
    // cover both ways of writing the output, gl_FragColor and a named variable.
    for (int shader : {-1, 1, 2}) {
        Clear();
        Call("shader_set", {R(shader)});
        Call("vertex_submit", {R(at128), R(4), R(-1)});
        Call("vertex_submit", {R(at129), R(4), R(-1)});
        const std::vector<uint32_t> pixels = Pixels();
        // Index 4 * 16 + 3 is row 4, column 3, in the left rectangle; column 12 is in the right
        // one. A dropped fragment leaves the cleared zero.
        EXPECT_EQ(pixels[4 * kSize + 3], 0x00000000u) << "shader " << shader;
        EXPECT_EQ(pixels[4 * kSize + 12], 0x81FFFFFFu) << "shader " << shader;
    }
    Call("shader_reset", {});
}

TEST_F(GlShaders, CompileErrorsCarryTheDriverText)
{
    CArchiveWriter w = MinimalArchive();
    WriteShaders(w, {Shader("broken", "void main() { gl_FragColor = undeclared; }\n")});
    CLoadedArchive a(w.Build());
    // A shader that does not compile must not make the archive fail to load; the error shows in
    // shader_is_compiled and the debug text.
    ASSERT_TRUE(a.result);
    EXPECT_EQ(Num("shader_is_compiled", {R(0)}), 0);
    EXPECT_NE(a.debug.text.find("Error in fragment shader \"broken\"\n\n "), std::string::npos) << a.debug.text;
    EXPECT_NE(a.debug.text.find("undeclared"), std::string::npos) << a.debug.text;
}

} // namespace

}  // namespace GlDevice_Shader_test
