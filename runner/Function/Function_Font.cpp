// The font builtins: the font table, font files and sprite fonts.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Translates script calls on fonts into calls on the font table, with arguments read by index and
// null strings turned into empty ones here. The query calls fetch the font through FontArg and
// answer a bad index with a neutral value instead of an error. The calls that add from a sprite,
// replace or delete set a failure result first, then check their font or sprite and report a
// runtime error if it is missing. Antialiasing and the texture page size are settings outside
// single fonts, each with a set and a get call.
const char* Text(RValue* args, int i)
{
    const char* text = Arg_GetString(args, i);
    return text ? text : "";
}

// The font of argument 0, or null for a bad index.
CFontBR* FontArg(RValue* args)
{
    return Font_Get(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_FontExists)
{
    RValue_SetReal(result, Font_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_FontGetName)
{
    RValue_SetString(result, Font_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_FontGetFontName)
{
    const CFontBR* f = FontArg(args);
    // Two cases share the empty string: an index without a font, and a font whose m_name is null.
    RValue_SetString(result, f && f->m_name ? f->m_name : "");
}

FUNCTION_BUILTIN(F_FontGetSize)
{
    const CFontBR* f = FontArg(args);
    // A bad index gives 0 here, while the two character range calls below use -1.
    RValue_SetReal(result, f ? f->m_size : 0);
}

FUNCTION_BUILTIN(F_FontGetBold)
{
    const CFontBR* f = FontArg(args);
    RValue_SetReal(result, f && f->m_bold ? 1 : 0);
}

FUNCTION_BUILTIN(F_FontGetItalic)
{
    const CFontBR* f = FontArg(args);
    RValue_SetReal(result, f && f->m_italic ? 1 : 0);
}

FUNCTION_BUILTIN(F_FontGetFirst)
{
    const CFontBR* f = FontArg(args);
    // -1 marks a bad index, since 0 could be a real character code.
    RValue_SetReal(result, f ? f->m_first : -1);
}

FUNCTION_BUILTIN(F_FontGetLast)
{
    const CFontBR* f = FontArg(args);
    RValue_SetReal(result, f ? f->m_last : -1);
}

FUNCTION_BUILTIN(F_FontAddEnableAa)
{
    // Changes a shared setting, not a font, and is read back by font_add_get_enable_aa.
    Font_SetFileAntialias(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_FontAddGetEnableAa)
{
    RValue_SetReal(result, Font_GetFileAntialias() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_FontAdd)
{
    // The file name goes through Text, so a null string reaches Font_AddFile as "". Its return
    // value is passed on unchanged, and no check is made here first.
    RValue_SetReal(result, Font_AddFile(Text(args, 0), Arg_GetInt32(args, 1), Arg_GetBool(args, 2),
                                        Arg_GetBool(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

// The index i differs by caller: the sprite is argument 0 when adding a font and argument 1 when
// replacing one. On false the error has been reported, and the caller only has to return.
bool SpriteExists(RValue* args, int i, const char* message)
{
    if (Sprite_Exists(Arg_GetInt32(args, i))) return true;
    Error_ReportRuntime(message, false);
    return false;
}

FUNCTION_BUILTIN(F_FontAddSprite)
{
    // Set before the check so that a missing sprite leaves -1 with the script.
    RValue_SetReal(result, -1);
    if (!SpriteExists(args, 0, "Trying to create font from non-existing sprite.")) return;
    RValue_SetReal(result, Font_AddSprite(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetBool(args, 2),
                                          Arg_GetInt32(args, 3)));
}

FUNCTION_BUILTIN(F_FontAddSpriteExt)
{
    RValue_SetReal(result, -1);
    if (!SpriteExists(args, 0, "Trying to create font from non-existing sprite.")) return;
    // Argument 1 is text here, where font_add_sprite takes a number; the other arguments keep
    // their places.
    RValue_SetReal(result, Font_AddSpriteExt(Arg_GetInt32(args, 0), Text(args, 1), Arg_GetBool(args, 2),
                                             Arg_GetInt32(args, 3)));
}

// The checks both replace builtins make; false when the call ends there.
bool ReplaceChecks(RValue* args)
{
    // A missing font is reported but does not end the call. The sprite check alone decides the
    // return value, so when both are missing two errors are reported.
    if (!Font_Exists(Arg_GetInt32(args, 0))) Error_ReportRuntime("Trying to replace non-existing font.", false);
    return SpriteExists(args, 1, "Trying to replace font from non-existing sprite.");
}

FUNCTION_BUILTIN(F_FontReplaceSprite)
{
    // The replace calls start from 0 as their failure value, unlike the add calls with -1, because
    // they return no new font index to confuse it with.
    RValue_SetReal(result, 0);
    if (!ReplaceChecks(args)) return;
    RValue_SetReal(result, Font_ReplaceSprite(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                              Arg_GetBool(args, 3), Arg_GetInt32(args, 4)));
}

FUNCTION_BUILTIN(F_FontReplaceSpriteExt)
{
    RValue_SetReal(result, 0);
    if (!ReplaceChecks(args)) return;
    // Font and sprite come first, which shifts the text to argument 2, one place later than in
    // font_add_sprite_ext.
    RValue_SetReal(result, Font_ReplaceSpriteExt(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Text(args, 2),
                                                 Arg_GetBool(args, 3), Arg_GetInt32(args, 4)));
}

FUNCTION_BUILTIN(F_FontDelete)
{
    // 0 remains the answer when the font does not exist; otherwise the return value of Font_Delete
    // replaces it.
    RValue_SetReal(result, 0);
    if (!Font_Exists(Arg_GetInt32(args, 0))) {
        Error_ReportRuntime("Trying to delete non-existing font.", false);
        return;
    }
    RValue_SetReal(result, Font_Delete(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_FontSetDynamicTextureSize)
{
    // The value goes through a setter, while the get call below reads the variable
    // Font_TexturePageSize directly. Keep both on the same variable when changing either.
    Font_SetTexturePageSize(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_FontGetDynamicTextureSize)
{
    RValue_SetReal(result, double(Font_TexturePageSize));
}

} // namespace

void Function_Font_Register()
{
    Builtin_Register("font_exists", F_FontExists, 1, 0);
    // font_name and font_get_name are two script names for the same function, so a change to it
    // affects both.
    Builtin_Register("font_name", F_FontGetName, 1, 0);
    Builtin_Register("font_get_name", F_FontGetName, 1, 0);
    Builtin_Register("font_get_fontname", F_FontGetFontName, 1, 0);
    Builtin_Register("font_get_size", F_FontGetSize, 1, 0);
    Builtin_Register("font_get_bold", F_FontGetBold, 1, 0);
    Builtin_Register("font_get_italic", F_FontGetItalic, 1, 0);
    Builtin_Register("font_get_first", F_FontGetFirst, 1, 0);
    Builtin_Register("font_get_last", F_FontGetLast, 1, 0);
    Builtin_Register("font_add_enable_aa", F_FontAddEnableAa, 1, 0);
    Builtin_Register("font_add_get_enable_aa", F_FontAddGetEnableAa, 0, 0);
    // The number after each function matches the arguments its body reads: font_add uses indices 0
    // to 5, so it is registered with 6. Change both together.
    Builtin_Register("font_add", F_FontAdd, 6, 0);
    Builtin_Register("font_add_sprite", F_FontAddSprite, 4, 0);
    Builtin_Register("font_add_sprite_ext", F_FontAddSpriteExt, 4, 0);
    Builtin_Register("font_replace_sprite", F_FontReplaceSprite, 5, 0);
    Builtin_Register("font_replace_sprite_ext", F_FontReplaceSpriteExt, 5, 0);
    Builtin_Register("font_delete", F_FontDelete, 1, 0);
    Builtin_Register("font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1, 0);
    Builtin_Register("font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0, 0);
}
