/*
 * Keeps two copies of each state, the value wanted now and the value last applied, with one
 * pending bit for each. Setters and Pop change the wanted copy and set or clear the bit by
 * comparing with the applied copy; ApplyDirty writes the flagged states and brings the applied
 * copy level. Push and Pop touch only the wanted copy, so a restored state reaches the device at
 * the next ApplyDirty.
 */
#include "Graphics/GpuState.h"

#include <bit>
#include <cstring>

#include "Buffer/IBuffer.h"
#include "Debug/Console.h"

namespace {

struct StackEntry {
    uint32_t render[kGpuRenderStates];
    uint32_t sampler[kGpuSamplerSlots];
};

// Zero-filled at load; Reset gives the defaults.
struct GpuStateCache {
    uint64_t renderPending = 0;
    // 80 sampler flags: they do not fit one word.
    uint64_t samplerPending[2] = {0, 0};
    uint32_t appliedRender[kGpuRenderStates] = {};
    uint32_t appliedSampler[kGpuSamplerSlots] = {};
    uint32_t render[kGpuRenderStates] = {};
    uint32_t sampler[kGpuSamplerSlots] = {};
    // Summary of the three pending words; code that changes them calls Recompute or sets this
    // itself.
    bool anyPending = false;
    StackEntry stack[kGpuStateStackSize] = {};
    int stackCount = 0;
};

GpuStateCache s;

// The 36 low bits; the 64-bit one is needed because the shift passes 32.
constexpr uint64_t kAllRender = (uint64_t(1) << kGpuRenderStates) - 1;

void Recompute()
{
    s.anyPending = s.renderPending != 0 || s.samplerPending[0] != 0 || s.samplerPending[1] != 0;
}

// The upper bits of the slot pick the word and the lower six the bit: slot 75 is bit 11 of word 1.
void SetSamplerFlag(uint32_t flat, bool on)
{
    const uint64_t bit = uint64_t(1) << (flat & 63);
    if (on)
        s.samplerPending[flat >> 6] |= bit;
    else
        s.samplerPending[flat >> 6] &= ~bit;
}

// Going back to the applied value clears the flag, so a change undone before the flush costs no
// device write. Callers must run Recompute afterwards, which lets Pop store many states and
// recompute once.
void StoreRender(uint32_t index, uint32_t value)
{
    const uint64_t bit = uint64_t(1) << index;
    if (value != s.appliedRender[index])
        s.renderPending |= bit;
    else
        s.renderPending &= ~bit;
    s.render[index] = value;
}

void StoreSampler(uint32_t flat, uint32_t value)
{
    SetSamplerFlag(flat, value != s.appliedSampler[flat]);
    s.sampler[flat] = value;
}

// Float states travel as their bit patterns (1.0 is 0x3F800000), so they are compared bit by bit
// and 0.0 differs from -0.0.
constexpr uint32_t Float(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// Defaults of the render states (index 0 keeps what it holds).
constexpr uint32_t kRenderDefaults[kGpuRenderStates] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4, 0, 5, 1, 0, 0, 0, 1, Float(0.0f), Float(1.0f), 0, 0, 0, 0, 3,
    15, 0, 1, 1, 1, 8, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5, 6};
constexpr uint32_t kSamplerDefaults[kGpuSamplerStates] = {1, 1, 0, 0, 1, Float(0.0f), Float(16.0f), Float(0.0f), 16, 2};

} // namespace

uint32_t GpuState_FloatBits(float f)
{
    return Float(f);
}

float GpuState_BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void GpuState_ResetSideSettings();

void CGpuState::Reset()
{
    for (int i = 1; i < kGpuRenderStates; ++i) s.render[i] = kRenderDefaults[i];
    // Slots run sampler by sampler, so the remainder gives the state: slot 23 is state 3 of
    // sampler 2.
    for (int i = 0; i < kGpuSamplerSlots; ++i) s.sampler[i] = kSamplerDefaults[i % kGpuSamplerStates];
    std::memcpy(s.appliedRender, s.render, sizeof s.render);
    std::memcpy(s.appliedSampler, s.sampler, sizeof s.sampler);
    // The flags are set by hand, since the two copies are now equal and a comparison would find
    // nothing to write.
    s.renderPending = kAllRender;
    s.samplerPending[0] = ~uint64_t(0);
    // 80 slots leave 16 for the second word, so its mask is 0xFFFF.
    s.samplerPending[1] = (uint64_t(1) << (kGpuSamplerSlots - 64)) - 1;
    s.anyPending = true;
    s.stackCount = 0;
    GpuState_ResetSideSettings();
}

// The defaults hold from load on, before any game or device starts.
const bool s_resetAtLoad = [] {
    CGpuState::Reset();
    return true;
}();

void CGpuState::SetRenderState(uint32_t index, uint32_t value)
{
    // Setting the current value again returns before the flags are touched, so a state left
    // pending by Reset stays pending.
    if (index >= kGpuRenderStates || s.render[index] == value) return;
    StoreRender(index, value);
    Recompute();
}

void CGpuState::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
{
    if (sampler >= kGpuSamplers || state >= kGpuSamplerStates) return;
    const uint32_t flat = sampler * kGpuSamplerStates + state;
    if (s.sampler[flat] == value) return;
    StoreSampler(flat, value);
    Recompute();
}

uint32_t CGpuState::GetRenderState(uint32_t index)
{
    return index < kGpuRenderStates ? s.render[index] : 0;
}

uint32_t CGpuState::GetSamplerState(uint32_t sampler, uint32_t state)
{
    if (sampler >= kGpuSamplers || state >= kGpuSamplerStates) return 0;
    return s.sampler[sampler * kGpuSamplerStates + state];
}

bool CGpuState::AnyPending()
{
    return s.anyPending;
}

bool CGpuState::RenderPending(uint32_t index)
{
    return index < kGpuRenderStates && (s.renderPending >> index) & 1;
}

bool CGpuState::SamplerPending(uint32_t sampler, uint32_t state)
{
    if (sampler >= kGpuSamplers || state >= kGpuSamplerStates) return false;
    const uint32_t flat = sampler * kGpuSamplerStates + state;
    return (s.samplerPending[flat >> 6] >> (flat & 63)) & 1;
}

// Costs two tests when nothing waits. Each value is recorded as applied right after its write,
// which is what later setters compare against.
void CGpuState::ApplyDirty()
{
    if (s.renderPending) {
        for (uint32_t i = 0; i < kGpuRenderStates; ++i) {
            if (!((s.renderPending >> i) & 1)) continue;
            D3DRenderState_Write(i, s.render[i]);
            s.appliedRender[i] = s.render[i];
        }
        s.renderPending = 0;
    }
    if (s.samplerPending[0] || s.samplerPending[1]) {
        for (uint32_t flat = 0; flat < kGpuSamplerSlots; ++flat) {
            if (!((s.samplerPending[flat >> 6] >> (flat & 63)) & 1)) continue;
            D3DSamplerState_Write(flat / kGpuSamplerStates, flat % kGpuSamplerStates, s.sampler[flat]);
            s.appliedSampler[flat] = s.sampler[flat];
        }
        s.samplerPending[0] = s.samplerPending[1] = 0;
    }
    s.anyPending = false;
}

void CGpuState::InvalidateAll()
{
    s.renderPending = kAllRender;
    // The low ten bits are sampler 0; OR keeps the flags other samplers already had, and
    // ApplyDirty then writes those too.
    s.samplerPending[0] |= (uint64_t(1) << kGpuSamplerStates) - 1;
    Recompute();
    ApplyDirty();
}

void CGpuState::Push()
{
    // With 32 entries held, a further push saves nothing and the count stays.
    if (s.stackCount >= kGpuStateStackSize) {
        DebugConsoleOutput("GPU state stack has run out of space\n");
        return;
    }
    StackEntry& e = s.stack[s.stackCount++];
    std::memcpy(e.render, s.render, sizeof e.render);
    std::memcpy(e.sampler, s.sampler, sizeof e.sampler);
}

void CGpuState::Pop()
{
    // Popping past the bottom keeps the current state: restoring the bottom
    // entry would give zero blend factors and colour mask (all zeros when
    // nothing was ever pushed), and everything drawn afterwards would vanish.
    if (s.stackCount <= 0) {
        DebugConsoleOutput("Attempting to drop below bottom of GPU state stack\n");
        return;
    }
    const StackEntry& e = s.stack[--s.stackCount];
    // Storing only the differences leaves the flags of unchanged states alone.
    for (uint32_t i = 0; i < kGpuRenderStates; ++i)
        if (e.render[i] != s.render[i]) StoreRender(i, e.render[i]);
    for (uint32_t i = 0; i < kGpuSamplerSlots; ++i)
        if (e.sampler[i] != s.sampler[i]) StoreSampler(i, e.sampler[i]);
    Recompute();
}

int CGpuState::StackCount()
{
    return s.stackCount;
}

int CGpuState::WriteRenderStates(IBuffer* buffer)
{
    // State 0 is left out, so state i sits at byte 4 * (i - 1) and the block is 140 bytes.
    // Shifting out each byte keeps the order independent of the host.
    uint8_t bytes[4 * (kGpuRenderStates - 1)];
    for (int i = 1; i < kGpuRenderStates; ++i) {
        const uint32_t v = s.render[i];
        uint8_t* p = bytes + 4 * (i - 1);
        p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
    }
    buffer->WriteBytes(bytes, 1, int(sizeof bytes));
    return kGpuRenderStates - 1;
}
