// The system clipboard's text. It is reachable only while the host has a
// video connection (a window); without one every call fails and the
// clipboard is left alone.
#pragma once
#include <string>

// True when the clipboard holds text.
bool Host_Clipboard_HasText();
// The clipboard's text in UTF-8; false (text emptied) when none can be read.
bool Host_Clipboard_GetText(std::string* text);
// Puts the UTF-8 text on the clipboard; an empty text empties it. False when
// the clipboard cannot be reached.
bool Host_Clipboard_SetText(const char* text);
