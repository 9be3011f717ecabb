// A GPU device that is made only when something first needs it. Loading a
// GL driver costs far more than a short run that never draws, so until then
// state changes (render and sampler states, transforms, view port, lights,
// bindings of "none", frame begin and end) are kept in order and replayed on
// the real device the moment it is made. Anything else (a clear, a present,
// a texture, a buffer, a shader, a draw, a read-back, the capabilities)
// makes it first.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Graphics_API/GpuDevice.h"

class CLazyGpuDevice final : public IGpuDevice {
public:
    using Factory = std::function<std::unique_ptr<IGpuDevice>()>;
    // The factory makes the real device; onStart runs once right after it
    // exists (the real device already answers calls made from it). A
    // factory that fails leaves a device that draws nothing and answers
    // every read with failure; onFailure is told once.
    CLazyGpuDevice(Factory factory, std::function<void(IGpuDevice&)> onStart = nullptr,
                   std::function<void()> onFailure = nullptr);

    // Makes the real device now (once); false when it could not be made.
    bool Start() const;
    bool Started() const { return m_started; }
    // The real device, or null before the start or after a failed one.
    IGpuDevice* Real() const { return m_real.get(); }
    // State changes waiting for the start.
    size_t PendingCount() const { return m_pending.size(); }
    // More than this many waiting state changes make the device: a run that
    // keeps changing state without drawing costs no unbounded memory.
    static constexpr size_t kMaxPending = 4096;

    GpuCaps Caps() const override;
    // The real device's answer (making it); a device that cannot be made
    // keeps the default.
    bool DropsPixels() const override;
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
    bool UploadTexture(GpuTexture texture, int x, int y, int width, int height, const uint32_t* pixels) override;
    bool ReadTexture(GpuTexture texture, int x, int y, int width, int height, std::vector<uint32_t>& out) override;
    bool StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target, const GpuRect& to) override;
    void BindTexture(int stage, GpuTexture texture) override;
    bool SetRenderTarget(int slot, GpuTexture texture) override;
    void ReleaseTexture(GpuTexture texture) override;
    GpuTexture CreateTextureOfFormat(int width, int height, bool renderTarget, int format) override;
    bool UploadTexture16(GpuTexture texture, int x, int y, int width, int height, const uint16_t* pixels) override;
    bool ResolveTarget(GpuTexture texture) override;
    GpuBuffer CreateVertexBuffer(size_t bytes, bool dynamic) override;
    void* MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags) override;
    void UnmapVertexBuffer(GpuBuffer buffer) override;
    void ReleaseVertexBuffer(GpuBuffer buffer) override;
    void SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride) override;
    void SetFvf(uint32_t fvf) override;
    GpuDeclaration CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements, uint32_t stride) override;
    void SetVertexDeclaration(GpuDeclaration declaration) override;
    void DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives) override;
    void DrawIndexedQuads(uint32_t startVertex, uint32_t quads) override;
    void DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices, uint32_t stride) override;
    GpuShader CompileShaderPair(const std::string& vertex, const std::string& fragment, std::string& errors) override;
    std::vector<GpuShaderConstant> ShaderConstants(GpuShader shader) override;
    void BindShader(GpuShader shader) override;
    void SetShaderFloats(int location, const float* values, int count) override;
    void SetShaderInts(int location, const int* values, int count) override;
    void ReleaseShader(GpuShader shader) override;
    GpuShaderBuild BuildShader(const GpuShaderSource& source) override;
    void SetShaderRegistersF(int location, const float* registers, int count) override;
    void SetShaderRegistersI(int location, const int* registers, int count) override;

private:
    using Change = std::function<void(IGpuDevice&)>;
    // Applies a state change now, or keeps it for the start.
    void Apply(Change change);
    // The real device, made on the way; null when it cannot be made.
    IGpuDevice* Need() const;

    Factory m_factory;
    std::function<void(IGpuDevice&)> m_onStart;
    std::function<void()> m_onFailure;
    mutable std::unique_ptr<IGpuDevice> m_real;
    mutable std::vector<Change> m_pending;
    mutable bool m_started = false;
};
