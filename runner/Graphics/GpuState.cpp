#include "Graphics/GpuState.h"

#include <utility>
#include <vector>

#include "Graphics_API/GpuDevice.h"

namespace {
std::vector<std::pair<uint32_t, uint32_t>> s_pendingRenderStates;
}

bool TextureFilter_GetCached()
{
    return false;
}
void CGpuState::SetFilterAllSamplers(bool) {}
void CGpuState::InvalidateAll() {}

void CGpuState::Reset()
{
    s_pendingRenderStates.clear();
}

void CGpuState::SetRenderState(uint32_t state, uint32_t value)
{
    s_pendingRenderStates.emplace_back(state, value);
}

bool CGpuState::AnyPending()
{
    return !s_pendingRenderStates.empty();
}

void CGpuState::ApplyDirty()
{
    if (s_pendingRenderStates.empty()) return;
    IGpuDevice* device = GpuDevice_Get();
    for (const auto& [state, value] : s_pendingRenderStates) device->SetRenderState(state, value);
    s_pendingRenderStates.clear();
}
