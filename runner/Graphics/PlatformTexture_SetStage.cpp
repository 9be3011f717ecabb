#include "Graphics/PlatformTexture.h"

void D3DTexture_SetStage(int stage, const PlatformTexture* texture)
{
    GpuDevice_Get()->BindTexture(stage, texture ? texture->texture : 0);
}
