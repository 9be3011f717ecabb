#include "Host/Host_GlFrame.h"

#include <epoxy/gl.h>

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
