// The table of the ten best scores with player names, kept between runs in
// "hiscore.dat" in the save area, and the display settings the high-score
// builtins accept.
#pragma once
#include <cstdint>
#include <string>

constexpr int HighScore_Entries = 10;

// Every entry becomes (the nobody text, 0); the changed flag stays as it is.
void HighScore_Clear();
// The score goes in after every entry that is at least as high; entry 10
// drops out. Nothing happens when no entry is lower.
void HighScore_Add(const char* name, int32_t score);
// Positions 1-10; outside them 0 and an empty text.
int32_t HighScore_GetScore(int32_t position);
std::string HighScore_GetName(int32_t position);
// Whether the entry has a name at all.
bool HighScore_HasName(int32_t position);
bool HighScore_Changed();

// Reads a table file over the table: a missing file, a wrong tag or a
// recorded length beyond the file leaves it unchanged; an entry running past
// the end stops the reading. The changed flag is cleared in every case.
void HighScore_ReadFile(const std::string& path);
// Writes the table whole or not at all (the old file stays when the write
// fails); the changed flag is cleared in every case.
void HighScore_WriteFile(const std::string& path);
// Names at x1 and scores ending at x2, one row every (y2 - y1) / 10 pixels
// from y1, in the current font, colour and alignment.
void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// "hiscore.dat" in the save area.
void HighScore_Load();
void HighScore_SaveIfChanged();
// The table image as it is written.
std::string HighScore_Encode();

struct HighScoreSettings {
    int32_t background = -1;
    bool border = true;
    int32_t backColour = 15793151;
    int32_t newColour = 255;
    int32_t otherColour = 0;
    std::string fontName = "Times New Roman";
    int32_t fontSize = 12;
    std::string caption = "Top Ten Players";
    std::string nobody = "<nobody>";
    std::string escape = "press <Escape> to close";
};

const HighScoreSettings& HighScore_Settings();
HighScoreSettings& HighScore_EditSettings();
// Empty table, unchanged, default settings.
void HighScore_Reset();
