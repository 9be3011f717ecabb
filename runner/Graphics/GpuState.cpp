#include "Graphics/GpuState.h"

bool TextureFilter_GetCached()
{
    return false;
}
void CGpuState::SetFilterAllSamplers(bool) {}
void CGpuState::InvalidateAll() {}
void CGpuState::Reset() {}
