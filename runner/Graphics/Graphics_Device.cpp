#include "Graphics/Graphics_Device.h"

#include "Graphics/VertexBatch.h"
#include "Host/Host_Video.h"
#include "Option/Switches.h"

namespace {
IHostVideo* s_device = nullptr;

// The runner's colours keep red in the low byte; the host wants it high.
uint32_t ToArgb(uint32_t abgr)
{
    return (abgr & 0xFF00FF00u) | ((abgr & 0xFFu) << 16) | ((abgr >> 16) & 0xFFu);
}
} // namespace

bool GR_D3D_Init(IHostVideo* window, int, int, uint32_t)
{
    s_device = window && window->IsOpen() ? window : nullptr;
    VertexBatch_ChooseMethod();
    VertexBatch_SetIntelWorkaround(g_Switches.intel);
    return s_device != nullptr;
}

bool Screen_BeginFrame()
{
    if (!s_device) return false;
    s_device->Clear(0xFF000000u);
    return true;
}

void Screen_EndFrame(bool present)
{
    if (s_device && present) s_device->Present();
}

void Draw_Clear(uint32_t colour)
{
    if (s_device) s_device->Clear(ToArgb(colour));
}

void Graphics_Shutdown()
{
    VertexBatch_FreeAll();
    s_device = nullptr;
}

bool Graphics_HasDevice()
{
    return s_device != nullptr;
}
