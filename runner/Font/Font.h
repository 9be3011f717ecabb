// Fonts and the text-drawing state: start-up, the archive reader, shutdown.
#pragma once
#include <cstddef>
#include <cstdint>

void Font_Shutdown();
void Font_InitTextures();
void Text_Shutdown();

// Main-pass reset and the FONT reader. A font whose record, glyphs or
// kerning pairs do not lie inside the chunk leaves its slot empty; false
// only for a chunk too short for its own offset list.
void Font_ResetAll();
// Starts the font library once a game (after each Font_ResetAll) first opens
// a font file, reporting on the console when it cannot start.
void Font_OpenLibrary();
// Font_ResetAll, and the settings of font files added later (anti-aliasing,
// texture page size) back to their start.
void Font_Reset();
bool Font_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
// The text-drawing state back to its start (game start).
void Text_ResetState();
