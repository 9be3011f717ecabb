// Fonts and the text-drawing state.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Font_Shutdown();
void Font_InitTextures();
void Text_Shutdown();
