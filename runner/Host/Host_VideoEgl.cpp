// Off-screen video: a surfaceless EGL context on Mesa drawing into a
// framebuffer object of the configured size.
#include "Host/Host_GlFrame.h"
#include "Host/Host_Video.h"

#include <epoxy/gl.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace {

bool HasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const size_t len = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[len] == '\0' || p[len] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

// The surfaceless display, initialised once for the life of the process:
// terminating it would pull the rug from under any other device still alive.
EGLDisplay SurfacelessDisplay()
{
    static EGLDisplay display = [] {
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
            std::fprintf(stderr, "EGL: no surfaceless platform\n");
            return EGL_NO_DISPLAY;
        }
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                          nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            std::fprintf(stderr, "EGL: cannot initialise the display (0x%x)\n",
                         unsigned(eglGetError()));
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

class CEglVideo final : public IHostVideo {
public:
    ~CEglVideo() override
    {
        Close();
        if (m_context != EGL_NO_CONTEXT) {
            if (eglGetCurrentContext() == m_context)
                eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
    }

    bool CreateContext()
    {
        m_display = SurfacelessDisplay();
        if (m_display == EGL_NO_DISPLAY) return false;
        const char* exts = eglQueryString(m_display, EGL_EXTENSIONS);
        if (!HasExtension(exts, "EGL_KHR_surfaceless_context")) {
            std::fprintf(stderr, "EGL: surfaceless contexts are not supported\n");
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) return false;

        EGLConfig config = EGL_NO_CONFIG_KHR;
        if (!HasExtension(exts, "EGL_KHR_no_config_context")) {
            const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(m_display, want, &config, 1, &count) || count < 1) {
                std::fprintf(stderr, "EGL: no configuration for desktop GL\n");
                return false;
            }
        }
        // A 3.3 core request gets the newest core version the driver has; the
        // compatibility profile is the fallback for drivers without core.
        const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        const EGLint compat[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, core);
        if (m_context == EGL_NO_CONTEXT)
            m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, compat);
        if (m_context == EGL_NO_CONTEXT) {
            std::fprintf(stderr, "EGL: cannot create a GL 3.3 context (0x%x)\n",
                         unsigned(eglGetError()));
            return false;
        }
        if (!MakeCurrent()) return false;
        if (epoxy_gl_version() < 33) {
            std::fprintf(stderr, "EGL: GL %d.%d is older than 3.3\n", epoxy_gl_version() / 10,
                         epoxy_gl_version() % 10);
            return false;
        }
        return true;
    }

    bool Open(const HostVideoConfig& config) override
    {
        Close();
        if (!MakeCurrent() || !MakeTarget(config.width, config.height)) return false;
        m_open = true;
        return true;
    }

    void Close() override
    {
        if (m_framebuffer != 0 && MakeCurrent()) DropTarget();
        m_open = false;
    }

    bool IsOpen() const override { return m_open; }
    bool HasWindow() const override { return false; }

    void GetSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }

    void SetSize(int width, int height) override
    {
        if (!m_open || (width == m_width && height == m_height)) return;
        // A refused size keeps the old frame; a failed rebuild closes the device.
        if (MakeCurrent() && !MakeTarget(width, height) && m_framebuffer == 0) m_open = false;
    }

    void SetCaption(const std::string&) override {}
    void ShowWindow(bool) override {}
    void Focus() override {}

    void Clear(uint32_t argb) override
    {
        if (m_open && MakeCurrent()) Host_GlClearFrame(m_framebuffer, argb);
    }

    void Present() override
    {
        if (m_open && MakeCurrent()) glFinish();
    }

    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        if (!m_open || !MakeCurrent()) return false;
        return Host_GlReadFrame(m_framebuffer, m_width, m_height, x, y, width, height, out);
    }

    bool MakeCurrent() override
    {
        if (m_context == EGL_NO_CONTEXT) return false;
        if (eglGetCurrentContext() == m_context) return true;
        return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }

    uint32_t DefaultFramebuffer() const override { return m_framebuffer; }

    std::string Renderer() override { return MakeCurrent() ? Host_GlRenderer() : std::string(); }

private:
    bool MakeTarget(int width, int height)
    {
        const bool made = m_frame.Make(width, height, "EGL");
        m_framebuffer = m_frame.framebuffer;
        if (!made) return false;
        m_width = width;
        m_height = height;
        return true;
    }

    void DropTarget()
    {
        m_frame.Drop();
        m_framebuffer = 0;
    }

    HostGlFrameTarget m_frame;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    GLuint m_framebuffer = 0;
    int m_width = 0, m_height = 0;
    bool m_open = false;
};

} // namespace

std::unique_ptr<IHostVideo> Host_CreateEglVideo()
{
    auto video = std::make_unique<CEglVideo>();
    if (!video->CreateContext()) return nullptr;
    return video;
}
