// The builtins that draw sprites, and the typed entries compiled game code
// calls for the common ones.
#include <cmath>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Sprite.h"
#include "Graphics/Draw_State.h"
#include "Object/Instance.h"
#include "Platform/WholeNumber.h"
#include "Room/GameRoom.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"

namespace {

constexpr const char* kMissing = "Trying to draw non-existing sprite.";

// The sprite of argument 0 and the frame of argument 1 (a negative frame is
// the floor of the caller's image_index); null after the error when the
// sprite does not exist.
CSprite* SpriteArgs(RValue* args, CInstance* self, int32_t* frame)
{
    const int32_t index = Arg_GetInt32(args, 0);
    *frame = Arg_GetInt32(args, 1);
    if (*frame < 0) *frame = self ? WholeNumber_Int32(std::floor(self->m_imageIndex)) : 0;
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) Error_ReportRuntime(kMissing, false);
    return sprite;
}

float RoomWidth()
{
    return Run_Room ? float(Run_Room->width) : 0.0f;
}

float RoomHeight()
{
    return Run_Room ? float(Run_Room->height) : 0.0f;
}

// The kind checks of the part, general and corner forms; false after the
// report.
bool BitmapOnly(const CSprite* sprite, const char* vectorMessage, const char* skeletonMessage)
{
    if (sprite->m_kind == SpriteKind_Vector) {
        Error_ReportRuntime(vectorMessage, false);
        return false;
    }
    if (sprite->m_kind == SpriteKind_Skeleton) {
        Error_ReportRuntime(skeletonMessage, false);
        return false;
    }
    return true;
}

float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

uint32_t C(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}

FUNCTION_BUILTIN(F_DrawSprite)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame)) s->Draw(frame, F(args, 2), F(args, 3));
}

FUNCTION_BUILTIN(F_DrawSpriteExt)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame))
        s->DrawExt(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), C(args, 7), F(args, 8));
}

FUNCTION_BUILTIN(F_DrawSpritePart)
{
    int32_t frame = 0;
    CSprite* s = SpriteArgs(args, self, &frame);
    if (!s || !BitmapOnly(s, "draw_sprite_part: not supported for vector sprites",
                          "draw_sprite_part: not supported for skeleton based sprites"))
        return;
    s->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), 1, 1, 0xFFFFFF,
                Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawSpritePartExt)
{
    int32_t frame = 0;
    CSprite* s = SpriteArgs(args, self, &frame);
    if (!s || !BitmapOnly(s, "draw_sprite_part_ext: not supported for vector sprites",
                          "draw_sprite_part_ext: not supported for skeleton based sprites"))
        return;
    s->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                F(args, 9), C(args, 10), F(args, 11));
}

FUNCTION_BUILTIN(F_DrawSpriteGeneral)
{
    int32_t frame = 0;
    CSprite* s = SpriteArgs(args, self, &frame);
    if (!s || !BitmapOnly(s, "draw_sprite_general: not supported for vector sprites",
                          "draw_sprite_general: not supported for skeleton based sprites"))
        return;
    s->DrawGeneral(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                   F(args, 9), F(args, 10), C(args, 11), C(args, 12), C(args, 13), C(args, 14), F(args, 15));
}

FUNCTION_BUILTIN(F_DrawSpriteStretched)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame))
        s->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), 0xFFFFFF, Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawSpriteStretchedExt)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame))
        s->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6), F(args, 7));
}

FUNCTION_BUILTIN(F_DrawSpriteTiled)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame))
        s->DrawTiled(frame, F(args, 2), F(args, 3), 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(), 0xFFFFFF,
                     Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawSpriteTiledExt)
{
    int32_t frame = 0;
    if (CSprite* s = SpriteArgs(args, self, &frame))
        s->DrawTiled(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), true, true, 0, 0, RoomWidth(),
                     RoomHeight(), C(args, 6), F(args, 7));
}

FUNCTION_BUILTIN(F_DrawSpritePos)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) {
        Error_ReportRuntime(kMissing, false);
        return;
    }
    if (!BitmapOnly(s, "draw_sprite_pos: not supported for vector sprites",
                    "draw_sprite_pos: not supported for skeleton based sprites"))
        return;
    s->DrawPos(Arg_GetInt32(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
               F(args, 8), F(args, 9), 0xFFFFFFFFu, F(args, 10));
}

FUNCTION_BUILTIN(F_DrawSelf)
{
    draw_self_direct(self);
}

// The shape builtins check the sprite like the draw builtins.
FUNCTION_BUILTIN(F_CollisionShape)
{
    RValue_SetReal(result, 0);
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) {
        Error_ReportRuntime(kMissing, false);
        return;
    }
    RValue_SetReal(result, s->VectorShapeContains(Arg_GetInt32(args, 1), F(args, 2), F(args, 3), F(args, 4),
                                                  F(args, 5), F(args, 6), F(args, 7), F(args, 8)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DrawShape)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) {
        Error_ReportRuntime(kMissing, false);
        return;
    }
    s->DrawShape(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), F(args, 4), F(args, 5),
                 F(args, 6), F(args, 7), F(args, 8), C(args, 9), C(args, 10), F(args, 11));
}

// draw_shape_string reads its text and draws nothing.
FUNCTION_BUILTIN(F_DrawShapeString)
{
    if (!Sprite_Exists(Arg_GetInt32(args, 0))) Error_ReportRuntime(kMissing, false);
}

} // namespace

void draw_self_direct(CInstance* self)
{
    CSprite* s = self ? Sprite_Get(self->m_spriteIndex) : nullptr;
    if (!s) {
        Error_ReportRuntime(kMissing, false);
        return;
    }
    Sprite_SetDrawingInstance(self);
    s->DrawExt(WholeNumber_Int32(std::floor(self->m_imageIndex)), self->m_x, self->m_y, self->m_imageXScale,
               self->m_imageYScale, self->m_imageAngle, self->m_imageBlend, self->m_imageAlpha);
    Sprite_SetDrawingInstance(nullptr);
}

namespace {

// Compiled code passes the frame as given: a negative one becomes the
// caller's image_index truncated toward zero.
CSprite* DirectSprite(CInstance* self, int32_t sprite, int32_t* frame)
{
    if (*frame < 0) *frame = self ? WholeNumber_Int32(self->m_imageIndex) : 0;
    CSprite* s = Sprite_Get(sprite);
    if (!s) Error_ReportRuntime(kMissing, false);
    return s;
}

} // namespace

void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y)
{
    if (CSprite* s = DirectSprite(self, sprite, &frame)) s->Draw(frame, x, y);
}

void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour, float alpha)
{
    if (CSprite* s = DirectSprite(self, sprite, &frame)) s->DrawExt(frame, x, y, xscale, yscale, angle, colour, alpha);
}

void Function_Sprite_Draw_Register()
{
    Builtin_Register("draw_sprite", F_DrawSprite, 4, 0);
    Builtin_Register("draw_sprite_ext", F_DrawSpriteExt, 9, 0);
    Builtin_Register("draw_sprite_part", F_DrawSpritePart, 8, 0);
    Builtin_Register("draw_sprite_part_ext", F_DrawSpritePartExt, 12, 0);
    Builtin_Register("draw_sprite_general", F_DrawSpriteGeneral, 16, 0);
    Builtin_Register("draw_sprite_stretched", F_DrawSpriteStretched, 6, 0);
    Builtin_Register("draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8, 0);
    Builtin_Register("draw_sprite_tiled", F_DrawSpriteTiled, 4, 0);
    Builtin_Register("draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8, 0);
    Builtin_Register("draw_sprite_pos", F_DrawSpritePos, 11, 0);
    Builtin_Register("draw_self", F_DrawSelf, 0, 0);
    Builtin_Register("collision_shape", F_CollisionShape, 9, 0);
    Builtin_Register("draw_shape", F_DrawShape, 12, 0);
    Builtin_Register("draw_shape_string", F_DrawShapeString, 11, 0);
}
