// A GPU device without a GPU: it keeps every call with its arguments, a copy
// of the bytes of every draw, and the pixels of every texture in memory, so
// uploads, read-backs and copies work as on hardware. Its caps are settable.
#pragma once
#include "Graphics_API/GpuDevice.h"

#include <map>
#include <memory>

struct GpuCall {
    std::string op;              // the operation's name, e.g. "DrawPrimitive"
    std::vector<double> args;    // its numeric arguments in order
    std::vector<uint8_t> bytes;  // draws: the vertices drawn
};

class CRecordingGpuDevice final : public IGpuDevice {
public:
    CRecordingGpuDevice();

    // Off: nothing is kept in the call list (the default device).
    void SetRecording(bool on) { m_recording = on; }
    // Off: textures keep their sizes but no pixels, so uploads, clears and
    // copies cost nothing and read-backs give transparent black. For runs
    // that never look at what was drawn. Set before the first texture.
    void SetKeepPixels(bool on) { m_keepPixels = on; }
    bool DropsPixels() const override { return !m_keepPixels; }
    void SetCaps(const GpuCaps& caps) { m_caps = caps; }
    // The frame's size (texture 0).
    void SetFrameSize(int width, int height);
    // While set, every vertex-buffer map is refused.
    void RefuseMaps(bool refuse) { m_refuseMaps = refuse; }

    const std::vector<GpuCall>& Calls() const { return m_calls; }
    // The draw calls (DrawPrimitive and DrawPrimitiveUp) in order.
    std::vector<GpuCall> Draws() const;
    std::vector<GpuCall> CallsNamed(const std::string& op) const;
    void ClearCalls() { m_calls.clear(); }
    // Size in bytes of a live buffer (0 for none).
    size_t BufferSize(GpuBuffer buffer) const;
    size_t LiveBufferCount() const { return m_buffers.size(); }
    size_t LiveTextureCount() const { return m_textures.size(); }
    // Textures bound per stage.
    GpuTexture BoundTexture(int stage) const;
    // Sets the constants a compiled shader reports.
    void SetShaderConstantList(GpuShader shader, std::vector<GpuShaderConstant> constants);

    GpuCaps Caps() const override { return m_caps; }
    bool BeginFrame() override;
    void EndFrame() override;
    bool Present() override;
    void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override;
    void SetViewport(const GpuViewport& viewport) override;
    void SetRenderState(uint32_t state, uint32_t value) override;
    void SetSamplerState(uint32_t stage, uint32_t state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    void SetTransform(GpuTransformKind kind, const float matrix[16]) override;
    void SetLight(int index, const GpuLight& light) override;
    void EnableLight(int index, bool enable) override;
    void SetMaterial(const GpuMaterial& material) override;
    GpuTexture CreateTexture(int width, int height, bool renderTarget) override;
    bool UploadTexture(GpuTexture texture, int x, int y, int width, int height,
                       const uint32_t* pixels) override;
    bool ReadTexture(GpuTexture texture, int x, int y, int width, int height,
                     std::vector<uint32_t>& out) override;
    bool StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target,
                     const GpuRect& to) override;
    void BindTexture(int stage, GpuTexture texture) override;
    bool SetRenderTarget(int slot, GpuTexture texture) override;
    void ReleaseTexture(GpuTexture texture) override;
    GpuTexture CreateTextureOfFormat(int width, int height, bool renderTarget, int format) override;
    bool UploadTexture16(GpuTexture texture, int x, int y, int width, int height,
                         const uint16_t* pixels) override;
    bool ResolveTarget(GpuTexture texture) override;
    // The format code a texture was made with (6 for CreateTexture).
    int TextureFormat(GpuTexture texture) const;
    GpuBuffer CreateVertexBuffer(size_t bytes, bool dynamic) override;
    void* MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags) override;
    void UnmapVertexBuffer(GpuBuffer buffer) override;
    void ReleaseVertexBuffer(GpuBuffer buffer) override;
    void SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride) override;
    void SetFvf(uint32_t fvf) override;
    GpuDeclaration CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements,
                                           uint32_t stride) override;
    void SetVertexDeclaration(GpuDeclaration declaration) override;
    void DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives) override;
    // Recorded as the triangle list it draws: a "DrawPrimitive" of type 4
    // with two triangles a quad and the six vertices of each in their order.
    void DrawIndexedQuads(uint32_t startVertex, uint32_t quads) override;
    void DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices,
                         uint32_t stride) override;
    GpuShader CompileShaderPair(const std::string& vertex, const std::string& fragment,
                                std::string& errors) override;
    std::vector<GpuShaderConstant> ShaderConstants(GpuShader shader) override;
    void BindShader(GpuShader shader) override;
    void SetShaderFloats(int location, const float* values, int count) override;
    void SetShaderInts(int location, const int* values, int count) override;
    void ReleaseShader(GpuShader shader) override;
    // Records "BuildShader" (attribute count, then one argument per
    // attribute: its length). A text holding "#error" fails its stage with
    // the rest of that line as the log; the constants are the uniform
    // declarations of both texts ("uniform TYPE NAME;" or "NAME[N];"), in
    // order, each name once, locations counting from 0.
    GpuShaderBuild BuildShader(const GpuShaderSource& source) override;
    // Recorded as "SetShaderRegistersF"/"...I": location, count, then the
    // count x 4 components.
    void SetShaderRegistersF(int location, const float* registers, int count) override;
    void SetShaderRegistersI(int location, const int* registers, int count) override;
    // The attribute names of the last build.
    const std::vector<std::string>& LastAttributes() const { return m_lastAttributes; }

private:
    struct Texture {
        int width = 0, height = 0;
        bool renderTarget = false;
        std::vector<uint32_t> pixels;
        int format = 6;
    };
    struct Buffer {
        std::vector<uint8_t> bytes;
        bool dynamic = false;
        bool mapped = false;
    };
    void Record(const char* op, std::initializer_list<double> args, std::vector<uint8_t> bytes = {});
    Texture* FindTexture(GpuTexture texture);

    GpuCaps m_caps;
    bool m_recording = true;
    bool m_keepPixels = true;
    bool m_refuseMaps = false;
    std::vector<GpuCall> m_calls;
    std::map<GpuTexture, Texture> m_textures;
    std::map<GpuBuffer, Buffer> m_buffers;
    std::map<GpuShader, std::vector<GpuShaderConstant>> m_shaders;
    std::map<GpuDeclaration, uint32_t> m_declarations;  // stride of each
    uint32_t m_nextId = 1;
    GpuBuffer m_stream = 0;
    size_t m_streamOffset = 0;
    uint32_t m_streamStride = 0;
    GpuTexture m_bound[8] = {};
    GpuTexture m_target = 0;
    std::vector<std::string> m_lastAttributes;
};
