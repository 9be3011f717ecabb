// The GPU device: every operation the graphics core asks of the graphics
// hardware. The host's GL backend implements it; the recording device stands
// in for it in tests and headless runs. Colours are 0xAARRGGBB, matrices are
// 16 floats in row order for row vectors, depth runs 0..1 and y runs down
// from the top-left corner of every target.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Handles of device objects; 0 is none. Texture 0 stands for the frame (the
// back buffer) wherever a texture is read, copied or made the render target.
using GpuTexture = uint32_t;
using GpuBuffer = uint32_t;
using GpuDeclaration = uint32_t;
using GpuShader = uint32_t;

struct GpuCaps {
    int maxTextureWidth = 8192;
    int maxTextureHeight = 8192;
    bool fog = true;
    uint32_t vertexShaderVersion = 0x300;  // major << 8 | minor
    uint32_t pixelShaderVersion = 0x300;
    int renderTargets = 4;                 // simultaneous render targets
};

enum GpuClearFlags : uint32_t { GpuClear_Target = 1, GpuClear_Depth = 2, GpuClear_Stencil = 4 };

// How a vertex-buffer range is mapped: discard gives fresh storage (the old
// contents may still be in use by the GPU), no-overwrite promises not to
// touch anything a queued draw reads.
enum GpuMapFlags : uint32_t { GpuMap_None = 0, GpuMap_NoOverwrite = 0x1000, GpuMap_Discard = 0x2000 };

enum GpuTransformKind : int { GpuTransform_World = 0, GpuTransform_View = 1, GpuTransform_Projection = 2 };

struct GpuViewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

struct GpuRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct GpuLight {
    int type = 0;            // 1 point, 3 directional
    uint32_t colour = 0;     // 0xAARRGGBB
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float range = 0.0f;
    // A point light's strength is 1 / (attenuation0 + attenuation1 x distance).
    float attenuation0 = 0.0f, attenuation1 = 0.0f;
};

struct GpuMaterial {
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t ambient = 0xFFFFFFFFu;
};

// Fixed-layout vertex format codes (bits that may be combined).
enum GpuFvf : uint32_t {
    GpuFvf_Xyz = 0x2, GpuFvf_XyzRhw = 0x4, GpuFvf_Normal = 0x10, GpuFvf_Diffuse = 0x40, GpuFvf_Tex1 = 0x100
};

enum class GpuElementType : uint8_t { Float1, Float2, Float3, Float4, Colour, UByte4 };
enum class GpuElementUsage : uint8_t {
    Position, Colour, Normal, TexCoord, BlendWeight, BlendIndices, Depth, PointSize, Tangent, Binormal, Fog, Sample,
    TessFactor, PositionT
};

struct GpuVertexElement {
    uint16_t offset = 0;
    GpuElementType type = GpuElementType::Float3;
    GpuElementUsage usage = GpuElementUsage::Position;
    uint8_t usageIndex = 0;
};

// A uniform or sampler of a compiled shader pair, as found by the device.
struct GpuShaderConstant {
    std::string name;
    bool sampler = false;
    int location = -1;    // what SetShader* and BindTexture take
    int rows = 1, columns = 1, elements = 1;
};

// A shader pair to build: its two texts and the names of its vertex inputs,
// which the device binds to the attribute slots of its vertex layouts.
struct GpuShaderSource {
    std::string vertex;
    std::string fragment;
    std::vector<std::string> attributes;
};

// The outcome of a build: the shader (0 when it failed), the stage that
// failed (0 vertex, 1 fragment or link, -1 none) and the driver's text.
struct GpuShaderBuild {
    GpuShader shader = 0;
    int failedStage = -1;
    std::string log;
};

class IGpuDevice {
public:
    virtual ~IGpuDevice() = default;

    virtual GpuCaps Caps() const = 0;

    // Frame.
    virtual bool BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // True when the frame was shown.
    virtual bool Present() = 0;
    virtual void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) = 0;
    virtual void SetViewport(const GpuViewport& viewport) = 0;

    // State: values as the graphics core's numbering gives them.
    virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual void SetTransform(GpuTransformKind kind, const float matrix[16]) = 0;
    virtual void SetLight(int index, const GpuLight& light) = 0;
    virtual void EnableLight(int index, bool enable) = 0;
    virtual void SetMaterial(const GpuMaterial& material) = 0;

    // Textures and render targets. Pixels are 0xAARRGGBB, rows top first.
    // True for a device that keeps no pixels (a run that never looks at
    // what it drew): images need not be decoded for it.
    virtual bool DropsPixels() const { return false; }
    virtual GpuTexture CreateTexture(int width, int height, bool renderTarget) = 0;
    virtual bool UploadTexture(GpuTexture texture, int x, int y, int width, int height,
                               const uint32_t* pixels) = 0;
    virtual bool ReadTexture(GpuTexture texture, int x, int y, int width, int height,
                             std::vector<uint32_t>& out) = 0;
    // Copies a rectangle onto another, stretched with a linear filter.
    virtual bool StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target,
                             const GpuRect& to) = 0;
    virtual void BindTexture(int stage, GpuTexture texture) = 0;
    virtual bool SetRenderTarget(int slot, GpuTexture texture) = 0;
    virtual void ReleaseTexture(GpuTexture texture) = 0;
    // A texture of a platform texture format code: 6 ARGB 8-bit, 7 and 8
    // depth, 9 and 10 one float channel (16 and 32 bits), 11 ARGB 4-bit. A
    // device without the format makes a 32-bit texture.
    virtual GpuTexture CreateTextureOfFormat(int width, int height, bool renderTarget, int format)
    {
        (void)format;
        return CreateTexture(width, height, renderTarget);
    }
    // Rows of 16-bit A4R4G4B4 pixels into a format-11 texture.
    virtual bool UploadTexture16(GpuTexture texture, int x, int y, int width, int height,
                                 const uint16_t* pixels)
    {
        (void)texture, (void)x, (void)y, (void)width, (void)height, (void)pixels;
        return false;
    }
    // Brings a render target's texture up to date with what was drawn into
    // it (a copy only where drawing does not go straight to the texture).
    virtual bool ResolveTarget(GpuTexture texture)
    {
        (void)texture;
        return true;
    }

    // Vertex buffers, formats and draws. A map gives a pointer to exactly
    // the offset asked, or null when the device refuses it.
    virtual GpuBuffer CreateVertexBuffer(size_t bytes, bool dynamic) = 0;
    virtual void* MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags) = 0;
    virtual void UnmapVertexBuffer(GpuBuffer buffer) = 0;
    virtual void ReleaseVertexBuffer(GpuBuffer buffer) = 0;
    virtual void SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride) = 0;
    // A fixed layout, or 0 to use the current declaration.
    virtual void SetFvf(uint32_t fvf) = 0;
    virtual GpuDeclaration CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements,
                                                   uint32_t stride) = 0;
    virtual void SetVertexDeclaration(GpuDeclaration declaration) = 0;
    virtual void DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives) = 0;
    virtual void DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices,
                                 uint32_t stride) = 0;
    // Quads from the stream: four vertices each (top-left, top-right,
    // bottom-right, bottom-left from startVertex on), drawn as the two
    // triangles TL TR BR and BR BL TL through one shared index list.
    virtual void DrawIndexedQuads(uint32_t startVertex, uint32_t quads) = 0;

    // Shader pairs. A failed compile gives 0 and the driver's text.
    virtual GpuShader CompileShaderPair(const std::string& vertex, const std::string& fragment,
                                        std::string& errors) = 0;
    virtual std::vector<GpuShaderConstant> ShaderConstants(GpuShader shader) = 0;
    // 0 binds the built-in program that does the fixed-function work.
    virtual void BindShader(GpuShader shader) = 0;
    virtual void SetShaderFloats(int location, const float* values, int count) = 0;
    virtual void SetShaderInts(int location, const int* values, int count) = 0;
    virtual void ReleaseShader(GpuShader shader) = 0;

    // Builds a pair with its vertex inputs bound. Samplers take texture
    // units in the order ShaderConstants lists them: the first sampler unit
    // 0, the next 1, and so on.
    virtual GpuShaderBuild BuildShader(const GpuShaderSource& source)
    {
        GpuShaderBuild build;
        build.shader = CompileShaderPair(source.vertex, source.fragment, build.log);
        if (build.shader == 0) build.failedStage = build.log.find("fragment") != std::string::npos ? 1 : 0;
        return build;
    }
    // Uniform values as registers of four components, as many registers as
    // count (rows of each element, element after element); the device sends
    // the components that the uniform's declared type holds.
    virtual void SetShaderRegistersF(int location, const float* registers, int count)
    {
        SetShaderFloats(location, registers, count * 4);
    }
    virtual void SetShaderRegistersI(int location, const int* registers, int count)
    {
        SetShaderInts(location, registers, count * 4);
    }
};

// Vertices that a number of primitives of a type takes (types 1-6: point
// list, line list, line strip, triangle list, strip, fan; others points).
uint32_t GpuPrimitive_VertexCount(int type, uint32_t primitives);
// Primitives that n vertices of a type make; 0 when too few.
uint32_t GpuPrimitive_Count(int type, uint32_t vertices);
// Bytes of one vertex of a fixed layout.
uint32_t GpuFvf_Stride(uint32_t fvf);

// The device the graphics core draws with. Never null: until a device is
// installed it is a recording device that records nothing.
IGpuDevice* GpuDevice_Get();
// Installs a device (null: back to the default); the caller keeps ownership.
// Handles belong to the device that made them: free the batch's buffers and
// the textures (VertexBatch_FreeAll, TextureList_FreeAll) before a switch.
void GpuDevice_Set(IGpuDevice* device);
// True while a device other than the default is installed.
bool GpuDevice_IsInstalled();
