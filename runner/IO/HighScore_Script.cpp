/*
 * Lets a script change the high-score settings, add the current score and read names, all by way
 * of the HighScore functions and without state of its own beyond one text buffer.
 */
#include "IO/HighScore_Script.h"

#include <string>

#include "IO/HighScore.h"
#include "IO/Input_Events.h"
#include "Option/Run_State.h"

void HighScore_Show(double)
{
    IO_ResetState();
}

void HighScore_ShowWith(double, int32_t background, bool border, int32_t newColour, int32_t otherColour,
                        const char* fontName, int32_t fontSize)
{
    HighScoreSettings& s = HighScore_EditSettings();
    s.background = background;
    s.border = border;
    s.newColour = newColour;
    s.otherColour = otherColour;
    s.fontName = fontName;
    s.fontSize = fontSize;
    IO_ResetState();
}

void HighScore_SetBackground(int32_t background)
{
    HighScore_EditSettings().background = background;
}

void HighScore_SetBorder(bool border)
{
    HighScore_EditSettings().border = border;
}

// The name is copied into a std::string, so it must not be null but need not outlive the call.
void HighScore_SetFont(const char* name, int32_t size)
{
    HighScore_EditSettings().fontName = name;
    HighScore_EditSettings().fontSize = size;
}

// A new nobody text reaches the entries only at the next HighScore_Clear.
void HighScore_SetStrings(const char* caption, const char* nobody, const char* escape)
{
    HighScoreSettings& s = HighScore_EditSettings();
    s.caption = caption;
    s.nobody = nobody;
    s.escape = escape;
}

void HighScore_SetColours(int32_t back, int32_t newColour, int32_t otherColour)
{
    HighScoreSettings& s = HighScore_EditSettings();
    s.backColour = back;
    s.newColour = newColour;
    s.otherColour = otherColour;
}

void HighScore_AddCurrent()
{
    HighScore_Add("DEFAULT", int32_t(RunState_Get().score));
    IO_ResetState();
}

const char* HighScore_NameText(int32_t position)
{
    static std::string s_name;
    // HighScore_HasName is also false outside the table, so the range is checked here to keep null
    // for nameless entries only.
    if (position >= 1 && position <= HighScore_Entries && !HighScore_HasName(position)) return nullptr;
    s_name = HighScore_GetName(position);
    return s_name.c_str();
}
