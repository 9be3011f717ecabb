// Drawing actions: sprites, backgrounds, texts, shapes, the score, lives and
// health displays, colours and fonts, effects and snapshots. Each draws
// through the same drawer as the matching drawing builtin.
#include <cstdio>
#include <string>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Font/Text.h"
#include "Function/Function_Action.h"
#include "Function/Function_Screen.h"
#include "Graphics/Display_State.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "IO/HighScore.h"
#include "Object/Instance.h"
#include "Option/Run_State.h"
#include "Particle/Effect.h"
#include "Platform/WholeNumber.h"
#include "Room/GameRoom.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Without an instance the base is 0, so a relative coordinate then equals an absolute one.
float X(RValue* args, int i, const CInstance* self)
{
    return float(Action_Rel(Arg_GetReal(args, i), self ? self->m_x : 0));
}

float Y(RValue* args, int i, const CInstance* self)
{
    return float(Action_Rel(Arg_GetReal(args, i), self ? self->m_y : 0));
}

uint32_t Colour(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}

// Shared by the score and lives displays: position in arguments 0 and 1, caption in 2. The value
// is cut to an int, so 12.9 after the caption "Score: " draws "Score: 12".
void DrawCaptionedNumber(RValue* args, const CInstance* self, double value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", int(value));
    const std::string text = Action_Text(&args[2]) + number;
    Text_Draw(X(args, 0, self), Y(args, 1, self), text.c_str(), -1, -1);
}

uint32_t HealthBackColour(int32_t kind)
{
    static constexpr uint32_t kBack[15] = {0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                           0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                           0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
    // Choices 2 to 16 map to entries 0 to 14, so 11 gives kBack[9], 0x0000FF. Everything else,
    // including 0 and 1, gives 0.
    return kind >= 2 && kind <= 16 ? kBack[kind - 2] : 0;
}

// The minimum, middle and maximum colours of a health bar colour choice.
void HealthBarColours(int32_t kind, uint32_t out[3])
{
    // Holds the same colours as kBack, but the choices start one higher because 0 and 1 are taken
    // by the two gradients. The colour at choice 11 for the back is choice 12 here.
    static constexpr uint32_t kSingle[15] = {0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000,
                                             0x008080, 0x800000, 0x800080, 0x808000, 0x0000FF,
                                             0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
    if (kind == 0) {
        out[0] = 0x0000FF, out[1] = 0x00FFFF, out[2] = 0x00FF00;
        return;
    }
    if (kind == 1) {
        out[0] = 0x000000, out[1] = 0x808080, out[2] = 0xFFFFFF;
        return;
    }
    // A single colour fills all three entries, so the bar does not change colour with health.
    // Choice 2 and numbers outside the table give 0.
    const uint32_t c = kind >= 3 && kind <= 17 ? kSingle[kind - 3] : 0;
    out[0] = out[1] = out[2] = c;
}

} // namespace

FUNCTION_BUILTIN(A_DrawSprite)
{
    CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (!sprite) return Error_ReportRuntime("Trying to draw a non-existing sprite.", false);
    int32_t frame = Arg_GetInt32(args, 3);
    // A negative frame means the instance's current image, or frame 0 when there is no instance.
    if (frame < 0) frame = self ? WholeNumber_Int32(self->m_imageIndex) : 0;
    sprite->DrawExt(frame, X(args, 1, self), Y(args, 2, self), 1, 1, 0, 0xFFFFFF, 1);
}

FUNCTION_BUILTIN(A_DrawBackground)
{
    CBackdrop* background = Background_Get(Arg_GetInt32(args, 0));
    if (!background) return Error_ReportRuntime("Trying to draw a non-existing background.", false);
    const float x = X(args, 1, self), y = Y(args, 2, self);
    // Above zero, argument 3 tiles the background in both directions over the room's size. The
    // size is 0 by 0 while no room exists.
    if (Arg_GetReal(args, 3) > 0) {
        const float w = Run_Room ? float(Run_Room->width) : 0, h = Run_Room ? float(Run_Room->height) : 0;
        background->DrawTiled(x, y, 1, 1, true, true, 0, 0, w, h, 0xFFFFFF, 1);
    } else {
        background->DrawExt(x, y, 1, 1, 0, 0xFFFFFF, 1);
    }
}

FUNCTION_BUILTIN(A_DrawText)
{
    // The text is kept in a local so that its pointer stays valid through the draw call.
    const std::string text = Action_Text(&args[0]);
    Text_Draw(X(args, 1, self), Y(args, 2, self), text.c_str(), -1, -1);
}

FUNCTION_BUILTIN(A_DrawTextTransformed)
{
    const std::string text = Action_Text(&args[0]);
    Text_DrawTransformed(X(args, 1, self), Y(args, 2, self), text.c_str(), -1, -1, Arg_GetFloat(args, 3),
                         Arg_GetFloat(args, 4), Arg_GetFloat(args, 5));
}

// Both corners go through X and Y, so with the relative flag on the whole shape moves with the
// instance and keeps its size.
FUNCTION_BUILTIN(A_DrawRectangle)
{
    Draw_Rectangle(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), Arg_GetReal(args, 4) > 0);
}

FUNCTION_BUILTIN(A_DrawGradientHor)
{
    const uint32_t c1 = Colour(args, 4), c2 = Colour(args, 5);
    // The colours go round the corners, so c1, c2, c2, c1 gives each vertical side one colour and
    // the blend runs across.
    Draw_RectangleColour(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), c1, c2, c2, c1,
                         false);
}

FUNCTION_BUILTIN(A_DrawGradientVert)
{
    const uint32_t c1 = Colour(args, 4), c2 = Colour(args, 5);
    // Here the pairs are c1, c1, c2, c2, which gives each horizontal side one colour and makes the
    // blend run downwards.
    Draw_RectangleColour(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), c1, c1, c2, c2,
                         false);
}

FUNCTION_BUILTIN(A_DrawEllipse)
{
    Draw_Ellipse(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), Arg_GetBool(args, 4));
}

FUNCTION_BUILTIN(A_DrawEllipseGradient)
{
    Draw_EllipseColour(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), Colour(args, 4),
                       Colour(args, 5), false);
}

FUNCTION_BUILTIN(A_DrawLine)
{
    Draw_Line(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self));
}

FUNCTION_BUILTIN(A_DrawArrow)
{
    Draw_Arrow(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self), Arg_GetFloat(args, 4));
}

FUNCTION_BUILTIN(A_Colour)
{
    Draw_SetColour(Colour(args, 0));
}

// Sets the font and the horizontal alignment together; both are drawing state that stays for later
// texts.
FUNCTION_BUILTIN(A_Font)
{
    Text_SetFont(Arg_GetInt32(args, 0));
    Text_SetHAlign(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(A_Effect)
{
    // Argument 5 is inverted on its way in: 0 passes true as the first parameter.
    Effect_Create(!Arg_GetBool(args, 5), Arg_GetInt32(args, 0), X(args, 1, self), Y(args, 2, self),
                  Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

FUNCTION_BUILTIN(A_Snapshot)
{
    const std::string name = Action_Text(&args[0]);
    // Also catches an argument that Action_Text could not turn into text, since that comes back
    // empty.
    if (name.empty()) return Error_ReportRuntime("Trying to save screen to empty image file name.", false);
    const DisplayState& d = Display_GetState();
    Screen_SaveToPng(name.c_str(), 0, 0, d.clientWidth, d.clientHeight);
}

FUNCTION_BUILTIN(A_DrawVariable)
{
    const std::string text = Action_Text(&args[0]);
    Text_Draw(X(args, 1, self), Y(args, 2, self), text.c_str(), -1, -1);
}

FUNCTION_BUILTIN(A_DrawScore)
{
    DrawCaptionedNumber(args, self, g_RunState.score);
}

FUNCTION_BUILTIN(A_DrawLife)
{
    DrawCaptionedNumber(args, self, g_RunState.lives);
}

FUNCTION_BUILTIN(A_DrawLifeImages)
{
    CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 2));
    // A missing sprite draws nothing and reports nothing, unlike in A_DrawSprite.
    if (!sprite) return;
    const float x = X(args, 0, self), y = Y(args, 1, self);
    const int32_t lives = int32_t(g_RunState.lives);
    // Draws frame 0 once for each life, side by side. With x at 10, a width of 32 and 3 lives the
    // images stand at 10, 42 and 74. Zero or negative lives draw none.
    for (int32_t i = 0; i < lives; ++i) sprite->Draw(0, x + float(i) * float(sprite->m_width), y);
}

FUNCTION_BUILTIN(A_DrawHealth)
{
    // Argument 4 is used twice: as the back colour choice and, when above 0.5, as a flag for
    // Draw_Healthbar. So 0 turns the flag off, while 1 turns it on with colour 0.
    const int32_t back = Arg_GetInt32(args, 4);
    uint32_t bar[3];
    HealthBarColours(Arg_GetInt32(args, 5), bar);
    Draw_Healthbar(X(args, 0, self), Y(args, 1, self), X(args, 2, self), Y(args, 3, self),
                   float(g_RunState.health), HealthBackColour(back), bar[0], bar[1], bar[2], 0,
                   Arg_GetReal(args, 4) > 0.5, true);
}

FUNCTION_BUILTIN(A_HighscoreShow)
{
    // The table is a 200 by 200 box centred in the room. A 640 by 480 room has its centre at 320,
    // 240, so the box runs from 220, 140 to 420, 340. Without a room the centre is 0, 0.
    const int32_t cx = Run_Room ? Run_Room->width / 2 : 0, cy = Run_Room ? Run_Room->height / 2 : 0;
    HighScore_Draw(cx - 100, cy - 100, cx + 100, cy + 100);
}

FUNCTION_BUILTIN(A_HighscoreClear)
{
    HighScore_Clear();
}
