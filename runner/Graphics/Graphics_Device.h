// The graphics device on the main window: start-up, frames, clears and
// release. Drawing goes through the host's video surface.
#pragma once
#include <cstdint>

class IHostVideo;

// Starts the device on the window; false when it cannot.
bool GR_D3D_Init(IHostVideo* window, int width, int height, uint32_t infoFlags);
// Begins a frame (cleared to black); false without a device.
bool Screen_BeginFrame();
// Ends the frame; presents it when asked.
void Screen_EndFrame(bool present);
// Clears the render target to a 0xAABBGGRR colour.
void Draw_Clear(uint32_t colour);
// Releases the device (the window stays).
void Graphics_Shutdown();
bool Graphics_HasDevice();
