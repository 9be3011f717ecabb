// Screen captures shared by the capture builtins.
#pragma once

// Reads the client-area rectangle and writes it as an opaque PNG at the size
// actually read; nothing when nothing could be read or the name is null.
void Screen_SaveToPng(const char* name, int x, int y, int w, int h);
