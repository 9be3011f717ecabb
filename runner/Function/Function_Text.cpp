// The text-state entries of compiled game code; the text builtins are rows
// of Bind_Text.cpp.
#include "Function/Function_Text.h"

#include "Font/Text.h"

void draw_set_font_direct(int32_t font)
{
    Text_SetFont(font);
}

void draw_set_halign_direct(int32_t value)
{
    Text_SetHAlign(value);
}

void draw_set_valign_direct(int32_t value)
{
    Text_SetVAlign(value);
}
