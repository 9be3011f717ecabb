#include "Function/Function_Groups.h"

// The display, window, drawing, colour, blend and text builtins are registered here.
void Function_Graphics_Register()
{
    Function_Texture_Register();
    Function_Display_Register();
    Function_Surface_Register();
    Function_Screen_Register();
    Function_Sprite_Draw_Register();
    Function_Draw_Register();
    Function_Tile_Register();
}
