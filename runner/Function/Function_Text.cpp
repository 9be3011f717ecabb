// The text builtins: the text state, measuring and the draw_text family.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/Value_ToNewText.h"
#include "Font/Text.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Text.h"
#include "Platform/MemoryManager.h"

namespace {

// The text a draw builtin draws: any value as its text.
struct DrawnText {
    explicit DrawnText(const RValue* value) : text(Value_ToNewText(value)) {}
    ~DrawnText() { MemoryManager_Free(text); }
    DrawnText(const DrawnText&) = delete;
    DrawnText& operator=(const DrawnText&) = delete;
    char* text;
};

float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

int32_t I(RValue* args, int i)
{
    return Arg_GetInt32(args, i);
}

uint32_t C(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}

FUNCTION_BUILTIN(F_DrawSetFont)
{
    Text_SetFont(I(args, 0));
}

FUNCTION_BUILTIN(F_DrawSetHAlign)
{
    Text_SetHAlign(I(args, 0));
}

FUNCTION_BUILTIN(F_DrawSetVAlign)
{
    Text_SetVAlign(I(args, 0));
}

FUNCTION_BUILTIN(F_StringWidth)
{
    RValue_SetReal(result, Text_GetWidth(Arg_GetString(args, 0), -1, -1));
}

FUNCTION_BUILTIN(F_StringHeight)
{
    RValue_SetReal(result, Text_GetHeight(Arg_GetString(args, 0), -1, -1));
}

FUNCTION_BUILTIN(F_StringWidthExt)
{
    RValue_SetReal(result, Text_GetWidth(Arg_GetString(args, 0), I(args, 1), I(args, 2)));
}

FUNCTION_BUILTIN(F_StringHeightExt)
{
    RValue_SetReal(result, Text_GetHeight(Arg_GetString(args, 0), I(args, 1), I(args, 2)));
}

FUNCTION_BUILTIN(F_DrawText)
{
    DrawnText t(&args[2]);
    Text_Draw(F(args, 0), F(args, 1), t.text, -1, -1);
}

FUNCTION_BUILTIN(F_DrawTextExt)
{
    DrawnText t(&args[2]);
    Text_Draw(F(args, 0), F(args, 1), t.text, I(args, 3), I(args, 4));
}

FUNCTION_BUILTIN(F_DrawTextTransformed)
{
    DrawnText t(&args[2]);
    Text_DrawTransformed(F(args, 0), F(args, 1), t.text, -1, -1, F(args, 3), F(args, 4), F(args, 5));
}

FUNCTION_BUILTIN(F_DrawTextExtTransformed)
{
    DrawnText t(&args[2]);
    Text_DrawTransformed(F(args, 0), F(args, 1), t.text, I(args, 3), I(args, 4), F(args, 5), F(args, 6),
                         F(args, 7));
}

FUNCTION_BUILTIN(F_DrawTextColour)
{
    DrawnText t(&args[2]);
    Text_DrawColoured(F(args, 0), F(args, 1), t.text, -1, -1, C(args, 3), C(args, 4), C(args, 5), C(args, 6),
                      F(args, 7));
}

FUNCTION_BUILTIN(F_DrawTextTransformedColour)
{
    DrawnText t(&args[2]);
    Text_DrawTransformedColoured(F(args, 0), F(args, 1), t.text, -1, -1, F(args, 3), F(args, 4), F(args, 5),
                                 C(args, 6), C(args, 7), C(args, 8), C(args, 9), F(args, 10));
}

FUNCTION_BUILTIN(F_DrawTextExtColour)
{
    DrawnText t(&args[2]);
    Text_DrawColoured(F(args, 0), F(args, 1), t.text, I(args, 3), I(args, 4), C(args, 5), C(args, 6), C(args, 7),
                      C(args, 8), F(args, 9));
}

FUNCTION_BUILTIN(F_DrawTextExtTransformedColour)
{
    DrawnText t(&args[2]);
    Text_DrawTransformedColoured(F(args, 0), F(args, 1), t.text, I(args, 3), I(args, 4), F(args, 5), F(args, 6),
                                 F(args, 7), C(args, 8), C(args, 9), C(args, 10), C(args, 11), F(args, 12));
}

void Both(const char* american, const char* british, BuiltinHandler handler, int32_t argc)
{
    Builtin_Register(american, handler, argc, 0);
    Builtin_Register(british, handler, argc, 0);
}

} // namespace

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

void Function_Text_Register()
{
    Builtin_Register("draw_set_font", F_DrawSetFont, 1, 0);
    Builtin_Register("draw_set_halign", F_DrawSetHAlign, 1, 0);
    Builtin_Register("draw_set_valign", F_DrawSetVAlign, 1, 0);
    Builtin_Register("string_width", F_StringWidth, 1, 0);
    Builtin_Register("string_height", F_StringHeight, 1, 0);
    Builtin_Register("string_width_ext", F_StringWidthExt, 3, 0);
    Builtin_Register("string_height_ext", F_StringHeightExt, 3, 0);
    Builtin_Register("draw_text", F_DrawText, 3, 0);
    Builtin_Register("draw_text_ext", F_DrawTextExt, 5, 0);
    Builtin_Register("draw_text_transformed", F_DrawTextTransformed, 6, 0);
    Builtin_Register("draw_text_ext_transformed", F_DrawTextExtTransformed, 8, 0);
    Both("draw_text_color", "draw_text_colour", F_DrawTextColour, 8);
    Both("draw_text_transformed_color", "draw_text_transformed_colour", F_DrawTextTransformedColour, 11);
    Both("draw_text_ext_color", "draw_text_ext_colour", F_DrawTextExtColour, 10);
    Both("draw_text_ext_transformed_color", "draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13);
}
