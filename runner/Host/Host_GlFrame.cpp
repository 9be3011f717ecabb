#include "Host/Host_GlFrame.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

void Host_GlClearFrame(uint32_t framebuffer, uint32_t argb)
{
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
    GLint oldRead = 0, oldPack = 0, oldPackBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &oldPackBuffer);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    const size_t w = size_t(width), h = size_t(height);
    std::vector<uint32_t> rows(w * h);
    // GL counts rows from the bottom; BGRA as 8_8_8_8_REV lands as 0xAARRGGBB.
    glReadPixels(x, frameHeight - y - height, width, height, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    bool ok = glGetError() == GL_NO_ERROR;

    glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(oldPackBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(oldRead));
    if (!ok) return false;

    out.resize(w * h);
    for (size_t row = 0; row < h; ++row)
        std::memcpy(&out[row * w], &rows[(h - 1 - row) * w], w * sizeof(uint32_t));
    return true;
}

std::string Host_GlRenderer()
{
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool HostGlFrameTarget::Make(int w, int h, const char* who)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        std::fprintf(stderr, "%s: frame size %dx%d out of range\n", who, w, h);
        return false;
    }
    Drop();
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "%s: frame incomplete (0x%x)\n", who, unsigned(status));
        Drop();
        return false;
    }
    // Later drawing lands in the frame unless it binds a target of its own.
    glViewport(0, 0, w, h);
    width = w;
    height = h;
    return true;
}

void HostGlFrameTarget::Drop()
{
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    if (renderbuffers[0] != 0 || renderbuffers[1] != 0) {
        glDeleteRenderbuffers(2, renderbuffers);
        renderbuffers[0] = renderbuffers[1] = 0;
    }
}

void Host_GlBlitToWindow(const HostGlFrameTarget& frame, int windowWidth, int windowHeight)
{
    GLint oldRead = 0, oldDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both keep rows bottom first, so a straight copy shows the frame upright.
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      frame.width == windowWidth && frame.height == windowHeight ? GL_NEAREST : GL_LINEAR);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(oldRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(oldDraw));
}
