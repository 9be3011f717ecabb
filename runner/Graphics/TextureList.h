// The runner's texture list.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void TextureList_FreeAll();
