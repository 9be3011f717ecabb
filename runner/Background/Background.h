// The background table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Background_Shutdown();
void Background_InitTextures();
