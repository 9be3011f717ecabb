// The typed entries compiled game code calls to draw sprites (the drawing
// builtins are declared in Bind_Sprite).
#include <cmath>

#include "Debug/Error_Report.h"
#include "Function/Function_Sprite.h"
#include "Object/Instance.h"
#include "Platform/WholeNumber.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"

namespace {

constexpr const char* kMissing = "Trying to draw non-existing sprite.";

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

