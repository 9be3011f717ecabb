// Frame operations shared by the GL back ends of the video device. The
// device's context must be current; the frame is the bound draw/read target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Clears colour, depth and stencil of the whole frame to an 0xAARRGGBB
// colour, ignoring (and keeping) the scissor and write masks.
void Host_GlClearFrame(uint32_t framebuffer, uint32_t argb);
// Reads a rectangle (top row first, y counted from the top) of a frame of
// the given size as 0xAARRGGBB pixels; false when it lies outside the frame.
bool Host_GlReadFrame(uint32_t framebuffer, int frameWidth, int frameHeight, int x, int y,
                      int width, int height, std::vector<uint32_t>& out);
// The renderer string of the current context.
std::string Host_GlRenderer();

// A framebuffer object with colour and depth-stencil storage: the back
// buffer a video device draws into. Make replaces it only when the new one
// is complete; a size the driver cannot hold is refused first.
struct HostGlFrameTarget {
    uint32_t framebuffer = 0;
    uint32_t renderbuffers[2] = {0, 0};
    int width = 0, height = 0;
    bool Make(int width, int height, const char* who);
    void Drop();
};
// Copies a frame onto the window's back buffer (framebuffer 0), same way up.
void Host_GlBlitToWindow(const HostGlFrameTarget& frame, int windowWidth, int windowHeight);
