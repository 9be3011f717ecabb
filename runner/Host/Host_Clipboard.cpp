/*
 * Reads and writes the clipboard's text through SDL, checking before each access that SDL's video
 * subsystem is running.
 */
#include "Host/Host_Clipboard.h"

#include <SDL.h>

namespace {

bool ClipboardReachable()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

bool Host_Clipboard_HasText()
{
    return ClipboardReachable() && SDL_HasClipboardText() == SDL_TRUE;
}

bool Host_Clipboard_GetText(std::string* text)
{
    text->clear();
    if (!ClipboardReachable() || SDL_HasClipboardText() != SDL_TRUE) return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return false;
    text->assign(utf8);
    // SDL allocated this text, so SDL_free releases it once copied.
    SDL_free(utf8);
    return true;
}

bool Host_Clipboard_SetText(const char* text)
{
    if (!text || !ClipboardReachable()) return false;
    return SDL_SetClipboardText(text) == 0;
}
