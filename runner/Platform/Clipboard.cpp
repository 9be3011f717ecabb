/*
 * Forwards clipboard calls to the host layer; text stays empty unless the host fills it.
 */
#include "Platform/Clipboard.h"

#include "Host/Host_Clipboard.h"

bool Clipboard_HasText()
{
    return Host_Clipboard_HasText();
}

std::string Clipboard_GetText()
{
    std::string text;
    Host_Clipboard_GetText(&text);
    return text;
}

void Clipboard_SetText(const char* text)
{
    Host_Clipboard_SetText(text);
}
