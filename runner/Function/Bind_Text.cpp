// The text builtins, one declaration each, in the order of their ids: the
// text state, measuring and the draw_text family (each colour form under
// both spellings).
#include "Code/ArgReaders.h"
#include "Code/Value_ToNewText.h"
#include "Font/Text.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Platform/MemoryManager.h"

using namespace binding;

namespace {

// The text a draw builtin draws: any value as its text, never reported,
// held for the call.
struct DrawnText {
    static constexpr bool kTakesArgument = true;
    // Owns the text made for one argument. It has to live until the draw call returns, because the
    // function is handed only a bare pointer into it.
    struct Held {
        explicit Held(const RValue* value) : text(Value_ToNewText(value)) {}
        // The buffer passes to the new holder and the old one is left null, so the text is freed
        // once.
        Held(Held&& from) noexcept : text(from.text) { from.text = nullptr; }
        // A copy would leave two holders freeing the same buffer, and assignment would drop the
        // one already held, so only move construction is allowed.
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        Held& operator=(Held&&) = delete;
        ~Held() { MemoryManager_Free(text); }
        // Lets the holder be passed where the draw functions expect a const char*. The pointer
        // must not be kept beyond the call.
        operator const char*() const { return text; }
        char* text;
    };
    static Held Read(const RValue* args, int index, int32_t) { return Held(&args[index]); }
};

using Whole = Fixed<-1>;  // no separation or width given: the font's own, no wrapping

} // namespace

void Function_Text_Register()
{
    Bind<Text_SetFont>("draw_set_font", 1, 0);
    Bind<Text_SetHAlign>("draw_set_halign", 1, 0);
    Bind<Text_SetVAlign>("draw_set_valign", 1, 0);
    // The same measurement as the _ext form with both settings at -1: string_width("abc") calls
    // Text_GetWidth("abc", -1, -1).
    Bind<Text_GetWidth, Always, ArgText, Whole, Whole>("string_width", 1, 0);
    Bind<Text_GetHeight, Always, ArgText, Whole, Whole>("string_height", 1, 0);
    Bind<Text_GetWidth, Always, ArgText, Int, Int>("string_width_ext", 3, 0);
    Bind<Text_GetHeight, Always, ArgText, Int, Int>("string_height_ext", 3, 0);
    Bind<Text_Draw, Always, Float, Float, DrawnText, Whole, Whole>("draw_text", 3, 0);
    Bind<Text_Draw, Always, Float, Float, DrawnText, Int, Int>("draw_text_ext", 5, 0);
    // The two Whole values take no script argument, so the fourth argument is the first scale
    // factor here, but the separation in the _ext form below.
    Bind<Text_DrawTransformed, Always, Float, Float, DrawnText, Whole, Whole, Float, Float, Float>(
        "draw_text_transformed", 6, 0);
    Bind<Text_DrawTransformed, Always, Float, Float, DrawnText, Int, Int, Float, Float, Float>(
        "draw_text_ext_transformed", 8, 0);
    // The spellings are registered one after the other with the same binding. Ids follow the order
    // of registration, so swapping the names would swap their ids.
    for (const char* name : {"draw_text_color", "draw_text_colour"})
        Bind<Text_DrawColoured, Always, Float, Float, DrawnText, Whole, Whole, Colour, Colour, Colour, Colour, Float>(
            name, 8, 0);
    for (const char* name : {"draw_text_transformed_color", "draw_text_transformed_colour"})
        Bind<Text_DrawTransformedColoured, Always, Float, Float, DrawnText, Whole, Whole, Float, Float, Float, Colour,
             Colour, Colour, Colour, Float>(name, 11, 0);
    for (const char* name : {"draw_text_ext_color", "draw_text_ext_colour"})
        Bind<Text_DrawColoured, Always, Float, Float, DrawnText, Int, Int, Colour, Colour, Colour, Colour, Float>(name, 10,
                                                                                                             0);
    // The fullest form: position and text (3), separation and width (2), scales and angle (3),
    // four corner colours and alpha (5) make 13.
    for (const char* name : {"draw_text_ext_transformed_color", "draw_text_ext_transformed_colour"})
        Bind<Text_DrawTransformedColoured, Always, Float, Float, DrawnText, Int, Int, Float, Float, Float, Colour,
             Colour, Colour, Colour, Float>(name, 13, 0);
}
