#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "Graphics_API/RecordingGpuDevice.h"

namespace RecordingGpuDevice_test {

namespace {

// Textures live in memory: uploads, read-backs and copies work as on a GPU,
// and rectangles outside a texture are refused.
TEST(RecordingGpuDevice, TexturePixelsLiveInMemory)
{
    CRecordingGpuDevice device;
    GpuCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 64;
    device.SetCaps(caps);
    EXPECT_EQ(device.CreateTexture(65, 8, false), 0u) << "beyond the maximum size";
    EXPECT_EQ(device.CreateTexture(0, 8, false), 0u);

    const GpuTexture t = device.CreateTexture(4, 2, false);
    const uint32_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(device.UploadTexture(t, 0, 0, 4, 2, pixels));
    const uint32_t patch[2] = {90, 91};
    ASSERT_TRUE(device.UploadTexture(t, 2, 1, 2, 1, patch));
    std::vector<uint32_t> out;
    ASSERT_TRUE(device.ReadTexture(t, 0, 0, 4, 2, out));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 90, 91}));
    for (auto [x, y, w, h] : {std::tuple{-1, 0, 1, 1}, {0, 0, 5, 1}, {3, 1, 2, 1}, {0, 0, 0, 1}, {1, 1, 0x7FFFFFFF, 1}}) {
        EXPECT_FALSE(device.ReadTexture(t, x, y, w, h, out));
        EXPECT_FALSE(device.UploadTexture(t, x, y, w, h, pixels));
    }

    // Copies stretch by the nearest pixel; the frame is texture 0.
    device.SetFrameSize(8, 4);
    ASSERT_TRUE(device.StretchCopy(t, GpuRect{0, 0, 2, 1}, 0, GpuRect{0, 0, 4, 2}));
    ASSERT_TRUE(device.ReadTexture(0, 0, 0, 4, 2, out));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_FALSE(device.StretchCopy(t, GpuRect{0, 0, 5, 1}, 0, GpuRect{0, 0, 4, 2}));

    // A clear fills the render target; other textures keep their pixels.
    device.Clear(GpuClear_Target, 0xFF112233u, 1.0f, 0);
    ASSERT_TRUE(device.ReadTexture(0, 7, 3, 1, 1, out));
    EXPECT_EQ(out[0], 0xFF112233u);
    ASSERT_TRUE(device.ReadTexture(t, 0, 0, 1, 1, out));
    EXPECT_EQ(out[0], 1u);
    EXPECT_FALSE(device.SetRenderTarget(0, t)) << "not made as a render target";
}

TEST(RecordingGpuDevice, DrawsKeepTheirBytesAndMapsStayInsideTheBuffer)
{
    CRecordingGpuDevice device;
    const GpuBuffer b = device.CreateVertexBuffer(48, true);
    EXPECT_EQ(device.MapVertexBuffer(b, 40, 16, GpuMap_None), nullptr);
    EXPECT_EQ(device.MapVertexBuffer(b, 49, 0, GpuMap_None), nullptr);
    auto* p = static_cast<uint8_t*>(device.MapVertexBuffer(b, 0, 48, GpuMap_Discard));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(device.MapVertexBuffer(b, 0, 48, GpuMap_Discard), nullptr) << "already mapped";
    for (int i = 0; i < 48; ++i) p[i] = uint8_t(i);
    device.UnmapVertexBuffer(b);
    device.SetStreamSource(b, 16, 16);
    device.DrawPrimitive(2, 0, 1);
    // A draw past the end of the buffer keeps only what lies inside it.
    device.DrawPrimitive(4, 1, 1);
    const auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].bytes.size(), 32u);
    EXPECT_EQ(draws[0].bytes.front(), 16);
    EXPECT_EQ(draws[1].bytes.size(), 16u);
}

// The uniforms a shader pair declares, as the device lists them, with the
// way they were first read: this pattern over each text, each name once.
std::vector<GpuShaderConstant> DeclaredByPattern(const std::string& vertex, const std::string& fragment)
{
    static const std::regex kUniform(R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*;)");
    std::vector<GpuShaderConstant> out;
    for (const std::string* text : {&vertex, &fragment}) {
        for (auto it = std::sregex_iterator(text->begin(), text->end(), kUniform); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const std::string type = m[1].str(), name = m[2].str();
            bool known = false;
            for (const GpuShaderConstant& c : out) known = known || c.name == name;
            if (known) continue;
            GpuShaderConstant c;
            c.name = name;
            c.elements = m[3].matched ? std::max(1, std::stoi(m[3].str())) : 1;
            c.sampler = type.rfind("sampler", 0) == 0;
            const char last = type.back();
            if (type.rfind("mat", 0) == 0 && last >= '2' && last <= '4') {
                c.rows = c.columns = last - '0';
            } else if ((type.rfind("vec", 0) == 0 || type.rfind("ivec", 0) == 0 || type.rfind("bvec", 0) == 0) &&
                       last >= '2' && last <= '4') {
                c.columns = last - '0';
            }
            c.location = int(out.size());
            out.push_back(c);
        }
    }
    return out;
}

std::string Describe(const std::vector<GpuShaderConstant>& constants)
{
    std::string s;
    for (const GpuShaderConstant& c : constants) {
        s += c.name + " sampler=" + std::to_string(c.sampler) + " at=" + std::to_string(c.location) +
             " " + std::to_string(c.rows) + "x" + std::to_string(c.columns) + "[" + std::to_string(c.elements) + "]\n";
    }
    return s;
}

// Precision words, arrays, blanks of every kind, a word that merely ends in
// "uniform", declarations the pattern refuses and names met twice: the
// constants come out as the pattern finds them, in order, on hand-written
// texts and on many made of the same pieces at random.
TEST(RecordingGpuDevice, ShaderConstantsAreTheUniformDeclarations)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"uniform mat4 u_m;\nvoid main(){}", "uniform vec4 u_colour;\nuniform sampler2D u_base;\n"},
        {"uniform highp vec4 a;", "uniform lowp ivec3 b[ 4 ] ;uniform mediump bvec2 c[007];"},
        {"uniform highp x;", "uniform lowp mediump y;uniform highpx z;uniform lowp;uniform"},
        {"uniform\tfloat\va[0];uniform\r\nmat3\fm\t;", "xuniform vec2 v;uniformvec2 w;"},
        {"uniform vec4 a[];uniform vec4 b[2;uniform vec4 c[2]x;uniform vec4 d e;", "uniform vec4 a;"},
        {"uniform mat5 p;uniform mat2x3 q;uniform vec1 r;uniform samplerCube s;uniform isampler2D t;", ""},
        {"uniform uniform vec4 u;", "uniform float f[12]; uniform float f[3];"},
        {"", ""},
    };
    // Random texts: declarations piece by piece, each piece now and then
    // dropped or swapped for another.
    const std::vector<std::string> pieces = {"uniform", " ", "\n", "\t", "lowp", "highp", "mediump", "vec4", "mat3",
                                             "sampler2D", "a", "b_1", "[", "]", "3", "0", ";", "x", "uniforms", "="};
    std::vector<std::pair<std::string, std::string>> texts = pairs;
    std::mt19937 random(7);
    const auto piece = [&](const std::string& wanted) {
        const unsigned roll = random() % 16;
        return roll == 0 ? std::string() : roll == 1 ? pieces[random() % pieces.size()] : wanted;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string t[2];
        for (std::string& s : t) {
            for (int d = int(random() % 4); d > 0; --d) {
                s += piece("uniform") + piece(" ");
                if (random() % 2) s += piece(pieces[4 + random() % 3]) + piece("\t");
                s += piece(pieces[7 + random() % 3]) + piece(" ") + piece(pieces[10 + random() % 2]);
                if (random() % 2) s += piece("[") + piece(" ") + piece(pieces[14 + random() % 2]) + piece("]");
                s += piece(random() % 2 ? "" : "\n") + piece(";") + piece("\n");
            }
        }
        texts.emplace_back(t[0], t[1]);
    }
    int declared = 0;
    for (const auto& [vertex, fragment] : texts) {
        CRecordingGpuDevice device;
        const GpuShaderBuild build = device.BuildShader({vertex, fragment, {}});
        ASSERT_NE(build.shader, 0u) << vertex << " | " << fragment;
        const std::vector<GpuShaderConstant> expected = DeclaredByPattern(vertex, fragment);
        EXPECT_EQ(Describe(device.ShaderConstants(build.shader)), Describe(expected)) << vertex << " | " << fragment;
        declared += int(expected.size());
    }
    EXPECT_GT(declared, 1000) << "the random texts declare uniforms often enough to say something";
}

// An array count that does not fit in an int fails the build of its stage,
// naming the uniform, as a driver refuses it; the largest that fits builds.
TEST(RecordingGpuDevice, AnArrayCountBeyondAnIntFailsItsStage)
{
    CRecordingGpuDevice device;
    const GpuShaderBuild vertex = device.BuildShader({"uniform float a[2147483648];", "uniform float b;", {}});
    EXPECT_EQ(vertex.shader, 0u);
    EXPECT_EQ(vertex.failedStage, 0);
    EXPECT_EQ(vertex.log, "array size too large: a");
    const GpuShaderBuild fragment =
        device.BuildShader({"uniform float a;", "uniform vec4 b[99999999999999999999999999];", {}});
    EXPECT_EQ(fragment.shader, 0u);
    EXPECT_EQ(fragment.failedStage, 1);
    EXPECT_EQ(fragment.log, "array size too large: b");
    const GpuShaderBuild fits = device.BuildShader({"uniform float a[2147483647];", "", {}});
    ASSERT_NE(fits.shader, 0u);
    EXPECT_EQ(device.ShaderConstants(fits.shader).at(0).elements, 2147483647);
}

} // namespace

}  // namespace RecordingGpuDevice_test
