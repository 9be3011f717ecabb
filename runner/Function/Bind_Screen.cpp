// Screen captures and screen pixels: screen_save, screen_save_part and
// draw_getpixel read the frame, or the surface set as the target
// (Graphics/Screen_Script, Room/View_Pixel).
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Graphics/Screen_Script.h"
#include "Room/View_Pixel.h"

void Function_Screen_Register()
{
    Bind<Screen_Save>("screen_save", 1, 0);
    Bind<Screen_SavePart>("screen_save_part", 5, 0);
    Bind<View_PixelAt>("draw_getpixel_ext", 2, 0);
    Bind<View_PixelColourAt>("draw_getpixel", 2, 0);
}
