/*
 * Stands in for a real device that is made on first need. State changes go through Apply, which
 * queues them until the start, while calls that need a result or touch pixels go through Need,
 * which starts the device. Start replays the queue in order, so the real device sees the same
 * sequence the callers issued. After a failed start, changes are dropped and other calls answer
 * with zero, false, null or empty results.
 */
#include "Graphics_API/LazyGpuDevice.h"

#include <array>
#include <utility>

// Only stores the callables; the factory does not run until Start.
CLazyGpuDevice::CLazyGpuDevice(Factory factory, std::function<void(IGpuDevice&)> onStart,
                               std::function<void()> onFailure)
    : m_factory(std::move(factory)), m_onStart(std::move(onStart)), m_onFailure(std::move(onFailure))
{
}

// Const, with the device, queue and flag mutable, because const queries such as Caps may have to
// make the device. Later calls return the outcome of the first, so a failed factory is not tried
// again.
bool CLazyGpuDevice::Start() const
{
    if (m_started) return m_real != nullptr;
    // Set first: whatever the factory or the start hook ask of this device
    // goes straight to the real one (or nowhere) instead of starting again.
    m_started = true;
    m_real = m_factory ? m_factory() : nullptr;
    std::vector<Change> pending;
    // Emptying the member first leaves no waiting changes behind, and on failure the queued ones
    // are freed with the local vector.
    pending.swap(m_pending);
    if (!m_real) {
        if (m_onFailure) m_onFailure();
        return false;
    }
    // The replay comes before the start hook, so the hook finds the callers' state in place and
    // whatever it sets comes last.
    for (const Change& change : pending) change(*m_real);
    if (m_onStart) m_onStart(*m_real);
    return true;
}

// Start does nothing after the first time, so this is cheap to call on every request. The result
// can be null and callers here check it.
IGpuDevice* CLazyGpuDevice::Need() const
{
    Start();
    return m_real.get();
}

// A change runs at once on a real device, is dropped after a failed start, and is otherwise
// queued.
void CLazyGpuDevice::Apply(Change change)
{
    if (m_real) {
        change(*m_real);
        return;
    }
    if (m_started) return;  // the device could not be made
    m_pending.push_back(std::move(change));
    // The change that makes the count 4097 is already in the queue, so Start replays it and it
    // must not be applied again here.
    if (m_pending.size() > kMaxPending) Start();
}

// Without a device the caller gets a value-initialised GpuCaps.
GpuCaps CLazyGpuDevice::Caps() const
{
    IGpuDevice* real = Need();
    return real ? real->Caps() : GpuCaps{};
}

bool CLazyGpuDevice::DropsPixels() const
{
    IGpuDevice* real = Need();
    return real && real->DropsPixels();
}

bool CLazyGpuDevice::BeginFrame()
{
    // Opening a frame draws nothing: the start-up opens one long before
    // anything is drawn in it.
    if (m_real) return m_real->BeginFrame();
    Apply([](IGpuDevice& d) { d.BeginFrame(); });
    return !m_started;
}

// Closing a frame is queued like opening one, so a frame in which nothing was drawn does not by
// itself make the device.
void CLazyGpuDevice::EndFrame()
{
    Apply([](IGpuDevice& d) { d.EndFrame(); });
}

bool CLazyGpuDevice::Present()
{
    IGpuDevice* real = Need();
    return real && real->Present();
}

void CLazyGpuDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil)
{
    // Need replays the waiting view port and target changes first, so the clear lands where the
    // caller had set it.
    if (IGpuDevice* real = Need()) real->Clear(flags, argb, depth, stencil);
}

void CLazyGpuDevice::SetViewport(const GpuViewport& viewport)
{
    // Captured by value, here and in the other setters, because the caller's object may be gone by
    // the time the queue is replayed.
    Apply([viewport](IGpuDevice& d) { d.SetViewport(viewport); });
}

void CLazyGpuDevice::SetRenderState(uint32_t state, uint32_t value)
{
    Apply([state, value](IGpuDevice& d) { d.SetRenderState(state, value); });
}

void CLazyGpuDevice::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
    Apply([stage, state, value](IGpuDevice& d) { d.SetSamplerState(stage, state, value); });
}

void CLazyGpuDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    Apply([stage, state, value](IGpuDevice& d) { d.SetTextureStageState(stage, state, value); });
}

void CLazyGpuDevice::SetTransform(GpuTransformKind kind, const float matrix[16])
{
    // The matrix parameter is really a pointer, and capturing it would keep only the address. The
    // 16 floats are copied so that a later replay sees the values of this call.
    std::array<float, 16> m;
    for (int i = 0; i < 16; ++i) m[size_t(i)] = matrix[i];
    Apply([kind, m](IGpuDevice& d) { d.SetTransform(kind, m.data()); });
}

void CLazyGpuDevice::SetLight(int index, const GpuLight& light)
{
    Apply([index, light](IGpuDevice& d) { d.SetLight(index, light); });
}

void CLazyGpuDevice::EnableLight(int index, bool enable)
{
    Apply([index, enable](IGpuDevice& d) { d.EnableLight(index, enable); });
}

void CLazyGpuDevice::SetMaterial(const GpuMaterial& material)
{
    Apply([material](IGpuDevice& d) { d.SetMaterial(material); });
}

GpuTexture CLazyGpuDevice::CreateTexture(int width, int height, bool renderTarget)
{
    IGpuDevice* real = Need();
    // Zero is the "none" handle, so a caller that binds the result of a failed creation binds
    // nothing.
    return real ? real->CreateTexture(width, height, renderTarget) : 0;
}

bool CLazyGpuDevice::UploadTexture(GpuTexture texture, int x, int y, int width, int height, const uint32_t* pixels)
{
    IGpuDevice* real = Need();
    return real && real->UploadTexture(texture, x, y, width, height, pixels);
}

bool CLazyGpuDevice::ReadTexture(GpuTexture texture, int x, int y, int width, int height, std::vector<uint32_t>& out)
{
    IGpuDevice* real = Need();
    return real && real->ReadTexture(texture, x, y, width, height, out);
}

bool CLazyGpuDevice::StretchCopy(GpuTexture source, const GpuRect& from, GpuTexture target, const GpuRect& to)
{
    IGpuDevice* real = Need();
    return real && real->StretchCopy(source, from, target, to);
}

void CLazyGpuDevice::BindTexture(int stage, GpuTexture texture)
{
    // Before the start no texture exists: only "none" can be bound.
    if (texture != 0) Need();
    // After Need the binding is either applied at once or, if the start failed, dropped; a texture
    // handle never waits in the queue.
    Apply([stage, texture](IGpuDevice& d) { d.BindTexture(stage, texture); });
}

bool CLazyGpuDevice::SetRenderTarget(int slot, GpuTexture texture)
{
    // Once a real device exists its own answer is returned, even for target 0.
    if (m_real || texture != 0) {
        IGpuDevice* real = Need();
        return real && real->SetRenderTarget(slot, texture);
    }
    // The frame (or nothing) as a target needs no device yet.
    Apply([slot](IGpuDevice& d) { d.SetRenderTarget(slot, 0); });
    // True while the change waits, or when queueing it filled the queue and the start succeeded;
    // false only when no device could be made.
    return !m_started || m_real != nullptr;
}

void CLazyGpuDevice::ReleaseTexture(GpuTexture texture)
{
    // Handles come from the real device alone, so without one there is nothing to release and no
    // reason to start.
    if (m_real) m_real->ReleaseTexture(texture);
}

GpuTexture CLazyGpuDevice::CreateTextureOfFormat(int width, int height, bool renderTarget, int format)
{
    IGpuDevice* real = Need();
    return real ? real->CreateTextureOfFormat(width, height, renderTarget, format) : 0;
}

bool CLazyGpuDevice::UploadTexture16(GpuTexture texture, int x, int y, int width, int height, const uint16_t* pixels)
{
    IGpuDevice* real = Need();
    return real && real->UploadTexture16(texture, x, y, width, height, pixels);
}

bool CLazyGpuDevice::ResolveTarget(GpuTexture texture)
{
    IGpuDevice* real = Need();
    return real && real->ResolveTarget(texture);
}

GpuBuffer CLazyGpuDevice::CreateVertexBuffer(size_t bytes, bool dynamic)
{
    IGpuDevice* real = Need();
    return real ? real->CreateVertexBuffer(bytes, dynamic) : 0;
}

void* CLazyGpuDevice::MapVertexBuffer(GpuBuffer buffer, size_t offset, size_t bytes, uint32_t flags)
{
    IGpuDevice* real = Need();
    // Null when no device could be made, so the result has to be checked before writing through
    // it.
    return real ? real->MapVertexBuffer(buffer, offset, bytes, flags) : nullptr;
}

void CLazyGpuDevice::UnmapVertexBuffer(GpuBuffer buffer)
{
    // A mapping can only have come from a real device, so this never starts one.
    if (m_real) m_real->UnmapVertexBuffer(buffer);
}

void CLazyGpuDevice::ReleaseVertexBuffer(GpuBuffer buffer)
{
    if (m_real) m_real->ReleaseVertexBuffer(buffer);
}

void CLazyGpuDevice::SetStreamSource(GpuBuffer buffer, size_t offset, uint32_t stride)
{
    // Clearing the stream with buffer 0 can wait in the queue; a real handle needs the device that
    // made it.
    if (buffer != 0) Need();
    Apply([buffer, offset, stride](IGpuDevice& d) { d.SetStreamSource(buffer, offset, stride); });
}

void CLazyGpuDevice::SetFvf(uint32_t fvf)
{
    Apply([fvf](IGpuDevice& d) { d.SetFvf(fvf); });
}

GpuDeclaration CLazyGpuDevice::CreateVertexDeclaration(const std::vector<GpuVertexElement>& elements,
                                                       uint32_t stride)
{
    IGpuDevice* real = Need();
    return real ? real->CreateVertexDeclaration(elements, stride) : 0;
}

void CLazyGpuDevice::SetVertexDeclaration(GpuDeclaration declaration)
{
    // The same split as for streams: declaration 0 waits, any other goes straight to the device.
    if (declaration != 0) Need();
    Apply([declaration](IGpuDevice& d) { d.SetVertexDeclaration(declaration); });
}

void CLazyGpuDevice::DrawIndexedQuads(uint32_t startVertex, uint32_t quads)
{
    if (IGpuDevice* real = Need()) real->DrawIndexedQuads(startVertex, quads);
}

void CLazyGpuDevice::DrawPrimitive(int type, uint32_t startVertex, uint32_t primitives)
{
    if (IGpuDevice* real = Need()) real->DrawPrimitive(type, startVertex, primitives);
}

void CLazyGpuDevice::DrawPrimitiveUp(int type, uint32_t primitives, const void* vertices, uint32_t stride)
{
    // Handed on within the call, so the vertices need not be copied as queued data would be.
    if (IGpuDevice* real = Need()) real->DrawPrimitiveUp(type, primitives, vertices, stride);
}

GpuShader CLazyGpuDevice::CompileShaderPair(const std::string& vertex, const std::string& fragment,
                                            std::string& errors)
{
    IGpuDevice* real = Need();
    if (!real) {
        // Fills in a reason, so the caller can report more than the zero handle.
        errors = "no graphics device";
        return 0;
    }
    return real->CompileShaderPair(vertex, fragment, errors);
}

std::vector<GpuShaderConstant> CLazyGpuDevice::ShaderConstants(GpuShader shader)
{
    IGpuDevice* real = Need();
    return real ? real->ShaderConstants(shader) : std::vector<GpuShaderConstant>{};
}

void CLazyGpuDevice::BindShader(GpuShader shader)
{
    // Shader 0 unbinds and may wait; other handles exist only after a start.
    if (shader != 0) Need();
    Apply([shader](IGpuDevice& d) { d.BindShader(shader); });
}

void CLazyGpuDevice::SetShaderFloats(int location, const float* values, int count)
{
    // Not queued: a location has meaning only for a built shader, and the values are passed on
    // without a copy.
    if (IGpuDevice* real = Need()) real->SetShaderFloats(location, values, count);
}

void CLazyGpuDevice::SetShaderInts(int location, const int* values, int count)
{
    if (IGpuDevice* real = Need()) real->SetShaderInts(location, values, count);
}

void CLazyGpuDevice::ReleaseShader(GpuShader shader)
{
    if (m_real) m_real->ReleaseShader(shader);
}

GpuShaderBuild CLazyGpuDevice::BuildShader(const GpuShaderSource& source)
{
    IGpuDevice* real = Need();
    // The failure is reported in the usual build result, with the reason in its log, so callers
    // need no separate path for a missing device.
    if (!real) {
        GpuShaderBuild failed;
        failed.failedStage = 0;
        failed.log = "no graphics device";
        return failed;
    }
    return real->BuildShader(source);
}

void CLazyGpuDevice::SetShaderRegistersF(int location, const float* registers, int count)
{
    // As with the other shader constants, the array is used during the call and not kept for a
    // replay.
    if (IGpuDevice* real = Need()) real->SetShaderRegistersF(location, registers, count);
}

void CLazyGpuDevice::SetShaderRegistersI(int location, const int* registers, int count)
{
    if (IGpuDevice* real = Need()) real->SetShaderRegistersI(location, registers, count);
}
