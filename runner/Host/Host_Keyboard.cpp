/*
 * Translates SDL key symbols and scancodes into the runner's key codes and answers polled
 * questions about keys, Shift sides and Num Lock from SDL's state. Host_KeyCode is a plain lookup
 * over two constant tables; Host_KeyDirect goes the other way by translating each held key and
 * comparing the result with the wanted code. Posted keys take a separate path: they enter the
 * locked queue of Host_KeyQueue and don't touch SDL.
 */
#include "Host/Host_Keyboard.h"

#include <SDL.h>

#include <mutex>
#include <vector>

#include "Host/Host_KeyQueue.h"

namespace {

struct ScanRow {
    SDL_Scancode scancode;
    int code;
};

// Keys found by position; letters and digits come from the key symbol so a
// layout's letters keep their own codes.
constexpr ScanRow kScanRows[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},          {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_LSHIFT, 16},       {SDL_SCANCODE_RSHIFT, 16},      {SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_RCTRL, 17},        {SDL_SCANCODE_LALT, 18},        {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_PAGEUP, 33},      {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},        {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_RIGHT, 39},       {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},      {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},         {SDL_SCANCODE_RGUI, 92},        {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_KP_ENTER, 13},    {SDL_SCANCODE_F1, 112},
    {SDL_SCANCODE_F2, 113},          {SDL_SCANCODE_F3, 114},         {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116},          {SDL_SCANCODE_F6, 117},         {SDL_SCANCODE_F7, 118},
    {SDL_SCANCODE_F8, 119},          {SDL_SCANCODE_F9, 120},         {SDL_SCANCODE_F10, 121},
    {SDL_SCANCODE_F11, 122},         {SDL_SCANCODE_F12, 123},        {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},  {SDL_SCANCODE_SEMICOLON, 186},  {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},       {SDL_SCANCODE_MINUS, 189},      {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},       {SDL_SCANCODE_GRAVE, 192},      {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},   {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
};

struct KeypadRow {
    SDL_Scancode scancode;
    int withNumLock;
    int without;
};

// Without Num Lock a keypad key gives the code its navigation twin has in kScanRows: keypad 7
// gives 103 with it and 36, as Home, without. Keypad 5 gives 12, which kScanRows lacks.
constexpr KeypadRow kKeypadRows[] = {
    {SDL_SCANCODE_KP_0, 96, 45},  {SDL_SCANCODE_KP_1, 97, 35},  {SDL_SCANCODE_KP_2, 98, 40},
    {SDL_SCANCODE_KP_3, 99, 34},  {SDL_SCANCODE_KP_4, 100, 37}, {SDL_SCANCODE_KP_5, 101, 12},
    {SDL_SCANCODE_KP_6, 102, 39}, {SDL_SCANCODE_KP_7, 103, 36}, {SDL_SCANCODE_KP_8, 104, 38},
    {SDL_SCANCODE_KP_9, 105, 33}, {SDL_SCANCODE_KP_PERIOD, 110, 46},
};

bool VideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

int Host_KeyCode(int32_t keySymbol, int32_t scancode, bool numLock)
{
    // SDL's letter symbols run without gaps, so the distance from a carries over: d is 3 past
    // SDLK_a and gives 65 + 3 = 68.
    if (keySymbol >= SDLK_a && keySymbol <= SDLK_z) return 'A' + (keySymbol - SDLK_a);
    if (keySymbol >= SDLK_0 && keySymbol <= SDLK_9) return '0' + (keySymbol - SDLK_0);
    for (const KeypadRow& row : kKeypadRows)
        if (row.scancode == scancode) return numLock ? row.withNumLock : row.without;
    for (const ScanRow& row : kScanRows)
        if (row.scancode == scancode) return row.code;
    return 0;
}

void Host_PollShiftKeys(bool* left, bool* right)
{
    *left = *right = false;
    if (!VideoUp()) return;
    // The array belongs to SDL and isn't freed here; it changes as SDL processes events.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    *left = state[SDL_SCANCODE_LSHIFT] != 0;
    *right = state[SDL_SCANCODE_RSHIFT] != 0;
}

bool Host_GetNumLock()
{
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

void Host_SetNumLock(bool on)
{
    const int mods = SDL_GetModState();
    // Only the Num Lock bit changes, so modifiers such as a held Shift keep their state.
    SDL_SetModState(SDL_Keymod(on ? (mods | KMOD_NUM) : (mods & ~KMOD_NUM)));
}

bool Host_KeyDirect(int32_t code)
{
    if (!VideoUp() || code < 0 || code > 255) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const bool numLock = Host_GetNumLock();
    for (int s = 0; s < count; ++s) {
        if (!state[s]) continue;
        // The symbol follows the current layout, which Host_KeyCode needs for letters and digits.
        const SDL_Keycode symbol = SDL_GetKeyFromScancode(SDL_Scancode(s));
        if (Host_KeyCode(symbol, s, numLock) == code) return true;
        // The tables give both sides of a modifier one code, so codes 160 to 165 are matched by
        // scancode: with left Shift held, 16 and 160 answer true and 161 false.
        if ((code == 160 && s == SDL_SCANCODE_LSHIFT) || (code == 161 && s == SDL_SCANCODE_RSHIFT) ||
            (code == 162 && s == SDL_SCANCODE_LCTRL) || (code == 163 && s == SDL_SCANCODE_RCTRL) ||
            (code == 164 && s == SDL_SCANCODE_LALT) || (code == 165 && s == SDL_SCANCODE_RALT))
            return true;
    }
    return false;
}

void Host_PostKey(int32_t code, bool down)
{
    HostKeyQueue_Push(code, down);
}
