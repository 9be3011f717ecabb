// The high-score table as the script shows, sets up and reads it.
#pragma once
#include <cstdint>

// Showing the table shows nothing here; like a shown one it ends with the
// input cleared. The time limit is read and not used.
void HighScore_Show(double limit);
void HighScore_ShowWith(double limit, int32_t background, bool border, int32_t newColour, int32_t otherColour,
                        const char* fontName, int32_t fontSize);

void HighScore_SetBackground(int32_t background);
void HighScore_SetBorder(bool border);
void HighScore_SetFont(const char* name, int32_t size);
void HighScore_SetStrings(const char* caption, const char* nobody, const char* escape);
void HighScore_SetColours(int32_t back, int32_t newColour, int32_t otherColour);

// Adds the game's score under the name "DEFAULT", then clears the input.
void HighScore_AddCurrent();

// The name at a position (1 to HighScore_Entries): null for an entry without
// a name, empty outside the table. Valid until the next call.
const char* HighScore_NameText(int32_t position);
