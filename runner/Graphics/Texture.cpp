#include "Graphics/Texture.h"

void* D3DTexture_CreateFromData(const void* data, size_t length)
{
    (void)data; (void)length; return nullptr;
}
void D3DTexture_Free(void*) {}
void* BuiltinImage_CreateTexture(int image)
{
    (void)image; return nullptr;
}
