/*
 * Paints the table row by row, measuring each score's text so that it ends at x2: a width of 30 at
 * x2 = 200 starts at 170. A row without a name still shows its score.
 */
#include <cstdint>
#include <cstdio>

#include "Font/Text.h"
#include "IO/HighScore.h"

void HighScore_Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Ten rows share the height; wide coordinates must not overflow the step.
    const int64_t step = (int64_t(y2) - int64_t(y1)) / HighScore_Entries;
    int64_t y = y1;
    for (int32_t p = 1; p <= HighScore_Entries; ++p, y += step) {
        if (HighScore_HasName(p)) Text_Draw(float(x1), float(y), HighScore_GetName(p).c_str(), -1, -1);
        char score[256];
        std::snprintf(score, sizeof score, "%d", HighScore_GetScore(p));
        const int32_t width = Text_GetWidth(score, -1, -1);
        Text_Draw(float(int64_t(x2) - width), float(y), score, -1, -1);
    }
}
