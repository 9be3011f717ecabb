// The system clipboard's text, as the game reads and writes it.
#pragma once
#include <string>

bool Clipboard_HasText();
// The clipboard's text, or "" when it holds none.
std::string Clipboard_GetText();
void Clipboard_SetText(const char* text);
