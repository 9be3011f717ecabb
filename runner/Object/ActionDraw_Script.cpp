/*
 * Turns the drawing actions' arguments into calls on the text, shape, sprite, background and
 * effect drawing code. Score, lives and health are read from the run state at the moment of
 * drawing, and the current room supplies the sizes for tiling and centring. Colour choices given
 * by number become colour values here. Nothing is kept in this code between calls; only the font
 * and alignment outlast a call, in the text module's own settings.
 */
#include "Object/ActionDraw_Script.h"

#include <cstdio>
#include <string>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Debug/Error_Report.h"
#include "Font/Text.h"
#include "Graphics/Display_State.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/ReadBack.h"
#include "IO/HighScore.h"
#include "Option/Run_State.h"
#include "Particle/Effect.h"
#include "Room/GameRoom.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The value is cut toward zero, not rounded, so 12.9 shows as 12 and -0.5 as 0. A null caption
// counts as empty.
void DrawCaptionedNumber(float x, float y, const char* caption, double value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", int(value));
    const std::string text = std::string(caption ? caption : "") + number;
    Text_Draw(x, y, text.c_str(), -1, -1);
}

// The fixed colours of the health bar's choices, in choice order.
constexpr uint32_t kFixedColours[15] = {0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

// Choices 2 to 16 map to table places 0 to 14, so 4 gives place 2, white. Other numbers give
// black; whether the back is drawn at all is decided separately by backShown.
uint32_t HealthBackColour(int32_t kind)
{
    return kind >= 2 && kind <= 16 ? kFixedColours[kind - 2] : 0;
}

// The minimum, middle and maximum colours of a health bar colour choice.
void HealthBarColours(int32_t kind, uint32_t out[3])
{
    // Colours keep red in the lowest byte, so this runs from red through yellow to green.
    if (kind == 0) {
        out[0] = 0x0000FF, out[1] = 0x00FFFF, out[2] = 0x00FF00;
        return;
    }
    if (kind == 1) {
        out[0] = 0x000000, out[1] = 0x808080, out[2] = 0xFFFFFF;
        return;
    }
    // The bar's numbering starts one later than the back's: white is 5 here but 4 there. Numbers
    // outside 3 to 17, including 2, give black. One colour in all three places makes a bar that
    // does not change with health.
    const uint32_t c = kind >= 3 && kind <= 17 ? kFixedColours[kind - 3] : 0;
    out[0] = out[1] = out[2] = c;
}

} // namespace

void ActionDraw_Text(const char* text, float x, float y)
{
    Text_Draw(x, y, text, -1, -1);
}

void ActionDraw_TextTransformed(const char* text, float x, float y, float xscale, float yscale, float angle)
{
    Text_DrawTransformed(x, y, text, -1, -1, xscale, yscale, angle);
}

void ActionDraw_Score(float x, float y, const char* caption)
{
    DrawCaptionedNumber(x, y, caption, RunState_Get().score);
}

void ActionDraw_Lives(float x, float y, const char* caption)
{
    DrawCaptionedNumber(x, y, caption, RunState_Get().lives);
}

// The number of lives is cut to a whole number, and zero or fewer draws nothing. With a
// 32-pixel-wide sprite and x at 10, three lives are drawn at 10, 42 and 74.
void ActionDraw_LivesImages(float x, float y, int32_t sprite)
{
    CSprite* s = Sprite_Get(sprite);
    if (!s) return;
    const int32_t lives = int32_t(RunState_Get().lives);
    for (int32_t i = 0; i < lives; ++i) s->Draw(0, x + float(i) * float(s->m_width), y);
}

void ActionDraw_Health(float x1, float y1, float x2, float y2, int32_t back, int32_t bar, bool backShown)
{
    uint32_t colours[3];
    HealthBarColours(bar, colours);
    Draw_Healthbar(x1, y1, x2, y2, float(RunState_Get().health), HealthBackColour(back), colours[0], colours[1], colours[2],
                   0, backShown, true);
}

// The four colours belong to the corners, clockwise from the top left. Giving both left corners
// colour1 and both right corners colour2 makes the blend run sideways.
void ActionDraw_GradientHorizontal(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    Draw_RectangleColour(x1, y1, x2, y2, colour1, colour2, colour2, colour1, false);
}

// Here the two top corners share colour1 and the two bottom corners colour2, so the blend runs
// downward.
void ActionDraw_GradientVertical(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    Draw_RectangleColour(x1, y1, x2, y2, colour1, colour1, colour2, colour2, false);
}

void ActionDraw_Sprite(int32_t sprite, float x, float y, int32_t frame)
{
    if (CSprite* s = Sprite_Get(sprite)) s->DrawExt(frame, x, y, 1, 1, 0, 0xFFFFFF, 1);
}

void ActionDraw_Background(int32_t background, float x, float y, bool tiled)
{
    CBackdrop* b = Background_Get(background);
    if (!b) return;
    // The room's size matters only for tiling. With no current room it is 0 by 0, while the single
    // image is drawn the same either way.
    const float w = Room_Current() ? float(Room_Current()->width) : 0, h = Room_Current() ? float(Room_Current()->height) : 0;
    if (tiled) b->DrawTiled(x, y, 1, 1, true, true, 0, 0, w, h, 0xFFFFFF, 1);
    else b->DrawExt(x, y, 1, 1, 0, 0xFFFFFF, 1);
}

// Draws nothing itself: it changes settings that later texts use, including the captions of score
// and lives.
void ActionDraw_Font(int32_t font, int32_t halign)
{
    Text_SetFont(font);
    Text_SetHAlign(halign);
}

void ActionDraw_Effect(int32_t kind, float x, float y, int32_t size, int32_t colour, bool above)
{
    // Effect_Create takes the opposite flag, whether the effect lies below, so above is negated.
    Effect_Create(!above, kind, x, y, size, colour);
}

void ActionDraw_Snapshot(const char* name)
{
    // A null name is treated like an empty one: it is reported and no image is saved.
    if (!name || !*name) return Error_ReportRuntime("Trying to save screen to empty image file name.", false);
    const DisplayState& d = Display_GetState();
    Screen_SaveToPng(name, 0, 0, d.clientWidth, d.clientHeight);
}

void ActionDraw_HighScores()
{
    // In a 640 by 480 room the centre is (320, 240) and the table spans (220, 140) to (420, 340).
    // Without a room the centre is (0, 0), so part of the table has negative coordinates.
    const int32_t cx = Room_Current() ? Room_Current()->width / 2 : 0, cy = Room_Current() ? Room_Current()->height / 2 : 0;
    HighScore_Draw(cx - 100, cy - 100, cx + 100, cy + 100);
}
