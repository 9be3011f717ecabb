// Off-screen video: a surfaceless EGL context on Mesa drawing into a
// framebuffer object of the configured size.
#include "Host/Host_Egl.h"
#include "Host/Host_Gl.h"
#include "Host/Host_GlFrame.h"
#include "Host/Host_Video.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace {

// Draws video frames without any window: a GL context is made on a surfaceless EGL display, and
// pictures go into a framebuffer object that is read back instead of shown. Host_CreateEglVideo
// builds the device, either with its context at once or deferred until something first needs GL.
// Methods that need GL go through MakeCurrent, which creates a deferred context on first use and
// then the frame that Open promised, while Close and Present use Bind, which never creates one.
// The EGL display is shared by all devices in the process; each device owns its own context and
// frame.
bool HasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const size_t len = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
        // A hit counts only as a whole word, since one extension name may begin another. Looking
        // for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by
        // '_' and is passed over by 13 characters; the second ends the list and matches. Testing p
        // == list first keeps p[-1] from reading before the string.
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
    // The lambda runs on the first call only, and its result is kept even when it is
    // EGL_NO_DISPLAY, so a failure is not retried by later devices.
    static EGLDisplay display = [] {
        if (!Host_Egl()) {
            std::fprintf(stderr, "EGL: the EGL library cannot be loaded\n");
            return EGL_NO_DISPLAY;
        }
        // Asking with EGL_NO_DISPLAY gives the client extensions, which can be known before a
        // display exists. EGL may answer null here, which HasExtension takes as "not there".
        const char* clientExts = Host_Egl()->QueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
            std::fprintf(stderr, "EGL: no surfaceless platform\n");
            return EGL_NO_DISPLAY;
        }
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            Host_Egl()->GetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                          nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !Host_Egl()->Initialize(d, &major, &minor)) {
            std::fprintf(stderr, "EGL: cannot initialise the display (0x%x)\n",
                         unsigned(Host_Egl()->GetError()));
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

// The largest frame a deferred device takes on trust before its context
// can say what the driver holds (GL drivers offer at least this much).
constexpr int kDeferredMaxSide = 16384;

class CEglVideo final : public IHostVideo {
public:
    explicit CEglVideo(bool deferred) : m_deferred(deferred) {}

    // The order matters: Close needs the context to delete the frame, so it runs before the
    // context goes. A context that is still current is released first, because EGL puts off
    // destroying it until then.
    ~CEglVideo() override
    {
        Close();
        if (m_context != EGL_NO_CONTEXT) {
            if (Host_Egl()->GetCurrentContext() == m_context)
                Host_Egl()->MakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            Host_Egl()->DestroyContext(m_display, m_context);
        }
    }

    bool CreateContext()
    {
        m_display = SurfacelessDisplay();
        if (m_display == EGL_NO_DISPLAY) return false;
        const char* exts = Host_Egl()->QueryString(m_display, EGL_EXTENSIONS);
        if (!HasExtension(exts, "EGL_KHR_surfaceless_context")) {
            std::fprintf(stderr, "EGL: surfaceless contexts are not supported\n");
            return false;
        }
        // The bound API is per thread and starts as OpenGL ES, so without this the context calls
        // below would not ask for desktop GL.
        if (!Host_Egl()->BindAPI(EGL_OPENGL_API)) return false;

        // Without a surface no pixel format is needed, so no config is passed where the driver
        // allows that; otherwise the first one able to do desktop GL serves.
        EGLConfig config = EGL_NO_CONFIG_KHR;
        if (!HasExtension(exts, "EGL_KHR_no_config_context")) {
            const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            EGLint count = 0;
            // ChooseConfig can succeed and still match nothing, hence the check on count.
            if (!Host_Egl()->ChooseConfig(m_display, want, &config, 1, &count) || count < 1) {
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
        EGLContext context = Host_Egl()->CreateContext(m_display, config, EGL_NO_CONTEXT, core);
        if (context == EGL_NO_CONTEXT) context = Host_Egl()->CreateContext(m_display, config, EGL_NO_CONTEXT, compat);
        if (context == EGL_NO_CONTEXT) {
            std::fprintf(stderr, "EGL: cannot create a GL 3.3 context (0x%x)\n",
                         unsigned(Host_Egl()->GetError()));
            return false;
        }
        // Stored before the remaining checks because Bind works on m_context, and so that the
        // destructor frees the context if one of them fails.
        m_context = context;
        if (!Host_GlLoad() || !Bind()) return false;
        // The version is major times ten plus minor: 3.2 comes as 32 and is turned down.
        if (Host_GlVersion() < 33) {
            std::fprintf(stderr, "EGL: GL %d.%d is older than 3.3\n", Host_GlVersion() / 10,
                         Host_GlVersion() % 10);
            return false;
        }
        return true;
    }

    // Any earlier frame is dropped first, so a refused size leaves the device closed rather than
    // on its old frame.
    bool Open(const HostVideoConfig& config) override
    {
        Close();
        if (config.width <= 0 || config.height <= 0) return false;
        if (WaitingForContext()) {
            // The frame is made with the context, at the size known then.
            if (config.width > kDeferredMaxSide || config.height > kDeferredMaxSide) return false;
            m_width = config.width;
            m_height = config.height;
            m_open = true;
            return true;
        }
        if (!MakeCurrent() || !MakeTarget(config.width, config.height, 0)) return false;
        m_open = true;
        return true;
    }

    void Close() override
    {
        // Bind rather than MakeCurrent, so that closing a device still waiting for its context
        // does not create one.
        if (m_framebuffer != 0 && Bind()) DropTarget();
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
        if (WaitingForContext()) {
            if (width > 0 && height > 0 && width <= kDeferredMaxSide && height <= kDeferredMaxSide)
                m_width = width, m_height = height;
            return;
        }
        // A refused size keeps the old frame; a failed rebuild closes the device.
        if (MakeCurrent() && !MakeTarget(width, height, m_frame.samples) && m_framebuffer == 0) m_open = false;
    }

    // Asking for the present count answers without touching GL; a closed device gives false.
    // Another count rebuilds the frame at its current size, creating a deferred context if need
    // be.
    bool SetSamples(int samples) override
    {
        if (!m_open || samples == m_frame.samples) return m_open;
        if (!MakeCurrent()) return false;
        return MakeTarget(m_width, m_height, samples);
    }

    int Samples() const override { return m_frame.samples; }
    int MaxSamples() override { return MakeCurrent() ? Host_GlMaxSamples() : 0; }

    void SetCaption(const std::string&) override {}
    void ShowWindow(bool) override {}
    void Focus() override {}

    void Clear(uint32_t argb) override
    {
        if (m_open && MakeCurrent()) Host_GlClearFrame(m_framebuffer, argb);
    }

    void Present() override
    {
        // Nothing was ever drawn without a context: there is nothing to finish.
        if (m_open && m_context != EGL_NO_CONTEXT && Bind()) glFinish();
    }

    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        if (!m_open || !MakeCurrent()) return false;
        return Host_GlReadFrame(m_frame.Resolved(), m_width, m_height, x, y, width, height, out);
    }

    bool MakeCurrent() override
    {
        if (m_context == EGL_NO_CONTEXT) {
            if (!WaitingForContext()) return false;
            // Set before the attempt, so a deferred context is tried for once and not again at
            // every call that needs GL.
            m_tried = true;
            if (!CreateContext()) return false;
            // The frame an open device was promised.
            if (m_open && !MakeTarget(m_width, m_height, 0)) m_open = false;
            return true;
        }
        return Bind();
    }

    bool HasContext() const override { return m_context != EGL_NO_CONTEXT; }

    uint32_t DefaultFramebuffer() const override { return m_framebuffer; }
    uint32_t ReadFramebuffer() override { return MakeCurrent() ? m_frame.Resolved() : 0; }

    std::string Renderer() override { return MakeCurrent() ? Host_GlRenderer() : std::string(); }

private:
    bool WaitingForContext() const { return m_deferred && !m_tried && m_context == EGL_NO_CONTEXT; }

    bool Bind()
    {
        if (m_context == EGL_NO_CONTEXT) return false;
        // The current context belongs to the calling thread; when it is already this one, the
        // switch is skipped.
        if (Host_Egl()->GetCurrentContext() == m_context) return true;
        return Host_Egl()->MakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }

    // m_framebuffer is copied even when Make fails, so SetSize can tell by a zero that no frame is
    // left. The recorded size changes only on success.
    bool MakeTarget(int width, int height, int samples)
    {
        const bool made = m_frame.Make(width, height, "EGL", samples);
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
    // While the context is awaited this is the size promised by Open or SetSize, with no
    // framebuffer behind it yet.
    int m_width = 0, m_height = 0;
    bool m_open = false;
    bool m_deferred = false;
    bool m_tried = false;
};

} // namespace

// A deferred device is returned without trying EGL, so a failure shows only at its first
// MakeCurrent. Otherwise null means no usable context, and whatever was made of it is released
// with the device.
std::unique_ptr<IHostVideo> Host_CreateEglVideo(bool deferContext)
{
    auto video = std::make_unique<CEglVideo>(deferContext);
    if (deferContext) return video;
    if (!video->CreateContext()) return nullptr;
    return video;
}
