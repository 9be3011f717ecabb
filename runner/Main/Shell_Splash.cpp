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
void* s_imageData = nullptr;
size_t s_imageLength = 0;
void* s_texture = nullptr;
bool s_textureIsBuiltin = false;
int s_framesDrawn = 0;

void* SplashTexture()
{
    if (s_texture) return s_texture;
    if (GameHeader_Get().infoFlags & InfoFlag_BuiltinSplash) {
        s_texture = BuiltinImage_CreateTexture(17);
        s_textureIsBuiltin = true;
        return s_texture;
    }
    if (!s_imageData) s_imageData = LoadSave_ReadBundleFile("splash.png", &s_imageLength);
    if (s_imageData) s_texture = D3DTexture_CreateFromData(s_imageData, s_imageLength);
    s_textureIsBuiltin = false;
    return s_texture;
}
} // namespace

bool Splash_IsAvailable()
{
    if (GameHeader_Get().infoFlags & InfoFlag_BuiltinSplash) return true;
    return LoadSave_BundleFileExists("splash.png");
}

bool Splash_DrawFrame(int frame)
{
    if (frame < 0) {
        if (s_imageData) MemoryManager_Free(s_imageData);
        s_imageData = nullptr;
        s_imageLength = 0;
        if (s_texture && !s_textureIsBuiltin) {
            D3DTexture_Free(static_cast<PlatformTexture*>(s_texture));
            s_texture = nullptr;
        }
        return true;
    }
    if (!SplashTexture()) return false;
    // The letterboxed quad is drawn once the sprite batch exists.
    if (s_framesDrawn > 0) Timer_Sleep(500000);
    ++s_framesDrawn;
    return true;
}

void Runner_ShowSplash()
{
    if (Runner_IsHeadless() || !Splash_IsAvailable()) return;
    const bool filter = TextureFilter_GetCached();
    CGpuState::SetFilterAllSamplers(true);
    for (int frame = 0; frame < 5; ++frame) {
        Screen_BeginFrame();
        Draw_Clear(0xFF000000u);
        Splash_DrawFrame(frame);
        Screen_EndFrame(true);
        Runner_ProcessMessages();
    }
    CGpuState::SetFilterAllSamplers(filter);
    Splash_DrawFrame(-1);
}
