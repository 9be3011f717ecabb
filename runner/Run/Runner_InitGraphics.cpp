#include "Run/Runner_InitGraphics.h"

#include "Archive/GameHeader.h"
#include "Background/Background.h"
#include "Debug/Console.h"
#include "Font/Font.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "Sprite/Sprite.h"

bool Runner_InitGraphics()
{
    // The display-mode options are applied here once the options chunk is read.
    g_QuietConsole->Output("GR_D3D_Init()\n");
    if (!GR_D3D_Init(Window_GetHandle(), g_GameHeader.windowWidth, g_GameHeader.windowHeight,
                     g_GameHeader.infoFlags))
        return false;
    g_QuietConsole->Output("Background_InitTextures()\n");
    Background_InitTextures();
    g_QuietConsole->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    g_QuietConsole->Output("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}
