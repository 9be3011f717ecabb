// The GL 3.3 core side of the GPU device: every GL call the graphics core
// needs, on the context of a host video device. Arguments are plain values;
// the graphics layer's device adapter translates its own types.
//
// Conventions kept for the layers above: colours and pixels 0xAARRGGBB,
// matrices 16 floats in row order for row vectors (sent as they are), depth
// 0..1, y down from the top-left corner of every target, and pixel centres
// on whole coordinates (positions are moved half a pixel to GL's centres).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IHostVideo;

struct HostGlAttrib {
    // 0 position, 1 colour, 2 normal, 3-10 texture coordinates 0-7, 11 second
    // colour, 12 blend weight, 13 blend indices, 14 tangent, 15 binormal
    int location;
    int components;    // 1-4
    bool colour;       // 4 bytes 0xAARRGGBB read as normalised BGRA
    bool ubyte;        // 4 unsigned bytes, not normalised
    uint32_t offset;
};

struct HostGlUniform {
    char name[128];
    bool sampler;
    int location;
    int rows, columns, elements;
};

class CHostGlDevice {
public:
    virtual ~CHostGlDevice() = default;
    virtual int MaxTextureSize() const = 0;
    virtual int MaxRenderTargets() const = 0;
    virtual void BeginFrame() = 0;
    virtual bool Present() = 0;
    virtual void Clear(bool colour, bool depth, bool stencil, uint32_t argb, float z, uint32_t s) = 0;
    virtual void SetViewport(int x, int y, int width, int height, float minZ, float maxZ) = 0;
    virtual void SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual void SetTransform(int kind, const float matrix[16]) = 0;
    // Stage 0's colour and alpha operations of the built-in program (states
    // 1-6: colour op, arg 1, arg 2, alpha op, arg 1, arg 2; ops 2 first
    // argument, 3 second, 4 product; args 0 vertex colour, 1 current, 2
    // texture). Other stages and states are ignored.
    virtual void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    // The built-in program's lights (type 1 point, 3 directional; colour
    // 0xAARRGGBB). Render state 137 switches lighting, 139 is the ambient
    // colour 0x00RRGGBB.
    virtual void SetLight(int index, int type, uint32_t colour, const float position[3], const float direction[3],
                          float range, float attenuation0, float attenuation1) = 0;
    virtual void EnableLight(int index, bool enable) = 0;

    virtual uint32_t CreateTexture(int width, int height, bool renderTarget) = 0;
    virtual bool UploadTexture(uint32_t texture, int x, int y, int width, int height, const uint32_t* pixels) = 0;
    virtual bool ReadTexture(uint32_t texture, int x, int y, int width, int height, std::vector<uint32_t>& out) = 0;
    virtual bool StretchCopy(uint32_t source, const int from[4], uint32_t target, const int to[4]) = 0;
    virtual void BindTexture(int stage, uint32_t texture) = 0;
    virtual bool SetRenderTarget(int slot, uint32_t texture) = 0;
    virtual void ReleaseTexture(uint32_t texture) = 0;
    // A texture of a format code: 6 ARGB 8-bit, 7 depth 32, 8 depth 24 with
    // stencil 8, 9 and 10 one float channel of 16 and 32 bits, 11 ARGB 4-bit;
    // other codes make a 6. Render targets draw through a framebuffer object
    // with a depth-stencil buffer of their own.
    virtual uint32_t CreateTextureOfFormat(int width, int height, bool renderTarget, int format) = 0;
    // Rows of 16-bit A4R4G4B4 pixels into a format-11 texture.
    virtual bool UploadTexture16(uint32_t texture, int x, int y, int width, int height, const uint16_t* pixels) = 0;

    virtual uint32_t CreateBuffer(size_t bytes, bool dynamic) = 0;
    virtual void* MapBuffer(uint32_t buffer, size_t offset, size_t bytes, bool invalidate, bool unsynchronised) = 0;
    virtual void UnmapBuffer(uint32_t buffer) = 0;
    virtual void ReleaseBuffer(uint32_t buffer) = 0;
    virtual void SetStream(uint32_t buffer, size_t offset, uint32_t stride) = 0;
    // The attributes of the vertices drawn next; pretransformed: positions
    // are x, y in target pixels with z and 1/w.
    virtual void SetLayout(const HostGlAttrib* attribs, int count, bool pretransformed) = 0;
    virtual void Draw(int type, uint32_t startVertex, uint32_t vertices) = 0;
    // Quads of four vertices from the stream, as two triangles each
    // (corners 0 1 2 and 2 3 0) through an index list kept for all of them.
    virtual void DrawQuads(uint32_t startVertex, uint32_t quads) = 0;
    virtual void DrawFromMemory(int type, uint32_t vertices, const void* data, uint32_t stride) = 0;

    virtual uint32_t CompileProgram(const char* vertex, const char* fragment, std::vector<char>& errors) = 0;
    virtual std::vector<HostGlUniform> ProgramUniforms(uint32_t program) = 0;
    virtual void UseProgram(uint32_t program) = 0;
    virtual void SetUniformFloats(int location, const float* values, int count) = 0;
    virtual void SetUniformInts(int location, const int* values, int count) = 0;
    virtual void ReleaseProgram(uint32_t program) = 0;

    // A game's program: sources without a "#version" line get a prelude
    // that maps the older forms; each named input is bound to its location
    // before linking; the pixel-centre shift and the alpha test are wrapped
    // around the program's own main. failedStage: 0 vertex, 1 fragment or link.
    struct NamedAttrib {
        std::string name;
        int location;
    };
    virtual uint32_t BuildProgram(const char* vertex, const char* fragment, const std::vector<NamedAttrib>& attributes,
                                  int* failedStage, std::string& log) = 0;
    // Values as registers of four components (rows of each element, element
    // after element), sent with the call of the uniform's declared type.
    virtual void SetUniformRegistersF(int location, const float* registers, int count) = 0;
    virtual void SetUniformRegistersI(int location, const int* registers, int count) = 0;
};

// A colour clear of a whole render target waits for the target's first use
// (a draw, copy, read or upload, another target, the present); a second
// clear of the whole target before then takes its place. On unless switched
// off (the same pixels either way).
void Host_GlDeferWholeClears(bool on);
// Clears of whole targets left out since the start, having been cleared
// over before anything used them.
uint64_t Host_GlDroppedClears();
// A copy between rectangles of the same size samples the nearest texel, not
// four filtered ones. On unless switched off (the same pixels either way).
void Host_GlNearestSameSizeCopies(bool on);
// Copies made so since the start.
uint64_t Host_GlNearestCopies();

// The device on a video device's context; null when its context cannot be
// made current or lacks what the device needs.
std::unique_ptr<CHostGlDevice> Host_CreateGlDevice(IHostVideo* video);
