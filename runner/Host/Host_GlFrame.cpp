/*
 * Clears, reads back, resolves and shows frames on the current GL context. HostGlFrameTarget owns
 * the GL names of one off-screen frame: Make builds it through Storage and Framebuffer, Drop frees
 * it, and Resolved gives a single-sampled framebuffer that can be read or stretched.
 * Host_GlBlitToWindow goes through Resolved and then copies to framebuffer 0. The operations work
 * on shared context state, so the clear, the read and the copies put the framebuffer bindings they
 * change back for the drawing code around them.
 */
#include "Host/Host_GlFrame.h"

#include "Host/Host_Gl.h"

#include <cstdio>
#include <cstring>

void Host_GlClearFrame(uint32_t framebuffer, uint32_t argb)
{
    // A clear obeys the scissor test and the write masks, so all of them are opened for the clear
    // and put back after it. The clear colour, depth and stencil values stay as set here.
    GLint oldDraw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean colourMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint stencilMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFFu);
    // The alpha byte is on top of argb but comes last in GL's order: 0x80FF0000 gives red 1.0,
    // green and blue 0, alpha 128/255.
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                 float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (scissor) glEnable(GL_SCISSOR_TEST);
    glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
    glDepthMask(depthMask);
    glStencilMask(GLuint(stencilMask));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(oldDraw));
}

bool Host_GlWindowHoldsFrame()
{
    GLint oldDraw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The count starts at 0, so a query that the driver refuses counts as no bits and the answer
    // becomes false.
    auto bits = [](GLenum attachment, GLenum what) {
        GLint n = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, what, &n);
        return n;
    };
    // Colour and alpha must be exactly 8 bits, so a window with 10-bit colour is turned down.
    // Depth and stencil may be larger than asked.
    const bool holds = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                       bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                       bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
                       bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8 &&
                       bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
                       bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
    // A query the driver refuses leaves an error behind; it must not be
    // blamed on the next call.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(oldDraw));
    return holds;
}

bool Host_GlReadFrame(uint32_t framebuffer, int frameWidth, int frameHeight, int x, int y,
                      int width, int height, std::vector<uint32_t>& out)
{
    // Compare in 64 bits so that huge requests cannot wrap round into range.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 ||
        int64_t(x) + width > frameWidth || int64_t(y) + height > frameHeight)
        return false;

    // Drop errors left by earlier calls so that only the read is judged.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Only the read side is saved, as the draw binding is never touched here.
    GLint oldRead = 0, oldPack = 0, oldPackBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &oldPackBuffer);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The window's framebuffer has a back buffer and a framebuffer object has attachments; naming
    // the wrong kind is a GL error.
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer
    // and not write to memory.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Pixels are four bytes wide, so an alignment of 4 adds no padding at any width and the rows
    // fit the w * h vector exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    const size_t w = size_t(width), h = size_t(height);
    std::vector<uint32_t> rows(w * h);
    // GL counts rows from the bottom; BGRA as 8_8_8_8_REV lands as 0xAARRGGBB.
    glReadPixels(x, frameHeight - y - height, width, height, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // The error is taken before the state is put back, so that it tells of the read. On failure
    // the caller's vector is left as it was.
    bool ok = glGetError() == GL_NO_ERROR;

    glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(oldPackBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(oldRead));
    if (!ok) return false;

    // Top row first, turned over where it was read: a whole frame is read
    // into one buffer, not copied into a second (megabytes a read-back).
    std::vector<uint32_t> row(w);
    // Rows are swapped in pairs from both ends: with h = 5, rows 0 and 4, then 1 and 3, while row
    // 2 stays. The height is at least 1 here, so h - 1 cannot wrap.
    for (size_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        uint32_t* a = &rows[top * w];
        uint32_t* b = &rows[bottom * w];
        std::memcpy(row.data(), a, w * sizeof(uint32_t));
        std::memcpy(a, b, w * sizeof(uint32_t));
        std::memcpy(b, row.data(), w * sizeof(uint32_t));
    }
    out.swap(rows);
    return true;
}

std::string Host_GlRenderer()
{
    // The string is null when GL cannot answer, and a std::string must not be built from null.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

namespace {
// Keeps the framebuffer bindings and the scissor switch across a copy.
struct SavedFramebuffers {
    GLint read = 0, draw = 0;
    GLboolean scissor = GL_FALSE;
    // The scissor test is switched off because it would clip a blit to the draw framebuffer. The
    // destructor puts everything back on leaving the scope, early returns included.
    SavedFramebuffers()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
    }
    ~SavedFramebuffers()
    {
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    }
};

// Makes one renderbuffer; 0 samples means plain storage. The caller owns the name. Attachments of
// one framebuffer need the same sample count, or the driver finds it incomplete.
GLuint Storage(int samples, GLenum format, int w, int h)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return buffer;
}

// A framebuffer over the given attachments; 0 (and nothing left behind)
// when the driver finds it incomplete.
GLuint Framebuffer(GLuint colour, GLuint depthStencil, const char* who)
{
    // The renderbuffers stay the caller's on success and on failure; only the framebuffer name is
    // deleted here. Framebuffer 0 is left bound for both draw and read.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depthStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return framebuffer;
    std::fprintf(stderr, "%s: frame incomplete (0x%x)\n", who, unsigned(status));
    glDeleteFramebuffers(1, &framebuffer);
    return 0;
}
} // namespace

int Host_GlMaxSamples()
{
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

bool HostGlFrameTarget::Fits(int w, int h, const char* who, int wantSamples)
{
    // Checked before any storage is asked for, so a refusal costs no GL objects.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        std::fprintf(stderr, "%s: frame size %dx%d out of range\n", who, w, h);
        return false;
    }
    // Single-sampled frames are asked for with 0, never 1. With a limit of 8, the counts 0 and 2
    // to 8 pass.
    if (wantSamples < 0 || wantSamples == 1 || wantSamples > Host_GlMaxSamples()) {
        std::fprintf(stderr, "%s: %d samples a pixel are not offered\n", who, wantSamples);
        return false;
    }
    return true;
}

bool HostGlFrameTarget::Make(int w, int h, const char* who, int wantSamples)
{
    if (!Fits(w, h, who, wantSamples)) return false;
    // The new frame is built beside the old one, which stays when it fails.
    HostGlFrameTarget made;
    // Colour and depth-stencil get the same sample count, as completeness demands.
    made.renderbuffers[0] = Storage(wantSamples, GL_RGBA8, w, h);
    made.renderbuffers[1] = Storage(wantSamples, GL_DEPTH24_STENCIL8, w, h);
    made.framebuffer = Framebuffer(made.renderbuffers[0], made.renderbuffers[1], who);
    if (made.framebuffer != 0 && wantSamples > 0) {
        // Samples are averaged into this single-sampled copy whenever the
        // frame is read or shown.
        made.resolveRenderbuffer = Storage(0, GL_RGBA8, w, h);
        made.resolveFramebuffer = Framebuffer(made.resolveRenderbuffer, 0, who);
        if (made.resolveFramebuffer == 0) {
            // Zeroing the name sends this failure through the same branch below as an incomplete
            // main frame, and keeps Drop from deleting it twice.
            glDeleteFramebuffers(1, &made.framebuffer);
            made.framebuffer = 0;
        }
    }
    if (made.framebuffer == 0) {
        // Frees the renderbuffers, which exist even when no framebuffer could be completed.
        made.Drop();
        return false;
    }
    // The old names must be freed before they are overwritten. The struct has no destructor, so
    // the plain copy hands the new names over and nothing is deleted when the local one goes out
    // of scope.
    Drop();
    *this = made;
    // Set after the copy, which brought in the zeros of the local frame.
    width = w;
    height = h;
    samples = wantSamples;
    // Later drawing lands in the frame unless it binds a target of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, w, h);
    return true;
}

// Frees whatever the frame holds and zeroes the names, so a second call does nothing. A frame that
// holds nothing makes no GL call here. Owners must call it themselves, with the context current.
void HostGlFrameTarget::Drop()
{
    GLuint framebuffers[2] = {framebuffer, resolveFramebuffer};
    if (framebuffer != 0 || resolveFramebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // GL skips names that are 0, so a frame without a resolve copy needs no case of its own.
        glDeleteFramebuffers(2, framebuffers);
    }
    GLuint storage[3] = {renderbuffers[0], renderbuffers[1], resolveRenderbuffer};
    if (storage[0] != 0 || storage[1] != 0 || storage[2] != 0) glDeleteRenderbuffers(3, storage);
    framebuffer = resolveFramebuffer = 0;
    renderbuffers[0] = renderbuffers[1] = resolveRenderbuffer = 0;
    samples = 0;
}

uint32_t HostGlFrameTarget::Resolved() const
{
    // A frame that was never made gives 0, which GL takes for the window's framebuffer; callers
    // need a made frame.
    if (samples == 0 || framebuffer == 0) return framebuffer;
    SavedFramebuffers saved;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    // Blitting from a multisampled to a single-sampled framebuffer averages the samples, and needs
    // equal sizes on both sides. Each call copies again, so drawing done after it shows only after
    // the next call.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolveFramebuffer;
}

void Host_GlBlitToWindow(const HostGlFrameTarget& frame, int windowWidth, int windowHeight)
{
    // Resolving comes first because GL refuses to stretch a multisampled source. Equal sizes are
    // then copied texel for texel, while others, such as 640x480 onto 1280x720, are filtered and
    // fill the window without keeping the shape.
    const GLuint source = frame.Resolved();
    SavedFramebuffers saved;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both keep rows bottom first, so a straight copy shows the frame upright.
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      frame.width == windowWidth && frame.height == windowHeight ? GL_NEAREST : GL_LINEAR);
}
