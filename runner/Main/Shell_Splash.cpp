// The splash screen shown while the game starts.
#include <cstdint>
#include <vector>

#include "Archive/GameHeader.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Texture.h"
#include "Host/Host_Files.h"
#include "IO/LoadSave.h"
#include "Main/Shell.h"
#include "Option/Runner_State.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"

namespace {

// The splash image read from the bundle, its texture (the built-in image's
// when the header asks for it) and the frames drawn so far.
struct Splash_State {
    void* imageData = nullptr;
    size_t imageLength = 0;
    void* texture = nullptr;
    // Tells the freeing step to leave the texture alone, as the built-in one is not freed here.
    bool textureIsBuiltin = false;
    int framesDrawn = 0;
};
Splash_State s_splash;

// Makes the texture on the first call and returns the same one afterwards. A failed creation is
// not remembered, so the next frame tries again.
void* SplashTexture()
{
    if (s_splash.texture) return s_splash.texture;
    if (GameHeader_Get().infoFlags & InfoFlag_BuiltinSplash) {
        s_splash.texture = BuiltinImage_CreateTexture(17);
        s_splash.textureIsBuiltin = true;
        return s_splash.texture;
    }
    // The file's bytes are kept after the read, so a further try at the texture does not read the
    // bundle again.
    if (!s_splash.imageData) s_splash.imageData = LoadSave_ReadBundleFile("splash.png", &s_splash.imageLength);
    if (s_splash.imageData) s_splash.texture = D3DTexture_CreateFromData(s_splash.imageData, s_splash.imageLength);
    s_splash.textureIsBuiltin = false;
    return s_splash.texture;
}
} // namespace

// Tells only that an image is there. One that cannot be turned into a texture shows up later, as
// false from Splash_DrawFrame.
bool Splash_IsAvailable()
{
    if (GameHeader_Get().infoFlags & InfoFlag_BuiltinSplash) return true;
    return LoadSave_BundleFileExists("splash.png");
}

bool Splash_DrawFrame(int frame)
{
    if (frame < 0) {
        if (s_splash.imageData) MemoryManager_Free(s_splash.imageData);
        s_splash.imageData = nullptr;
        s_splash.imageLength = 0;
        // A built-in texture stays in place and is used again by a later splash; a loaded one is
        // freed and its pointer cleared, so that the next call loads it afresh.
        if (s_splash.texture && !s_splash.textureIsBuiltin) {
            D3DTexture_Free(static_cast<PlatformTexture*>(s_splash.texture));
            s_splash.texture = nullptr;
        }
        return true;
    }
    if (!SplashTexture()) return false;
    // The letterboxed quad is drawn once the sprite batch exists.
    if (s_splash.framesDrawn > 0) Timer_Sleep(500000);
    // Counted only when a texture exists. The first frame therefore never waits, and an image that
    // fails to load causes no delay.
    ++s_splash.framesDrawn;
    return true;
}

// In the first splash five frames give four waits of 500000, or 2000000 in all.
void Runner_ShowSplash()
{
    if (Runner_IsHeadless() || !Splash_IsAvailable()) return;
    // The splash is drawn with filtering on; the game's own setting is kept here and put back
    // after the last frame.
    const bool filter = TextureFilter_GetCached();
    CGpuState::SetFilterAllSamplers(true);
    for (int frame = 0; frame < 5; ++frame) {
        Screen_BeginFrame();
        Draw_Clear(0xFF000000u);
        // The result is not needed: without a texture the frame just stays black.
        Splash_DrawFrame(frame);
        Screen_EndFrame(true);
        // Pumped after every frame so that the window keeps answering during the waits.
        Runner_ProcessMessages();
    }
    CGpuState::SetFilterAllSamplers(filter);
    // A negative frame number draws nothing and frees the image.
    Splash_DrawFrame(-1);
}
