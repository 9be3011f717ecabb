/*
 * Stands in for four drawing builtins and keeps what the game passed to them. Install registers
 * the handlers, each handler hands its arguments to Record, and Record appends one entry to a
 * single list shared by the whole file. The query functions scan that list in call order, so a
 * test clears it before the frames it wants to examine.
 */
#include "game/DrawRecorder.h"

#include "Font/Text.h"
#include "kit/Kit.h"

namespace drawrec {

namespace {

std::vector<Drawn> s_calls;

void Record(const char* fn, int32_t argc, RValue* args, int textArg)
{
    Drawn d{fn, {}, ""};
    for (int32_t i = 0; i < argc; ++i) {
        d.args.push_back(kit::Num(args[i]));
        // A text argument that is not a string is stored through std::to_string, so the number 24
        // is recorded as "24.000000".
        if (i == textArg)
            d.text = kit::IsString(args[i]) ? kit::Text(args[i]) : std::to_string(kit::Num(args[i]));
    }
    if (textArg >= 0 && argc > textArg) {
        // draw_text_ext wraps at its fifth argument.
        const int32_t wrap = argc >= 5 ? int32_t(kit::Num(args[4])) : -1;
        const double width = Text_GetWidth(d.text.c_str(), -1, wrap);
        const int32_t align = Text_GetHAlign();
        // Alignment 1 centres on x and 2 ends at x: with x 100 and width 40 the text spans 80 to
        // 120, or 60 to 100.
        d.left = d.args[0] - (align == 1 ? width / 2 : align == 2 ? width : 0);
        d.right = d.left + width;
    }
    s_calls.push_back(d);
}

void DrawText(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Record("draw_text", argc, args, 2);
    RValue_SetReal(r, 0);
}

void DrawTextExt(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Record("draw_text_ext", argc, args, 2);
    RValue_SetReal(r, 0);
}

void DrawSprite(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Index -1 means no text argument, so left and right stay 0.
    Record("draw_sprite", argc, args, -1);
    RValue_SetReal(r, 0);
}

void DrawSpriteExt(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Record("draw_sprite_ext", argc, args, -1);
    RValue_SetReal(r, 0);
}

} // namespace

void Install(vg::GameOptions& options)
{
    s_calls.clear();
    options.builtins.push_back({"draw_text", &DrawText});
    options.builtins.push_back({"draw_text_ext", &DrawTextExt});
    options.builtins.push_back({"draw_sprite", &DrawSprite});
    options.builtins.push_back({"draw_sprite_ext", &DrawSpriteExt});
}

void Clear() { s_calls.clear(); }

// This is the live list: a later draw or Clear changes it under the caller.
const std::vector<Drawn>& Calls() { return s_calls; }

std::vector<std::string> TextsAt(double x, double y)
{
    std::vector<std::string> out;
    // Coordinates must match exactly, and draw_text_ext entries are passed over.
    for (const Drawn& d : s_calls)
        if (d.fn == "draw_text" && d.args.size() >= 2 && d.args[0] == x && d.args[1] == y) out.push_back(d.text);
    return out;
}

bool Drew(const std::string& text)
{
    for (const Drawn& d : s_calls)
        if (d.fn == "draw_text" && d.text == text) return true;
    return false;
}

std::vector<Drawn> Sprites(int sprite)
{
    std::vector<Drawn> out;
    for (const Drawn& d : s_calls)
        if ((d.fn == "draw_sprite" || d.fn == "draw_sprite_ext") && !d.args.empty() && d.args[0] == sprite)
            out.push_back(d);
    return out;
}

} // namespace drawrec
