// The graphics device on the main window: start-up, frames, clears and
// release. The device is the GL device on the window's context; the frame
// drawn into is the window's back buffer.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class IGpuDevice;
class IHostVideo;

// Option flags read at start-up.
enum GraphicsInitFlags : uint32_t {
    GraphicsInit_Fullscreen = 1, GraphicsInit_Vsync = 2, GraphicsInit_SoftwareVertex = 4,
    GraphicsInit_Interpolate = 8, GraphicsInit_KeepAspect = 16,
};

// Starts the device on the window at the asked size (reduced to the client
// size); false when it cannot.
bool GR_D3D_Init(IHostVideo* window, int width, int height, uint32_t infoFlags);
// Begins a scene; false without a device.
bool Screen_BeginFrame();
// Ends the scene; presents it when asked. False without a device.
bool Screen_EndFrame(bool present);
// Shows the window the first time, then shows the frame.
bool Display_Present();
// Clears the current view port: colour 0xAABBGGRR, flags bit 0 colour,
// bit 1 depth, bit 2 stencil. Nothing outside a scene or without a device.
void Screen_Clear(uint32_t colour, float depth, uint32_t unused, uint32_t flags);
// Flushes the batch, then clears the view port's colour (0xAABBGGRR), depth
// and stencil.
void Draw_Clear(uint32_t colour);
// Releases the device (the window stays).
void Graphics_Shutdown();
bool Graphics_HasDevice();
// Makes the GL device now when it is still to be made (it is made when
// something first needs it). A device that cannot be made then ends the
// run with a message.
void Graphics_StartDevice();
// A maker of the device that GR_D3D_Init then starts in place of the GL
// device on the window (an empty one: the GL device again). A run that
// reads no pixels can draw into a device without a rasteriser.
void Graphics_SetDeviceMaker(std::function<std::unique_ptr<IGpuDevice>()> maker);
