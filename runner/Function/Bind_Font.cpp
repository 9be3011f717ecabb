// The font builtins, one declaration each, in the order of their ids: the
// font table, font files and sprite fonts.
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Font/Font_Query.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Sprite/Sprite_Table.h"

using namespace binding;

namespace {

// Named arrays rather than literals in the rows, because C++ does not accept a string literal as a
// template argument, and IfExists takes its message as one.
constexpr char kNoSprite[] = "Trying to create font from non-existing sprite.";
constexpr char kNoFontToDelete[] = "Trying to delete non-existing font.";

// A replaced font must exist (reported, the call goes on) and so must the
// sprite of argument 1 (reported, the answer is 0).
struct IfReplaceable {
    // Returning false skips the bound function, and the script gets the result set here.
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        // Set before any check, so the refusal below already has its answer.
        RValue_SetReal(result, 0);
        // Only reports, so the bound function may still be called with an id that Font_Exists
        // refused. If the sprite is missing too, both errors are reported, the font's first.
        if (!Font_Exists(Arg_GetInt32(args, 0))) Error_ReportRuntime("Trying to replace non-existing font.", false);
        if (Sprite_Exists(Arg_GetInt32(args, 1))) return true;
        Error_ReportRuntime("Trying to replace font from non-existing sprite.", false);
        return false;
    }
};

} // namespace

// Registers the font builtins, with guards on the rows that need an existing sprite or font before
// they run.
void Function_Font_Register()
{
    Bind<Font_Exists>("font_exists", 1, 0);
    Bind<Font_GetName>("font_name", 1, 0);
    Bind<Font_GetName>("font_get_name", 1, 0);
    Bind<Font_GetFontName>("font_get_fontname", 1, 0);
    Bind<Font_GetSize>("font_get_size", 1, 0);
    Bind<Font_GetBold>("font_get_bold", 1, 0);
    Bind<Font_GetItalic>("font_get_italic", 1, 0);
    Bind<Font_GetFirst>("font_get_first", 1, 0);
    Bind<Font_GetLast>("font_get_last", 1, 0);
    Bind<Font_SetFileAntialias>("font_add_enable_aa", 1, 0);
    Bind<Font_GetFileAntialias>("font_add_get_enable_aa", 0, 0);
    Bind<Font_AddFile, Always, TextOrEmpty, Int, Bool, Bool, Int, Int>("font_add", 6, 0);
    Bind<Font_AddSprite, IfExists<0, Sprite_Exists, kNoSprite, -1>>("font_add_sprite", 4, 0);
    // The extended forms name their readers because argument 1 is a text here.
    Bind<Font_AddSpriteExt, IfExists<0, Sprite_Exists, kNoSprite, -1>, Int, TextOrEmpty, Bool, Int>(
        "font_add_sprite_ext", 4, 0);
    Bind<Font_ReplaceSprite, IfReplaceable>("font_replace_sprite", 5, 0);
    // The same list as font_add_sprite_ext with the font id in front. That moves the sprite from
    // argument 0 to 1, where IfReplaceable looks for it.
    Bind<Font_ReplaceSpriteExt, IfReplaceable, Int, Int, TextOrEmpty, Bool, Int>("font_replace_sprite_ext", 5, 0);
    Bind<Font_Delete, IfExists<0, Font_Exists, kNoFontToDelete, 0>>("font_delete", 1, 0);
    Bind<Font_SetTexturePageSize, Always, Int>("font_set_dynamic_texture_size", 1, 0);
    Bind<Font_GetTexturePageSize>("font_get_dynamic_texture_size", 0, 0);
}
