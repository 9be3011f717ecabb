// The TrueType files the game loads from its own folder for Japanese, Chinese
// and Korean, taken from the system's font packages; the same files draw the
// packed labels of those languages.
#pragma once
#include <string>

namespace pack {

struct GameFont {
    const char* file;       // name beside the game, under "Fonts/"
    const char* source;     // the installed file it is copied from
    const char* copyright;  // the package's copyright file, shipped beside it
};

// The font of a language index (10 Japanese, 11 Chinese, 12 Korean), or null.
const GameFont* GameFonts_ForLanguage(int language);

// Copies the three fonts and their copyright files into the folder ("Fonts"
// beside the game). A missing source is an error naming the file.
bool GameFonts_Copy(const std::string& outFolder, std::string& error);

} // namespace pack
