#include "Host/Host_GlDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>

#include "Host/Host_Gl.h"
#include "Host/Host_GlFrame.h"
#include "Host/Host_Video.h"

namespace {

// Whether a colour clear of a whole render target waits for the first use
// of the target (see CGlDevice::Clear), and how many such clears were never
// needed because another clear of the whole target came first.
struct ClearDeferral {
    bool deferred = true;
    uint64_t dropped = 0;
};

ClearDeferral s_clears;

// Whether copies of the same size sample the nearest texel (see
// CGlDevice::StretchCopy), and how many did.
struct NearestCopies {
    bool on = true;
    uint64_t made = 0;
};

NearestCopies s_nearest;

// The built-in program's stages. Each is compiled once per combination of
// the fixed-function switches it reads (the PRE, LIT, TEXTURED, FLAT,
// ALPHA_TEST, FOG and COMBINE_* macros): a software rasteriser runs every
// side of a branch on a uniform, so a shader that tests switches at run time
// pays for fog, the alpha test and the combiner on every fragment.
const char kVertexSource[] = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec3 a_normal;
layout(location = 3) in vec2 a_texcoord;
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec2 u_halfPixel;
uniform vec2 u_targetSize;
uniform vec3 u_ambient;
uniform int u_lightKind[8];
uniform vec3 u_lightColour[8];
uniform vec4 u_lightPosRange[8];
uniform vec3 u_lightDirection[8];
uniform vec2 u_lightAttenuation[8];
out vec4 v_colour;
flat out vec4 v_flatColour;
out vec2 v_texcoord;
out float v_fogDepth;
// Per-vertex lighting with a white material: the vertex colour is the
// diffuse colour, the ambient light counts in full. Directional lights
// shine along their direction; point lights fade as 1 / (a0 + a1 d) and
// stop at their range.
vec4 Lit(vec3 position)
{
    vec3 n = mat3(u_world) * a_normal;
    float len = length(n);
    if (len > 0.0) n /= len;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (u_lightColour[i] == vec3(0.0)) continue;
        vec3 toLight;
        float strength = 1.0;
        if (u_lightKind[i] == 1) {
            vec3 d = u_lightPosRange[i].xyz - position;
            float distance = length(d);
            float range = u_lightPosRange[i].w;
            if (distance > range) continue;
            toLight = distance > 0.0 ? d / distance : vec3(0.0);
            float a = u_lightAttenuation[i].x + u_lightAttenuation[i].y * distance;
            strength = a > 0.0 ? 1.0 / a : 1.0;
        } else {
            float dl = length(u_lightDirection[i]);
            toLight = dl > 0.0 ? -u_lightDirection[i] / dl : vec3(0.0);
        }
        diffuse += u_lightColour[i] * max(dot(n, toLight), 0.0) * strength;
    }
    return vec4(clamp(u_ambient + diffuse * a_colour.rgb, 0.0, 1.0), a_colour.a);
}
void main()
{
    vec4 p;
#if PRE
    float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
    p = vec4(a_position.x / u_targetSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_targetSize.y * 2.0,
             a_position.z, 1.0) * w;
#else
    // Row-vector matrices arrive as they are: GL reads them transposed,
    // so column-vector products give the row-vector result.
    p = u_projection * (u_view * (u_world * vec4(a_position.xyz, 1.0)));
#endif
    // Fog runs over depth where the projection keeps w at 1, else over w.
    v_fogDepth = abs(p.w - 1.0) < 1e-6 ? p.z : p.w;
    p.xy += u_halfPixel * p.w;
    gl_Position = p;
#if LIT && !PRE
    vec4 colour = Lit((u_world * vec4(a_position.xyz, 1.0)).xyz);
#else
    vec4 colour = a_colour;
#endif
    v_colour = colour;
    v_flatColour = colour;
    v_texcoord = a_texcoord;
}
)";

const char kFragmentSource[] = R"(
in vec4 v_colour;
flat in vec4 v_flatColour;
in vec2 v_texcoord;
in float v_fogDepth;
uniform sampler2D u_texture;
uniform vec4 u_fogColour;
uniform vec2 u_fogRange;
uniform int u_alphaFunc;
uniform float u_alphaRef;
out vec4 o_colour;
bool Passes(float a)
{
    if (u_alphaFunc == 1) return false;
    if (u_alphaFunc == 2) return a < u_alphaRef;
    if (u_alphaFunc == 3) return a == u_alphaRef;
    if (u_alphaFunc == 4) return a <= u_alphaRef;
    if (u_alphaFunc == 5) return a > u_alphaRef;
    if (u_alphaFunc == 6) return a != u_alphaRef;
    if (u_alphaFunc == 7) return a >= u_alphaRef;
    return true;
}
// Stage 0 for colour (x) and alpha (y): 0 texture times vertex colour, 1 the
// texture alone, 2 the vertex colour alone.
vec4 Combine(vec4 vertex, vec4 texel)
{
    vec4 product = vertex * texel;
#if COMBINE_RGB == 1
    vec3 rgb = texel.rgb;
#elif COMBINE_RGB == 2
    vec3 rgb = vertex.rgb;
#else
    vec3 rgb = product.rgb;
#endif
#if COMBINE_A == 1
    float a = texel.a;
#elif COMBINE_A == 2
    float a = vertex.a;
#else
    float a = product.a;
#endif
    return vec4(rgb, a);
}
void main()
{
#if FLAT
    vec4 c = v_flatColour;
#else
    vec4 c = v_colour;
#endif
#if TEXTURED
    c = Combine(c, texture(u_texture, v_texcoord));
#endif
#if ALPHA_TEST
    if (!Passes(c.a)) discard;
#endif
#if FOG
    // Linear fog: the colour's share falls from 1 at the start to 0 at the end.
    float span = u_fogRange.y - u_fogRange.x;
    float f = span != 0.0 ? clamp((u_fogRange.y - v_fogDepth) / span, 0.0, 1.0) : 1.0;
    c.rgb = mix(u_fogColour.rgb, c.rgb, f);
#endif
    o_colour = c;
}
)";

GLenum BlendFactor(uint32_t v)
{
    switch (v) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 12: return GL_SRC_ALPHA;             // both source alpha: as source alpha here
    case 13: return GL_ONE_MINUS_SRC_ALPHA;   // both inverse source alpha
    case 14: return GL_CONSTANT_COLOR;
    case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
    case 16: return GL_SRC1_COLOR;
    case 17: return GL_ONE_MINUS_SRC1_COLOR;
    default: return GL_ONE;
    }
}

GLenum Comparison(uint32_t v)
{
    static const GLenum table[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return v < 9 ? table[v] : GL_ALWAYS;
}

GLenum StencilOp(uint32_t v)
{
    static const GLenum table[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return v < 9 ? table[v] : GL_KEEP;
}

float FloatBits(uint32_t v)
{
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

GLenum Primitive(int type)
{
    switch (type) {
    case 2: return GL_LINES;
    case 3: return GL_LINE_STRIP;
    case 4: return GL_TRIANGLES;
    case 5: return GL_TRIANGLE_STRIP;
    case 6: return GL_TRIANGLE_FAN;
    default: return GL_POINTS;
    }
}

GLint Address(uint32_t v)
{
    switch (v) {
    case 2: return GL_MIRRORED_REPEAT;
    case 3: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

GLuint Compile(GLenum kind, const char* source, std::string& log)
{
    std::string text = source;
    // Sources without a version line get the one this backend speaks.
    if (text.find("#version") == std::string::npos) text = "#version 330 core\n" + text;
    GLuint shader = glCreateShader(kind);
    const char* p = text.c_str();
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

constexpr GLuint kAttribSlots = 16;

// What is wrapped around a game's program: its main becomes brw_main, and a
// new main adds the pixel-centre shift (vertex) or the alpha test (fragment).
const char kVertexPrelude[] = "#version 330 core\n#define attribute in\n#define varying out\n#define texture2D texture\n";
const char kFragmentPrelude[] =
    "#version 330 core\n#define varying in\n#define texture2D texture\n#define gl_FragColor brw_FragColor\n"
    "out vec4 brw_FragColor;\n";
const char kFragmentDataPrelude[] =
    "#version 330 core\n#define varying in\n#define texture2D texture\n#define gl_FragData brw_FragData\n"
    "layout(location = 0) out vec4 brw_FragData[4];\n";
const char kVertexWrapper[] = R"(
uniform vec2 brw_halfPixel;
void main()
{
    brw_main();
    gl_Position.xy += brw_halfPixel * gl_Position.w;
}
)";
const char kFragmentWrapper[] = R"(
uniform int brw_alphaFunc;
uniform float brw_alphaRef;
bool brw_Passes(float a)
{
    if (brw_alphaFunc == 1) return false;
    if (brw_alphaFunc == 2) return a < brw_alphaRef;
    if (brw_alphaFunc == 3) return a == brw_alphaRef;
    if (brw_alphaFunc == 4) return a <= brw_alphaRef;
    if (brw_alphaFunc == 5) return a > brw_alphaRef;
    if (brw_alphaFunc == 6) return a != brw_alphaRef;
    if (brw_alphaFunc == 7) return a >= brw_alphaRef;
    return true;
}
void main()
{
    brw_main();
    if (!brw_Passes(@OUT@.a)) discard;
}
)";

// Renames the first "void main(" of a text; false when there is none.
bool RenameMain(std::string& text)
{
    static const std::regex kMain(R"(\bvoid\s+main\s*\()");
    std::smatch m;
    if (!std::regex_search(text, m, kMain)) return false;
    text.replace(size_t(m.position(0)), size_t(m.length(0)), "void brw_main(");
    return true;
}

// The source a game's stage is compiled from.
std::string WrapStage(const char* source, bool fragment)
{
    std::string text = source ? source : "";
    const bool versioned = text.find("#version") != std::string::npos;
    // Outputs 0-3 of a program writing gl_FragData go to render targets 0-3.
    const bool data = fragment && !versioned && text.find("gl_FragData") != std::string::npos;
    if (!versioned) text = (!fragment ? kVertexPrelude : data ? kFragmentDataPrelude : kFragmentPrelude) + text;
    if (!fragment) {
        if (RenameMain(text)) text += kVertexWrapper;
        return text;
    }
    std::string output = data ? "brw_FragData[0]" : "brw_FragColor";
    if (versioned) {
        static const std::regex kOut(R"(\bout\s+(?:(?:lowp|mediump|highp)\s+)?vec4\s+(\w+))");
        std::smatch m;
        if (!std::regex_search(text, m, kOut)) return text;  // nothing to test the alpha of
        output = m[1].str();
    }
    if (!RenameMain(text)) return text;
    std::string wrapper = kFragmentWrapper;
    wrapper.replace(wrapper.find("@OUT@"), 5, output);
    return text + wrapper;
}

bool IntFamily(GLenum type)
{
    switch (type) {
    case GL_INT: case GL_INT_VEC2: case GL_INT_VEC3: case GL_INT_VEC4:
    case GL_BOOL: case GL_BOOL_VEC2: case GL_BOOL_VEC3: case GL_BOOL_VEC4:
    case GL_SAMPLER_2D: case GL_SAMPLER_3D: case GL_SAMPLER_CUBE:
        return true;
    default:
        return false;
    }
}

enum DefaultUniform {
    U_world, U_view, U_projection, U_halfPixel, U_targetSize, U_texture, U_alphaFunc, U_alphaRef, U_fogColour,
    U_fogRange, U_ambient, U_lightKind, U_lightColour, U_lightPosRange, U_lightDirection, U_lightAttenuation,
    kDefaultUniformCount
};
const char* const kDefaultUniformNames[kDefaultUniformCount] = {
    "u_world", "u_view", "u_projection", "u_halfPixel", "u_targetSize", "u_texture", "u_alphaFunc", "u_alphaRef",
    "u_fogColour", "u_fogRange", "u_ambient", "u_lightKind", "u_lightColour", "u_lightPosRange", "u_lightDirection",
    "u_lightAttenuation"};

// The switches one build of the built-in program is made for.
struct DefaultKey {
    bool textured = false, flat = false, alphaTest = false, fog = false, lit = false, pretransformed = false;
    int combineRgb = 0, combineAlpha = 0;  // 0 the product, 1 the texture, 2 the vertex colour

    uint32_t Code() const
    {
        return uint32_t(textured) | uint32_t(flat) << 1 | uint32_t(alphaTest) << 2 | uint32_t(fog) << 3 |
               uint32_t(lit) << 4 | uint32_t(pretransformed) << 5 | uint32_t(combineRgb) << 6 |
               uint32_t(combineAlpha) << 8;
    }
    // The macros the stages are compiled with.
    std::string Defines() const
    {
        std::string d = "#version 330 core\n";
        auto define = [&d](const char* name, int v) { d += "#define " + std::string(name) + " " + std::to_string(v) + "\n"; };
        define("PRE", pretransformed);
        define("LIT", lit);
        define("TEXTURED", textured);
        define("FLAT", flat);
        define("ALPHA_TEST", alphaTest);
        define("FOG", fog);
        define("COMBINE_RGB", combineRgb);
        define("COMBINE_A", combineAlpha);
        return d;
    }
};

class CGlDevice final : public CHostGlDevice {
public:
    explicit CGlDevice(IHostVideo* video) : m_video(video) {}
    ~CGlDevice() override
    {
        if (!m_video->MakeCurrent()) return;
        for (auto& [id, t] : m_textures) {
            glDeleteTextures(1, &t.texture);
            if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
            if (t.depthStencil) glDeleteRenderbuffers(1, &t.depthStencil);
        }
        for (auto& [id, b] : m_buffers) glDeleteBuffers(1, &b);
        for (auto& [id, p] : m_programs) glDeleteProgram(p.program);
        for (auto& [code, v] : m_variants) glDeleteProgram(v.program);
        glDeleteBuffers(1, &m_streamBuffer);
        if (m_quadIndices) glDeleteBuffers(1, &m_quadIndices);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteSamplers(8, m_samplers);
        glDeleteFramebuffers(1, &m_copyFramebuffer);
    }

    bool Init()
    {
        if (!m_video->MakeCurrent() || Host_GlVersion() < 33) return false;
        const bool clipControl = Host_GlVersion() >= 45 || Host_GlHasExtension("GL_ARB_clip_control");
        if (!clipControl) {
            std::fprintf(stderr, "GL: no clip control; the GPU device needs it\n");
            return false;
        }
        // The plainest build and the sprite's (textured) must compile; others
        // are built when first drawn with.
        for (bool textured : {false, true}) {
            DefaultKey key;
            key.textured = textured;
            if (!DefaultVariant(key)) return false;
        }
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        glGenBuffers(1, &m_streamBuffer);
        glGenSamplers(8, m_samplers);
        for (int i = 0; i < 8; ++i) {
            // Point filtering and wrapping until the state says otherwise.
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glSamplerParameteri(m_samplers[i], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glBindSampler(GLuint(i), m_samplers[i]);
        }
        glGenFramebuffers(1, &m_copyFramebuffer);
        // Flat shading takes the first vertex's colour.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
        GLint drawBuffers = 1, attachments = 1;
        glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
        glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &attachments);
        m_maxTargets = std::clamp(std::min(drawBuffers, attachments), 1, kTargetSlots);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        for (auto& m : m_matrices) {
            std::fill(m, m + 16, 0.0f);
            m[0] = m[5] = m[10] = m[15] = 1.0f;
        }
        UseProgram(0);
        BindFrame();
        return true;
    }

    int MaxTextureSize() const override { return m_maxTexture; }
    int MaxRenderTargets() const override { return m_maxTargets; }

    void BeginFrame() override
    {
        m_video->MakeCurrent();
        // The video may have moved the frame (into the window's own back
        // buffer or out of it) since the last frame.
        if (m_target == 0) RebindTarget();
    }

    bool Present() override
    {
        FlushPendingClear();
        m_video->Present();
        return true;
    }

    void Clear(bool colour, bool depth, bool stencil, uint32_t argb, float z, uint32_t s) override
    {
        if (depth || stencil) SkipSettledClears(depth, stencil, z, s);
        // A colour clear of a whole render target waits until the target is
        // used: a second such clear before that makes the first pointless
        // (a software rasteriser writes every pixel of each clear).
        if (colour && !depth && !stencil && s_clears.deferred && CoversTarget()) {
            if (m_pendingClear == m_target) ++s_clears.dropped;
            else FlushPendingClear();
            m_pendingClear = m_target;
            m_pendingArgb = argb;
            std::memcpy(m_pendingRect, m_glViewport, sizeof m_pendingRect);
            return;
        }
        FlushPendingClear();
        ClearNow(colour, depth, stencil, argb, z, s, m_glViewport);
    }

    void ClearNow(bool colour, bool depth, bool stencil, uint32_t argb, float z, uint32_t s, const int rect[4])
    {
        GLbitfield mask = 0;
        if (colour) mask |= GL_COLOR_BUFFER_BIT;
        if (depth) mask |= GL_DEPTH_BUFFER_BIT;
        if (stencil) mask |= GL_STENCIL_BUFFER_BIT;
        if (!mask) return;
        // A clear covers the viewport, whatever the write masks and scissor.
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect[0], rect[1], rect[2], rect[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFFFFFFFFu);
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        glClearDepth(z);
        glClearStencil(GLint(s));
        glClear(mask);
        if (!scissor) glDisable(GL_SCISSOR_TEST);
        ApplyWriteMasks();
    }

    void SetViewport(int x, int y, int width, int height, float minZ, float maxZ) override
    {
        m_viewport[0] = x, m_viewport[1] = y, m_viewport[2] = width, m_viewport[3] = height;
        ApplyViewport();
        glDepthRange(minZ, maxZ);
    }

    void SetRenderState(uint32_t state, uint32_t v) override
    {
        // Fog, the alpha test and lighting reach the built-in program as uniforms.
        m_defaultStale = true;
        switch (state) {
        case 7:
            m_depthTest = v != 0;
            v ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            break;
        case 8: glPolygonMode(GL_FRONT_AND_BACK, v == 1 ? GL_POINT : v == 2 ? GL_LINE : GL_FILL); break;
        case 9: m_flatShade = v == 1; break;
        case 14: m_depthWrite = v != 0; ApplyWriteMasks(); break;
        case 15: m_alphaTest = v != 0; SendWrapperUniforms(); break;
        case 19: m_blend[0] = v; ApplyBlend(); break;
        case 20: m_blend[1] = v; ApplyBlend(); break;
        case 22:
            if (v == 1) {
                glDisable(GL_CULL_FACE);
            } else {
                // 2 culls what turns clockwise on screen, 3 the other way.
                glEnable(GL_CULL_FACE);
                glFrontFace(v == 2 ? GL_CW : GL_CCW);
                glCullFace(GL_FRONT);
            }
            break;
        case 23: glDepthFunc(Comparison(v)); break;
        case 24: m_alphaRef = float(v & 0xFF) / 255.0f; SendWrapperUniforms(); break;
        case 25: m_alphaFunc = int(v); SendWrapperUniforms(); break;
        case 27: v ? glEnable(GL_BLEND) : glDisable(GL_BLEND); break;
        case 28: m_fog = v != 0; break;
        case 34: m_fogColour = v; break;
        case 35: m_fogTableMode = v; break;
        case 36: m_fogRange[0] = FloatBits(v); break;
        case 37: m_fogRange[1] = FloatBits(v); break;
        case 52:
            m_stencilTest = v != 0;
            v ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
            break;
        case 53: m_stencilOps[0] = v; ApplyStencil(); break;
        case 54: m_stencilOps[1] = v; ApplyStencil(); break;
        case 55: m_stencilOps[2] = v; ApplyStencil(); break;
        case 56: m_stencilFunc = v; ApplyStencil(); break;
        case 57: m_stencilRef = v; ApplyStencil(); break;
        case 58: m_stencilMask = v; ApplyStencil(); break;
        case 59: m_stencilWriteMask = v; ApplyWriteMasks(); break;
        case 137: m_lighting = v != 0; break;
        case 139: m_ambient = v; break;
        case 140: m_fogVertexMode = v; break;
        case 168: m_colourWrite = v; ApplyWriteMasks(); break;
        case 174: v ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST); break;
        case 206: m_separateAlpha = v != 0; ApplyBlend(); break;
        case 207: m_blend[2] = v; ApplyBlend(); break;
        case 208: m_blend[3] = v; ApplyBlend(); break;
        default: break;  // states without a GL counterpart here are kept by the caller
        }
    }

    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t v) override
    {
        if (stage != 0 || state < 1 || state > 6) return;
        m_stage0[state - 1] = v;
    }

    // What one channel of stage 0 takes: 0 the product, 1 the texture, 2 the
    // vertex colour. Operations other than selecting and multiplying count
    // as the product.
    static int CombineMode(uint32_t op, uint32_t arg1, uint32_t arg2)
    {
        enum { SelectArg1 = 2, SelectArg2 = 3, ArgTexture = 2 };
        if (op != SelectArg1 && op != SelectArg2) return 0;
        return (op == SelectArg1 ? arg1 : arg2) == ArgTexture ? 1 : 2;
    }

    void SetSamplerState(uint32_t stage, uint32_t state, uint32_t v) override
    {
        if (stage >= 8) return;
        const GLuint s = m_samplers[stage];
        switch (state) {
        case 1: glSamplerParameteri(s, GL_TEXTURE_WRAP_S, Address(v)); break;
        case 2: glSamplerParameteri(s, GL_TEXTURE_WRAP_T, Address(v)); break;
        case 5: glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, v >= 2 ? GL_LINEAR : GL_NEAREST); break;
        case 6: glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, v >= 2 ? GL_LINEAR : GL_NEAREST); break;
        default: break;
        }
    }

    void SetTransform(int kind, const float matrix[16]) override
    {
        if (kind < 0 || kind > 2) return;
        std::memcpy(m_matrices[kind], matrix, sizeof m_matrices[kind]);
        m_defaultStale = true;
    }

    uint32_t CreateTexture(int width, int height, bool renderTarget) override
    {
        return CreateTextureOfFormat(width, height, renderTarget, 6);
    }

    uint32_t CreateTextureOfFormat(int width, int height, bool renderTarget, int format) override
    {
        if (width <= 0 || height <= 0 || width > m_maxTexture || height > m_maxTexture) return 0;
        struct Layout {
            GLint internal;
            GLenum format, type, attachment;
        };
        Layout l{GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_COLOR_ATTACHMENT0};
        switch (format) {
        case 7: l = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_ATTACHMENT}; break;
        case 8: l = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, GL_DEPTH_STENCIL_ATTACHMENT}; break;
        case 9: l = {GL_R16F, GL_RED, GL_HALF_FLOAT, GL_COLOR_ATTACHMENT0}; break;
        case 10: l = {GL_R32F, GL_RED, GL_FLOAT, GL_COLOR_ATTACHMENT0}; break;
        case 11: l = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, GL_COLOR_ATTACHMENT0}; break;
        default: format = 6; break;
        }
        Texture t;
        t.width = width, t.height = height, t.format = format;
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, l.internal, width, height, 0, l.format, l.type, nullptr);
        if (renderTarget) {
            glGenFramebuffers(1, &t.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, l.attachment, GL_TEXTURE_2D, t.texture, 0);
            if (l.attachment == GL_COLOR_ATTACHMENT0) {
                // Its depth-stencil buffer is made when a draw first tests
                // depth or stencil (AttachDepthStencil); until then it reads
                // as a new buffer: the far plane, stencil 0.
                t.depthKnown = t.stencilKnown = true;
                t.depthValue = 1.0f, t.stencilValue = 0;
            } else {
                glDrawBuffer(GL_NONE);
                glReadBuffer(GL_NONE);
            }
            RebindTarget();
        }
        RebindTexture(0);
        const uint32_t id = m_nextId++;
        m_textures[id] = t;
        return id;
    }

    bool UploadTexture16(uint32_t texture, int x, int y, int width, int height, const uint16_t* pixels) override
    {
        Texture* t = Find(texture);
        if (!t || !pixels || t->format != 11 || !Inside(t->width, t->height, x, y, width, height)) return false;
        if (texture == m_pendingClear) FlushPendingClear();
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glBindTexture(GL_TEXTURE_2D, t->texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        RebindTexture(0);
        return glGetError() == GL_NO_ERROR;
    }

    bool UploadTexture(uint32_t texture, int x, int y, int width, int height, const uint32_t* pixels) override
    {
        Texture* t = Find(texture);
        if (!t || !pixels || !Inside(t->width, t->height, x, y, width, height)) return false;
        // Depth textures take no colour pixels.
        if (t->format == 7 || t->format == 8) return false;
        if (texture == m_pendingClear) FlushPendingClear();
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, t->texture);
        // Texture rows run top first, as texture coordinate v does.
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        RebindTexture(0);
        return true;
    }

    bool ReadTexture(uint32_t texture, int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        if (texture == 0) {
            int w = 0, h = 0;
            m_video->GetSize(w, h);
            return Host_GlReadFrame(m_video->ReadFramebuffer(), w, h, x, y, width, height, out);
        }
        Texture* t = Find(texture);
        if (!t || !Inside(t->width, t->height, x, y, width, height)) return false;
        if (texture == m_pendingClear) FlushPendingClear();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_copyFramebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        out.resize(size_t(width) * size_t(height));
        glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return glGetError() == GL_NO_ERROR;
    }

    bool StretchCopy(uint32_t source, const int from[4], uint32_t target, const int to[4]) override
    {
        // Rectangles are left, top, right, bottom counted from the top; the
        // frame's rows run bottom first, textures' top first.
        FlushPendingClear();
        GLuint readFb = 0, drawFb = 0;
        int fromRect[4], toRect[4];
        if (!Resolve(source, from, readFb, fromRect, true) || !Resolve(target, to, drawFb, toRect, false)) return false;
        GLuint temporary = 0;
        if (source != 0 && !Find(source)->framebuffer) {
            glGenFramebuffers(1, &temporary);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, temporary);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Find(source)->texture, 0);
            readFb = temporary;
        }
        // A copy lands in the one texture named, not in the extra targets.
        const bool extras = target != 0 && target == m_target;
        if (extras) DetachExtraTargets();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFb);
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        // A copy of the same size, flipped or not, lands each pixel centre
        // on a texel centre, where filtering weighs that texel alone: the
        // nearest texel gives the same bytes for less work (a software
        // rasteriser samples four texels and blends them for every pixel).
        const bool sameSize = std::abs(fromRect[2] - fromRect[0]) == std::abs(toRect[2] - toRect[0]) &&
                              std::abs(fromRect[3] - fromRect[1]) == std::abs(toRect[3] - toRect[1]);
        const bool nearest = sameSize && s_nearest.on;
        if (nearest) ++s_nearest.made;
        glBlitFramebuffer(fromRect[0], fromRect[1], fromRect[2], fromRect[3], toRect[0], toRect[1], toRect[2],
                          toRect[3], GL_COLOR_BUFFER_BIT, nearest ? GL_NEAREST : GL_LINEAR);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        if (temporary) glDeleteFramebuffers(1, &temporary);
        if (extras) AttachExtraTargets();
        RebindTarget();
        return glGetError() == GL_NO_ERROR;
    }

    void BindTexture(int stage, uint32_t texture) override
    {
        if (stage < 0 || stage >= 8) return;
        m_bound[stage] = texture;
        RebindTexture(stage);
    }

    bool SetRenderTarget(int slot, uint32_t texture) override
    {
        if (slot < 0 || slot >= m_maxTargets) return false;
        if (slot > 0 || texture != m_target) FlushPendingClear();
        if (slot > 0) return SetExtraTarget(slot, texture);
        if (texture == 0) {
            BindFrame();
            return true;
        }
        Texture* t = Find(texture);
        if (!t || !t->framebuffer) return false;
        DetachExtraTargets();
        m_target = texture;
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        AttachExtraTargets();
        // Render targets keep the top row first, as textures read them.
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        m_targetWidth = t->width, m_targetHeight = t->height, m_upperLeft = true;
        m_viewport[0] = m_viewport[1] = 0, m_viewport[2] = t->width, m_viewport[3] = t->height;
        ApplyViewport();
        return true;
    }

    void ReleaseTexture(uint32_t texture) override
    {
        Texture* t = Find(texture);
        if (!t) return;
        if (m_pendingClear == texture) m_pendingClear = 0;
        if (m_target == texture) BindFrame();
        for (int slot = 1; slot < kTargetSlots; ++slot)
            if (m_extra[slot] == texture) SetExtraTarget(slot, 0);
        glDeleteTextures(1, &t->texture);
        if (t->framebuffer) glDeleteFramebuffers(1, &t->framebuffer);
        if (t->depthStencil) glDeleteRenderbuffers(1, &t->depthStencil);
        m_textures.erase(texture);
        for (uint32_t& b : m_bound)
            if (b == texture) b = 0;
    }

    uint32_t CreateBuffer(size_t bytes, bool dynamic) override
    {
        GLuint b = 0;
        glGenBuffers(1, &b);
        glBindBuffer(GL_ARRAY_BUFFER, b);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        if (glGetError() != GL_NO_ERROR) {
            glDeleteBuffers(1, &b);
            return 0;
        }
        const uint32_t id = m_nextId++;
        m_buffers[id] = b;
        m_sizes[id] = bytes;
        return id;
    }

    void* MapBuffer(uint32_t buffer, size_t offset, size_t bytes, bool invalidate, bool unsynchronised) override
    {
        auto it = m_buffers.find(buffer);
        if (it == m_buffers.end() || offset > m_sizes[buffer] || bytes > m_sizes[buffer] - offset) return nullptr;
        // An empty range maps nothing; a pointer that takes no writes will do.
        if (bytes == 0) return &m_emptyMap;
        glBindBuffer(GL_ARRAY_BUFFER, it->second);
        GLbitfield access = GL_MAP_WRITE_BIT;
        if (invalidate) access |= offset == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT;
        if (unsynchronised) access |= GL_MAP_UNSYNCHRONIZED_BIT;
        void* p = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), access);
        if (p) m_mapped[buffer] = true;
        return p;
    }

    void UnmapBuffer(uint32_t buffer) override
    {
        auto it = m_buffers.find(buffer);
        if (it == m_buffers.end() || !m_mapped[buffer]) return;
        glBindBuffer(GL_ARRAY_BUFFER, it->second);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        m_mapped[buffer] = false;
    }

    void ReleaseBuffer(uint32_t buffer) override
    {
        auto it = m_buffers.find(buffer);
        if (it == m_buffers.end()) return;
        UnmapBuffer(buffer);
        glDeleteBuffers(1, &it->second);
        m_buffers.erase(it);
        m_sizes.erase(buffer);
        m_mapped.erase(buffer);
        if (m_stream == buffer) m_stream = 0;
    }

    void SetStream(uint32_t buffer, size_t offset, uint32_t stride) override
    {
        m_stream = buffer, m_streamOffset = offset, m_streamStride = stride;
    }

    void SetLayout(const HostGlAttrib* attribs, int count, bool pretransformed) override
    {
        m_layout.assign(attribs, attribs + std::max(count, 0));
        if (m_pretransformed != pretransformed) {
            m_pretransformed = pretransformed;
        }
    }

    void Draw(int type, uint32_t startVertex, uint32_t vertices) override
    {
        auto it = m_buffers.find(m_stream);
        if (it == m_buffers.end() || vertices == 0) return;
        ShiftLinesAndPoints(type);
        Point(it->second, m_streamOffset, m_streamStride);
        AttachDepthStencil();
        NoteDepthStencilWrites();
        FlushPendingClear();
        glDrawArrays(Primitive(type), GLint(startVertex), GLsizei(vertices));
    }

    void DrawQuads(uint32_t startVertex, uint32_t quads) override
    {
        auto it = m_buffers.find(m_stream);
        if (it == m_buffers.end() || quads == 0 || !BindQuadIndices(quads)) return;
        ShiftLinesAndPoints(4);
        Point(it->second, m_streamOffset, m_streamStride);
        AttachDepthStencil();
        NoteDepthStencilWrites();
        FlushPendingClear();
        glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(size_t(quads) * 6), GL_UNSIGNED_INT, nullptr,
                                 GLint(startVertex));
    }

    void DrawFromMemory(int type, uint32_t vertices, const void* data, uint32_t stride) override
    {
        if (!data || vertices == 0) return;
        // GL core has no client arrays: the vertices go into a fresh
        // (orphaned) buffer each time.
        glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer);
        const GLsizeiptr size = GLsizeiptr(size_t(vertices) * stride);
        glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, size, data);
        ShiftLinesAndPoints(type);
        Point(m_streamBuffer, 0, stride);
        AttachDepthStencil();
        NoteDepthStencilWrites();
        FlushPendingClear();
        glDrawArrays(Primitive(type), 0, GLsizei(vertices));
    }

    uint32_t CompileProgram(const char* vertex, const char* fragment, std::vector<char>& errors) override
    {
        std::string log;
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
        GLuint program = 0;
        if (vs && fs) {
            program = glCreateProgram();
            glAttachShader(program, vs);
            glAttachShader(program, fs);
            glLinkProgram(program);
            GLint ok = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &ok);
            if (!ok) {
                char buffer[2048] = {};
                glGetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
                log += buffer;
                glDeleteProgram(program);
                program = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        errors.assign(log.begin(), log.end());
        errors.push_back('\0');
        if (!program) return 0;
        const uint32_t id = m_nextId++;
        m_programs[id] = Program{program, UniformTable(program)};
        return id;
    }

    std::vector<HostGlUniform> ProgramUniforms(uint32_t program) override
    {
        std::vector<HostGlUniform> out;
        auto it = m_programs.find(program);
        if (it == m_programs.end()) return out;
        for (const auto& [location, u] : it->second.uniforms) out.push_back(u.info);
        return out;
    }

    void UseProgram(uint32_t program) override
    {
        auto it = m_programs.find(program);
        m_program = it == m_programs.end() ? 0 : program;
        if (m_program) {
            glUseProgram(it->second.program);
            SendWrapperUniforms();
        } else {
            // The built-in program is bound at the next draw, in the build
            // the state then asks for.
            m_variant = nullptr;
        }
    }

    void SetUniformFloats(int location, const float* values, int count) override
    {
        const Uniform* u = CurrentUniform(location);
        if (!u || !values || count <= 0) return;
        const int per = u->info.rows * u->info.columns;
        const GLsizei n = GLsizei(std::min(count / std::max(per, 1), u->info.elements));
        if (n <= 0) return;
        switch (u->type) {
        case GL_FLOAT: glUniform1fv(location, n, values); break;
        case GL_FLOAT_VEC2: glUniform2fv(location, n, values); break;
        case GL_FLOAT_VEC3: glUniform3fv(location, n, values); break;
        case GL_FLOAT_VEC4: glUniform4fv(location, n, values); break;
        case GL_FLOAT_MAT2: glUniformMatrix2fv(location, n, GL_FALSE, values); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(location, n, GL_FALSE, values); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(location, n, GL_FALSE, values); break;
        default: break;
        }
    }

    void SetUniformInts(int location, const int* values, int count) override
    {
        const Uniform* u = CurrentUniform(location);
        if (!u || !values || count <= 0) return;
        const int per = u->info.rows * u->info.columns;
        const GLsizei n = GLsizei(std::min(count / std::max(per, 1), u->info.elements));
        if (n <= 0) return;
        switch (per) {
        case 1: glUniform1iv(location, n, values); break;
        case 2: glUniform2iv(location, n, values); break;
        case 3: glUniform3iv(location, n, values); break;
        case 4: glUniform4iv(location, n, values); break;
        default: break;
        }
    }

    uint32_t BuildProgram(const char* vertex, const char* fragment, const std::vector<NamedAttrib>& attributes,
                          int* failedStage, std::string& log) override
    {
        log.clear();
        *failedStage = 0;
        const std::string vs = WrapStage(vertex, false), fs = WrapStage(fragment, true);
        GLuint v = CompileText(GL_VERTEX_SHADER, vs, log);
        if (!v) return 0;
        GLuint f = CompileText(GL_FRAGMENT_SHADER, fs, log);
        if (!f) {
            glDeleteShader(v);
            *failedStage = 1;
            return 0;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        for (const NamedAttrib& a : attributes)
            if (a.location >= 0 && a.location < int(kAttribSlots))
                glBindAttribLocation(program, GLuint(a.location), a.name.c_str());
        glLinkProgram(program);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log = ProgramLog(program);
            glDeleteProgram(program);
            *failedStage = 1;
            return 0;
        }
        Program p{program, UniformTable(program)};
        p.game = true;
        p.halfPixel = glGetUniformLocation(program, "brw_halfPixel");
        p.alphaFunc = glGetUniformLocation(program, "brw_alphaFunc");
        p.alphaRef = glGetUniformLocation(program, "brw_alphaRef");
        // Each sampler reads the texture unit of its place among the samplers.
        glUseProgram(program);
        int unit = 0;
        for (auto it = p.uniforms.begin(); it != p.uniforms.end();) {
            if (std::strncmp(it->second.info.name, "brw_", 4) == 0) {
                it = p.uniforms.erase(it);
                continue;
            }
            if (it->second.info.sampler) glUniform1i(it->first, unit++);
            ++it;
        }
        RestoreProgram();
        const uint32_t id = m_nextId++;
        m_programs[id] = std::move(p);
        return id;
    }

    void SetUniformRegistersF(int location, const float* registers, int count) override
    {
        SetRegisters(location, registers, count);
    }

    void SetUniformRegistersI(int location, const int* registers, int count) override
    {
        SetRegisters(location, registers, count);
    }

    void ReleaseProgram(uint32_t program) override
    {
        auto it = m_programs.find(program);
        if (it == m_programs.end()) return;
        if (m_program == program) UseProgram(0);
        glDeleteProgram(it->second.program);
        m_programs.erase(it);
    }

private:
    struct Texture {
        GLuint texture = 0, framebuffer = 0, depthStencil = 0;
        int width = 0, height = 0;
        int format = 6;
        // What a render target's own depth-stencil buffer is known to hold
        // all over: the value of the last clear that covered it whole, while
        // no draw since could have written it.
        bool depthKnown = false, stencilKnown = false;
        float depthValue = 1.0f;
        uint32_t stencilValue = 0;
    };

    // Whether the viewport covers the whole of the render target drawn
    // into, with no extra targets that a clear would reach as well.
    bool CoversTarget()
    {
        const Texture* t = m_target ? Find(m_target) : nullptr;
        if (!t) return false;
        for (int slot = 1; slot < kTargetSlots; ++slot)
            if (m_extra[slot]) return false;
        const int* v = m_glViewport;
        return v[0] <= 0 && v[1] <= 0 && int64_t(v[0]) + v[2] >= t->width && int64_t(v[1]) + v[3] >= t->height;
    }

    // The waiting clear, made now: always of the target bound, as every
    // change of target makes it first.
    void FlushPendingClear()
    {
        if (!m_pendingClear) return;
        m_pendingClear = 0;
        ClearNow(true, false, false, m_pendingArgb, 1.0f, 0, m_pendingRect);
    }

    // A clear of a render target's depth or stencil that would write the
    // value the whole buffer already holds is dropped (a software
    // rasteriser fills every pixel of it); a clear that covers the whole
    // target settles the buffer at its value, one that covers part of it
    // unsettles it. The frame's own buffers are always cleared: the video
    // may swap or move them between frames.
    void SkipSettledClears(bool& depth, bool& stencil, float z, uint32_t s)
    {
        Texture* t = m_target ? Find(m_target) : nullptr;
        if (!t || !ColourFormat(t->format)) return;
        const int* v = m_glViewport;
        const bool whole = v[0] <= 0 && v[1] <= 0 && int64_t(v[0]) + v[2] >= t->width &&
                           int64_t(v[1]) + v[3] >= t->height;
        // A clear of part of a buffer not made yet makes it first; a whole
        // clear only settles what it will be made with.
        if (!t->depthStencil && !whole) MakeDepthStencil(*t);
        // The buffer keeps depth as 0..1 and 8 bits of stencil.
        const float depthValue = std::clamp(z, 0.0f, 1.0f);
        const uint32_t stencilValue = s & 0xFFu;
        if (depth) {
            if (t->depthKnown && t->depthValue == depthValue) {
                depth = false;
            } else {
                t->depthKnown = whole;
                t->depthValue = depthValue;
            }
        }
        if (stencil) {
            if (t->stencilKnown && t->stencilValue == stencilValue) {
                stencil = false;
            } else {
                t->stencilKnown = whole;
                t->stencilValue = stencilValue;
            }
        }
        if (!t->depthStencil) depth = stencil = false;
    }

    // A render target gets its depth-stencil buffer when a draw first tests
    // depth or stencil, filled with what the clears so far left in it (the
    // far plane and stencil 0 for one never cleared). Flat drawing into a
    // target without one takes the rasteriser's faster path.
    void AttachDepthStencil()
    {
        if (!m_target || !(m_depthTest || m_stencilTest)) return;
        Texture* t = Find(m_target);
        if (t && ColourFormat(t->format)) MakeDepthStencil(*t);
    }

    // Makes and attaches the buffer of the bound render target t, filled
    // with its known depth and stencil values.
    void MakeDepthStencil(Texture& t)
    {
        if (t.depthStencil) return;
        glGenRenderbuffers(1, &t.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearBufferfi(GL_DEPTH_STENCIL, 0, t.depthValue, GLint(t.stencilValue));
        if (scissor) glEnable(GL_SCISSOR_TEST);
        ApplyWriteMasks();
    }

    // A draw into a render target with the depth or stencil test on may
    // write that buffer: its value is no longer known.
    void NoteDepthStencilWrites()
    {
        if (!m_target || !((m_depthTest && m_depthWrite) || (m_stencilTest && (m_stencilWriteMask & 0xFFu))))
            return;
        Texture* t = Find(m_target);
        if (!t) return;
        if (m_depthTest && m_depthWrite) t->depthKnown = false;
        if (m_stencilTest && (m_stencilWriteMask & 0xFFu)) t->stencilKnown = false;
    }
    struct Uniform {
        HostGlUniform info;
        GLenum type;
    };
    struct Variant {
        GLuint program = 0;
        GLint locations[kDefaultUniformCount] = {};
    };
    struct Program {
        GLuint program = 0;
        std::map<int, Uniform> uniforms;
        bool game = false;
        GLint halfPixel = -1, alphaFunc = -1, alphaRef = -1;  // of the wrapper
    };

    static GLuint CompileText(GLenum kind, const std::string& text, std::string& log)
    {
        GLuint shader = glCreateShader(kind);
        const char* p = text.c_str();
        glShaderSource(shader, 1, &p, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok) return shader;
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string text2(size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, GLsizei(text2.size()), nullptr, text2.data());
        log = text2.c_str();
        glDeleteShader(shader);
        return 0;
    }

    static std::string ProgramLog(GLuint program)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string text(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
        return text.c_str();
    }

    void RestoreProgram()
    {
        auto it = m_programs.find(m_program);
        if (it != m_programs.end()) {
            glUseProgram(it->second.program);
        } else if (m_variant) {
            glUseProgram(m_variant->program);
        }
    }

    // The wrapper's uniforms of the current game program.
    void SendWrapperUniforms()
    {
        auto it = m_programs.find(m_program);
        if (it == m_programs.end() || !it->second.game) return;
        const Program& p = it->second;
        if (p.halfPixel >= 0) {
            float shift[2];
            HalfPixel(shift);
            glUniform2f(p.halfPixel, shift[0], shift[1]);
        }
        if (p.alphaFunc >= 0) glUniform1i(p.alphaFunc, m_alphaTest ? m_alphaFunc : 0);
        if (p.alphaRef >= 0) glUniform1f(p.alphaRef, m_alphaRef);
    }

    template <typename T>
    void SetRegisters(int location, const T* registers, int count)
    {
        const Uniform* u = CurrentUniform(location);
        if (!u || !registers || count <= 0) return;
        const int rows = std::max(u->info.rows, 1), columns = std::clamp(u->info.columns, 1, 4);
        const int elements = std::min(count / rows, u->info.elements);
        if (elements <= 0) return;
        const size_t n = size_t(elements) * size_t(rows) * size_t(columns);
        if (IntFamily(u->type)) {
            std::vector<int> out;
            out.reserve(n);
            for (int r = 0; r < elements * rows; ++r)
                for (int c = 0; c < columns; ++c) out.push_back(int(registers[size_t(r) * 4 + size_t(c)]));
            SetUniformInts(location, out.data(), int(out.size()));
        } else {
            std::vector<float> out;
            out.reserve(n);
            for (int r = 0; r < elements * rows; ++r)
                for (int c = 0; c < columns; ++c) out.push_back(float(registers[size_t(r) * 4 + size_t(c)]));
            SetUniformFloats(location, out.data(), int(out.size()));
        }
    }

    static bool Inside(int w, int h, int x, int y, int rw, int rh)
    {
        return x >= 0 && y >= 0 && rw > 0 && rh > 0 && int64_t(x) + rw <= w && int64_t(y) + rh <= h;
    }

    static std::map<int, Uniform> UniformTable(GLuint program)
    {
        std::map<int, Uniform> table;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            Uniform u{};
            GLint size = 0;
            GLsizei length = 0;
            glGetActiveUniform(program, GLuint(i), sizeof u.info.name - 1, &length, &size, &u.type, u.info.name);
            // Arrays are named "name[0]"; the name callers look up is "name".
            if (char* bracket = std::strchr(u.info.name, '[')) *bracket = '\0';
            u.info.location = glGetUniformLocation(program, u.info.name);
            if (u.info.location < 0) continue;
            u.info.elements = size;
            u.info.sampler = u.type == GL_SAMPLER_2D || u.type == GL_SAMPLER_CUBE || u.type == GL_SAMPLER_3D;
            switch (u.type) {
            case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_BOOL_VEC2: u.info.rows = 1, u.info.columns = 2; break;
            case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_BOOL_VEC3: u.info.rows = 1, u.info.columns = 3; break;
            case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_BOOL_VEC4: u.info.rows = 1, u.info.columns = 4; break;
            case GL_FLOAT_MAT2: u.info.rows = 2, u.info.columns = 2; break;
            case GL_FLOAT_MAT3: u.info.rows = 3, u.info.columns = 3; break;
            case GL_FLOAT_MAT4: u.info.rows = 4, u.info.columns = 4; break;
            default: u.info.rows = 1, u.info.columns = 1; break;
            }
            table[u.info.location] = u;
        }
        return table;
    }

    const Uniform* CurrentUniform(int location) const
    {
        // The built-in program's uniforms are the device's own.
        if (!m_program) return nullptr;
        const Program& p = m_programs.at(m_program);
        auto it = p.uniforms.find(location);
        return it == p.uniforms.end() ? nullptr : &it->second;
    }

    Texture* Find(uint32_t texture)
    {
        auto it = m_textures.find(texture);
        return it == m_textures.end() ? nullptr : &it->second;
    }

    // A rectangle of a texture or the frame as a framebuffer and GL corners.
    // A multisampled frame is read from its resolved copy; written, it is
    // itself (where a copy cannot land: the copy then fails).
    bool Resolve(uint32_t texture, const int r[4], GLuint& framebuffer, int out[4], bool reading)
    {
        int w = 0, h = 0;
        if (texture == 0) {
            m_video->GetSize(w, h);
            framebuffer = reading ? m_video->ReadFramebuffer() : m_video->DefaultFramebuffer();
        } else {
            Texture* t = Find(texture);
            if (!t) return false;
            w = t->width, h = t->height;
            framebuffer = t->framebuffer;
        }
        if (!Inside(w, h, r[0], r[1], r[2] - r[0], r[3] - r[1])) return false;
        out[0] = r[0], out[2] = r[2];
        if (texture == 0) {
            out[1] = h - r[1], out[3] = h - r[3];
        } else {
            out[1] = r[1], out[3] = r[3];
        }
        return true;
    }

    void BindFrame()
    {
        FlushPendingClear();
        DetachExtraTargets();
        m_target = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, m_video->DefaultFramebuffer());
        // The frame keeps GL's rows (bottom first) so that the window shows
        // it upright and the video's own read-back stays right.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        m_video->GetSize(m_targetWidth, m_targetHeight);
        m_upperLeft = false;
        m_viewport[0] = m_viewport[1] = 0, m_viewport[2] = m_targetWidth, m_viewport[3] = m_targetHeight;
        ApplyViewport();
    }

    void RebindTarget()
    {
        const Texture* t = m_target ? Find(m_target) : nullptr;
        glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : m_video->DefaultFramebuffer());
    }

    // Targets 1-3 are colour attachments 1-3 of target 0's framebuffer, so a
    // program's outputs 1-3 reach them. The frame has no attachments of
    // ours: with the frame as target 0 they are kept and wait for a surface.
    bool SetExtraTarget(int slot, uint32_t texture)
    {
        if (texture != 0) {
            // A texture drawn into twice at once would read back undefined.
            const Texture* t = Find(texture);
            if (!t || !t->framebuffer || !ColourFormat(t->format) || texture == m_target) return false;
            for (int other = 1; other < kTargetSlots; ++other)
                if (other != slot && m_extra[other] == texture) return false;
        }
        DetachExtraTargets();
        m_extra[slot] = texture;
        AttachExtraTargets();
        return true;
    }

    static bool ColourFormat(int format) { return format != 7 && format != 8; }

    // Writes the extra targets into the bound framebuffer of target 0.
    void AttachExtraTargets()
    {
        const Texture* target = m_target ? Find(m_target) : nullptr;
        if (!target) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        GLenum buffers[kTargetSlots] = {GL_COLOR_ATTACHMENT0, GL_NONE, GL_NONE, GL_NONE};
        int count = 1;
        for (int slot = 1; slot < kTargetSlots; ++slot) {
            const Texture* t = m_extra[slot] ? Find(m_extra[slot]) : nullptr;
            if (!t) continue;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + slot), GL_TEXTURE_2D, t->texture, 0);
            buffers[slot] = GLenum(GL_COLOR_ATTACHMENT0 + slot);
            count = slot + 1;
        }
        if (count > 1) glDrawBuffers(count, buffers);
    }

    // Takes the extra targets off target 0's framebuffer again.
    void DetachExtraTargets()
    {
        const Texture* target = m_target ? Find(m_target) : nullptr;
        if (!target) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        bool any = false;
        for (int slot = 1; slot < kTargetSlots; ++slot) {
            if (!m_extra[slot]) continue;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + slot), GL_TEXTURE_2D, 0, 0);
            any = true;
        }
        if (any) glDrawBuffer(GL_COLOR_ATTACHMENT0);
    }

    void RebindTexture(int stage)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + stage));
        Texture* t = Find(m_bound[stage]);
        glBindTexture(GL_TEXTURE_2D, t ? t->texture : 0);
        glActiveTexture(GL_TEXTURE0);
    }

    void ApplyViewport()
    {
        const int x = m_viewport[0], w = m_viewport[2], h = m_viewport[3];
        const int y = m_upperLeft ? m_viewport[1] : m_targetHeight - m_viewport[1] - h;
        m_glViewport[0] = x, m_glViewport[1] = y, m_glViewport[2] = w, m_glViewport[3] = h;
        glViewport(x, y, w, h);
        if (m_program == 0)
            m_defaultStale = true;
        else
            SendWrapperUniforms();
    }

    void ApplyWriteMasks()
    {
        // Bit 0 is red, 1 green, 2 blue, 3 alpha.
        glColorMask((m_colourWrite & 1) != 0, (m_colourWrite & 2) != 0, (m_colourWrite & 4) != 0,
                    (m_colourWrite & 8) != 0);
        glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
        glStencilMask(m_stencilWriteMask);
    }

    void ApplyStencil()
    {
        glStencilOp(StencilOp(m_stencilOps[0]), StencilOp(m_stencilOps[1]), StencilOp(m_stencilOps[2]));
        glStencilFunc(Comparison(m_stencilFunc), GLint(m_stencilRef), m_stencilMask);
    }

    // Fog is linear: that is the only mode the runner asks for.
    bool FogOn() const { return m_fog && (m_fogTableMode == 3 || (m_fogTableMode == 0 && m_fogVertexMode == 3)); }

    void SendFixedFunction()
    {
        glUniform1i(Loc(U_alphaFunc), m_alphaFunc);
        glUniform1f(Loc(U_alphaRef), m_alphaRef);
        glUniform4f(Loc(U_fogColour), float((m_fogColour >> 16) & 0xFF) / 255.0f,
                    float((m_fogColour >> 8) & 0xFF) / 255.0f, float(m_fogColour & 0xFF) / 255.0f,
                    float(m_fogColour >> 24) / 255.0f);
        glUniform2f(Loc(U_fogRange), m_fogRange[0], m_fogRange[1]);
        glUniform3f(Loc(U_ambient), float((m_ambient >> 16) & 0xFF) / 255.0f, float((m_ambient >> 8) & 0xFF) / 255.0f,
                    float(m_ambient & 0xFF) / 255.0f);
        int kinds[8];
        float colours[24], posRange[32], directions[24], attenuation[16];
        for (int i = 0; i < 8; ++i) {
            const Light& l = m_lights[i];
            kinds[i] = l.type == 1 ? 1 : 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t byte = (l.colour >> (16 - 8 * c)) & 0xFF;
                colours[i * 3 + c] = l.enabled ? float(byte) / 255.0f : 0.0f;
                posRange[i * 4 + c] = l.position[c];
                directions[i * 3 + c] = l.direction[c];
            }
            posRange[i * 4 + 3] = l.range;
            attenuation[i * 2] = l.attenuation[0];
            attenuation[i * 2 + 1] = l.attenuation[1];
        }
        glUniform1iv(Loc(U_lightKind), 8, kinds);
        glUniform3fv(Loc(U_lightColour), 8, colours);
        glUniform4fv(Loc(U_lightPosRange), 8, posRange);
        glUniform3fv(Loc(U_lightDirection), 8, directions);
        glUniform2fv(Loc(U_lightAttenuation), 8, attenuation);
    }

    void SetLight(int index, int type, uint32_t colour, const float position[3], const float direction[3],
                  float range, float attenuation0, float attenuation1) override
    {
        if (index < 0 || index >= 8) return;
        Light& l = m_lights[index];
        m_defaultStale = true;
        l.type = type, l.colour = colour, l.range = range;
        for (int c = 0; c < 3; ++c) l.position[c] = position[c], l.direction[c] = direction[c];
        l.attenuation[0] = attenuation0, l.attenuation[1] = attenuation1;
    }

    void EnableLight(int index, bool enable) override
    {
        if (index >= 0 && index < 8) m_lights[index].enabled = enable;
        m_defaultStale = true;
    }

    void ApplyBlend()
    {
        if (m_separateAlpha)
            glBlendFuncSeparate(BlendFactor(m_blend[0]), BlendFactor(m_blend[1]), BlendFactor(m_blend[2]),
                                BlendFactor(m_blend[3]));
        else
            glBlendFunc(BlendFactor(m_blend[0]), BlendFactor(m_blend[1]));
    }

    void SendDefaultUniforms()
    {
        glUniformMatrix4fv(Loc(U_world), 1, GL_FALSE, m_matrices[0]);
        glUniformMatrix4fv(Loc(U_view), 1, GL_FALSE, m_matrices[1]);
        glUniformMatrix4fv(Loc(U_projection), 1, GL_FALSE, m_matrices[2]);
        const float w = float(std::max(m_viewport[2], 1)), h = float(std::max(m_viewport[3], 1));
        float shift[2];
        HalfPixel(shift);
        glUniform2f(Loc(U_halfPixel), shift[0], shift[1]);
        glUniform2f(Loc(U_targetSize), w, h);
        glUniform1i(Loc(U_texture), 0);
        SendFixedFunction();
    }

    // The clip-space shift every vertex takes. Whole coordinates are pixel
    // centres for the callers; GL's centres lie half a pixel right and down
    // of them. Lines and points stay 3/8 of a pixel short of that: the
    // callers place their ends on the corner four pixels share, a tie GL
    // breaks towards other pixels than the ones games are drawn for (the
    // pixel up and left of the corner). Just past that pixel's centre they
    // are inside it, and no end sits on a centre, where lines tie again.
    void HalfPixel(float out[2]) const
    {
        const float w = float(std::max(m_viewport[2], 1)), h = float(std::max(m_viewport[3], 1));
        const float share = m_lineShift ? 0.25f : 1.0f;
        out[0] = share / w;
        out[1] = -share / h;
    }

    // Pre-transformed vertices are pixel positions already: they keep the
    // shift of fills whatever they draw.
    void ShiftLinesAndPoints(int type)
    {
        const GLenum mode = Primitive(type);
        const bool lines = (mode == GL_POINTS || mode == GL_LINES || mode == GL_LINE_STRIP) && !m_pretransformed;
        if (lines == m_lineShift) return;
        m_lineShift = lines;
        if (m_program == 0) {
            m_defaultStale = true;
        } else {
            SendWrapperUniforms();
        }
    }

    void Point(GLuint buffer, size_t offset, uint32_t stride)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        for (GLuint i = 0; i < kAttribSlots; ++i) glDisableVertexAttribArray(i);
        glVertexAttrib4f(1, 1, 1, 1, 1);
        glVertexAttrib4f(2, 0, 0, 0, 0);
        glVertexAttrib4f(3, 0, 0, 0, 1);
        for (const HostGlAttrib& a : m_layout) {
            if (a.location < 0 || a.location >= int(kAttribSlots)) continue;
            const auto* at = reinterpret_cast<const void*>(offset + a.offset);
            glEnableVertexAttribArray(GLuint(a.location));
            if (a.colour)
                glVertexAttribPointer(GLuint(a.location), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), at);
            else if (a.ubyte)
                glVertexAttribPointer(GLuint(a.location), 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride), at);
            else
                glVertexAttribPointer(GLuint(a.location), a.components, GL_FLOAT, GL_FALSE, GLsizei(stride), at);
        }
        if (m_program == 0) BindDefault();
    }

    // The build of the built-in program for the state as it is now.
    DefaultKey CurrentKey() const
    {
        DefaultKey key;
        key.textured = m_bound[0] && m_textures.count(m_bound[0]) != 0;
        key.flat = m_flatShade;
        key.alphaTest = m_alphaTest;
        key.fog = FogOn();
        key.pretransformed = m_pretransformed;
        key.lit = m_lighting && !m_pretransformed;
        key.combineRgb = CombineMode(m_stage0[0], m_stage0[1], m_stage0[2]);
        key.combineAlpha = CombineMode(m_stage0[3], m_stage0[4], m_stage0[5]);
        return key;
    }

    // The build for `key`, compiled on first use. Null when it does not
    // compile (reported once).
    const Variant* DefaultVariant(const DefaultKey& key)
    {
        const uint32_t code = key.Code();
        auto it = m_variants.find(code);
        if (it != m_variants.end()) return it->second.program ? &it->second : nullptr;
        Variant& v = m_variants[code];
        const std::string defines = key.Defines();
        std::string log;
        GLuint vs = Compile(GL_VERTEX_SHADER, (defines + kVertexSource).c_str(), log);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, (defines + kFragmentSource).c_str(), log) : 0;
        if (vs && fs) {
            v.program = glCreateProgram();
            glAttachShader(v.program, vs);
            glAttachShader(v.program, fs);
            glLinkProgram(v.program);
            GLint ok = 0;
            glGetProgramiv(v.program, GL_LINK_STATUS, &ok);
            if (!ok) {
                log += ProgramLog(v.program);
                glDeleteProgram(v.program);
                v.program = 0;
            }
        }
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (!v.program) {
            std::fprintf(stderr, "GL: the built-in program does not compile (state %u): %s\n", code, log.c_str());
            return nullptr;
        }
        for (int i = 0; i < kDefaultUniformCount; ++i)
            v.locations[i] = glGetUniformLocation(v.program, kDefaultUniformNames[i]);
        return &v;
    }

    // Makes the built-in program's build for the current state the bound
    // program, with the state's uniforms. A build that does not compile
    // leaves the last one bound.
    void BindDefault()
    {
        const Variant* v = DefaultVariant(CurrentKey());
        if (v && v != m_variant) {
            m_variant = v;
            glUseProgram(v->program);
            m_defaultStale = true;
        }
        if (!m_variant || !m_defaultStale) return;
        SendDefaultUniforms();
        m_defaultStale = false;
    }

    // Binds the index list of the quad draws, made longer (doubling) when
    // it holds fewer than the quads asked for. False for a count too large
    // to index.
    bool BindQuadIndices(uint32_t quads)
    {
        constexpr uint32_t kMaxQuads = 1u << 26;
        if (quads > kMaxQuads) return false;
        if (!m_quadIndices) glGenBuffers(1, &m_quadIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
        if (quads <= m_quadIndexCount) return true;
        uint32_t n = std::max<uint32_t>(m_quadIndexCount, 4096);
        while (n < quads) n *= 2;
        std::vector<uint32_t> indices(size_t(n) * 6);
        for (uint32_t q = 0; q < n; ++q) {
            const uint32_t b = q * 4;
            uint32_t* out = &indices[size_t(q) * 6];
            out[0] = b, out[1] = b + 1, out[2] = b + 2, out[3] = b + 2, out[4] = b + 3, out[5] = b;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        m_quadIndexCount = n;
        return true;
    }

    GLint Loc(DefaultUniform u) const { return m_variant ? m_variant->locations[u] : -1; }

    IHostVideo* m_video;
    GLint m_maxTexture = 0;
    static constexpr int kTargetSlots = 4;
    int m_maxTargets = 1;
    uint32_t m_extra[kTargetSlots] = {};  // targets 1-3; [0] unused
    GLuint m_vao = 0, m_streamBuffer = 0, m_samplers[8] = {}, m_copyFramebuffer = 0;
    GLuint m_quadIndices = 0;
    uint32_t m_quadIndexCount = 0;
    std::map<uint32_t, Variant> m_variants;  // by DefaultKey::Code
    const Variant* m_variant = nullptr;      // the bound build, while the built-in program is in use
    bool m_defaultStale = true;              // its uniforms are to be sent again before the next draw
    std::map<uint32_t, Program> m_programs;
    std::map<uint32_t, Texture> m_textures;
    std::map<uint32_t, GLuint> m_buffers;
    std::map<uint32_t, size_t> m_sizes;
    std::map<uint32_t, bool> m_mapped;
    uint32_t m_nextId = 1;
    uint32_t m_program = 0;
    uint32_t m_target = 0;
    // A colour clear of the whole of target m_target not made yet (0: none),
    // its colour and its scissor rectangle.
    uint32_t m_pendingClear = 0, m_pendingArgb = 0;
    int m_pendingRect[4] = {};
    uint32_t m_bound[8] = {};
    int m_targetWidth = 0, m_targetHeight = 0;
    bool m_upperLeft = false;
    int m_viewport[4] = {0, 0, 0, 0};
    int m_glViewport[4] = {0, 0, 0, 0};
    float m_matrices[3][16];
    uint32_t m_stream = 0;
    size_t m_streamOffset = 0;
    uint32_t m_streamStride = 0;
    std::vector<HostGlAttrib> m_layout;
    bool m_pretransformed = false;
    bool m_lineShift = false;  // the last draw was of lines or points
    bool m_depthWrite = true, m_alphaTest = false, m_separateAlpha = false;
    bool m_depthTest = false, m_stencilTest = false;
    uint32_t m_colourWrite = 15;
    uint32_t m_blend[4] = {2, 1, 2, 1};
    int m_alphaFunc = 8;
    float m_alphaRef = 0.0f;
    bool m_flatShade = false, m_fog = false;
    // Stage 0: colour op, arg 1, arg 2, alpha op, arg 1, arg 2 (texture times
    // vertex colour for both).
    uint32_t m_stage0[6] = {4, 2, 0, 4, 2, 0};
    struct Light {
        int type = 3;
        uint32_t colour = 0;
        float position[3] = {}, direction[3] = {}, range = 0.0f, attenuation[2] = {};
        bool enabled = false;
    };
    Light m_lights[8];
    bool m_lighting = false;
    uint32_t m_ambient = 0;
    uint32_t m_fogColour = 0, m_fogTableMode = 0, m_fogVertexMode = 0;
    float m_fogRange[2] = {0.0f, 1.0f};
    uint32_t m_stencilOps[3] = {1, 1, 1}, m_stencilFunc = 8, m_stencilRef = 0;
    uint32_t m_stencilMask = 0xFFFFFFFFu, m_stencilWriteMask = 0xFFFFFFFFu;
    uint64_t m_emptyMap = 0;
};

} // namespace

void Host_GlDeferWholeClears(bool on)
{
    s_clears.deferred = on;
}

uint64_t Host_GlDroppedClears()
{
    return s_clears.dropped;
}

void Host_GlNearestSameSizeCopies(bool on)
{
    s_nearest.on = on;
}

uint64_t Host_GlNearestCopies()
{
    return s_nearest.made;
}

std::unique_ptr<CHostGlDevice> Host_CreateGlDevice(IHostVideo* video)
{
    if (!video || !video->IsOpen()) return nullptr;
    auto device = std::make_unique<CGlDevice>(video);
    if (!device->Init()) return nullptr;
    return device;
}
