// What the layer, element and tilemap declaration rows share: the exact
// argument count most of them check ("<name>() - <message>" through the
// error display, the result set first), the guard that lets a call through
// only when the layer or element its first argument names is there (before
// any other argument is read), and the true/false answer of the cell setters.
#pragma once
#include <climits>
#include <cstddef>
#include <string>

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"

namespace layer_bind {

// A builtin's name or message as a template argument.
template <std::size_t N>
struct Name {
    char text[N];
    constexpr Name(const char (&s)[N])
    {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// No value put in the result before the count is checked.
constexpr int kLeave = INT_MIN;

inline void Display(const std::string& text)
{
    Error_Display(text.c_str(), false);
}

inline void Notice(const char* text)
{
    Console_Debug()->Output("%s", text);
}

// Start in the result (unless kLeave), then exactly Count arguments.
template <Name Builtin, int32_t Count, int Start = -1, Name Message = "wrong number of arguments">
struct Counted {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        if (Start != kLeave) RValue_SetReal(result, Start);
        if (argc == Count) return true;
        Display(std::string(Builtin.text) + "() - " + Message.text);
        return false;
    }
};

// The count's guard, then Found(args) must hold: otherwise the notice
// Missing (none when empty) goes to the debug console, or to the error
// display when Shown, and the result stays as the count's guard left it.
template <class Count, bool (*Found)(const RValue*), Name Missing = "", bool Shown = false>
struct On {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        if (!Count::Runs(result, argc, args)) return false;
        if (Found(args)) return true;
        if (Missing.text[0] == '\0') return false;
        if (Shown) Display(Missing.text);
        else Notice(Missing.text);
        return false;
    }
};

// The same with false (a true/false value) in the result first.
template <Name Builtin, int32_t Count, Name Message = "wrong number of arguments">
struct CountedFalse {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        RValue_Release(result);
        result->val = 0.0;
        result->flags = 0;
        result->kind = VALUE_BOOL;
        return Counted<Builtin, Count, kLeave, Message>::Runs(result, argc, args);
    }
};

// A data word or colour: read as a signed whole number, its bits kept.
using Word = binding::Colour;

// An answer the script sees as true or false rather than 1 or 0.
using Truth = binding::Truth;

} // namespace layer_bind

// The element, tilemap and tile builtins, registered at their places among
// the layer builtins.
void Layer_RegisterBackgroundSpriteBuiltins();  // layer_background_*, layer_sprite_*
void Layer_RegisterTilemapBuiltins();           // instance_(de)activate_layer, tilemaps, draw_tile(map), tile words
void Layer_RegisterTileElementBuiltins();       // layer_tile_*
