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

// The most samples a pixel a frame may have (GL_MAX_SAMPLES).
int Host_GlMaxSamples();

// A framebuffer object with colour and depth-stencil storage: the back
// buffer a video device draws into, multisampled when samples is above 0.
// Make replaces it only when the new one is complete; a size or a sample
// count the driver cannot hold is refused first.
struct HostGlFrameTarget {
    uint32_t framebuffer = 0;
    uint32_t renderbuffers[2] = {0, 0};
    // Multisampled frames only: the single-sampled copy reads come from.
    uint32_t resolveFramebuffer = 0, resolveRenderbuffer = 0;
    int width = 0, height = 0;
    int samples = 0;
    bool Make(int width, int height, const char* who, int samples = 0);
    // Whether a frame of that size and samples can be made (says why not).
    static bool Fits(int width, int height, const char* who, int samples = 0);
    void Drop();
    // A single-sampled framebuffer holding the frame as drawn so far: the
    // frame itself, or its resolved copy brought up to date.
    uint32_t Resolved() const;
};
// Whether the window's own back buffer (framebuffer 0) has what a frame
// needs: 8 bits of each colour channel and of alpha, depth and stencil.
bool Host_GlWindowHoldsFrame();
// Copies a frame onto the window's back buffer (framebuffer 0), same way up.
void Host_GlBlitToWindow(const HostGlFrameTarget& frame, int windowWidth, int windowHeight);
