/*
 * Brings graphics up in a fixed order: an optional change of display mode, then the device on the
 * game's window, then the textures of backgrounds, sprites and fonts. A display mode that cannot
 * be set is only logged, while a device that does not start ends the step with false.
 */
#include "Run/Runner_InitGraphics.h"

#include "Archive/GameHeader.h"
#include "Background/Background.h"
#include "Debug/Console.h"
#include "Font/Font.h"
#include "Graphics/Display.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "Option/Runner_State.h"
#include "Run/Options_DisplayMode.h"
#include "Sprite/Sprite.h"

bool Runner_InitGraphics()
{
    // The display mode the options ask for, before the device is made on it.
    // A headless run leaves the desktop alone.
    const OptionsDisplayMode mode = Options_DisplayMode();
    if (mode.wanted && !Runner_IsHeadless() &&
        !Display_SetMode(mode.width, mode.height, mode.frequency, mode.colourDepth))
        Console_Quiet()->Output("Display mode %dx%d, %d Hz, %d bits not set: the desktop mode is left as it is\n",
                               mode.width, mode.height, mode.frequency, mode.colourDepth);
    Console_Quiet()->Output("GR_D3D_Init()\n");
    // The texture calls below come after the device, so a failure here returns before any of them
    // runs.
    if (!GR_D3D_Init(Window_GetHandle(), GameHeader_Get().windowWidth, GameHeader_Get().windowHeight,
                     GameHeader_Get().infoFlags))
        return false;
    Console_Quiet()->Output("Background_InitTextures()\n");
    Background_InitTextures();
    Console_Quiet()->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    Console_Quiet()->Output("Font_InitTextures()\n");
    Font_InitTextures();
    return true;
}
