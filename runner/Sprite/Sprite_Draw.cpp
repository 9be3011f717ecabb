// Drawing a sprite frame: frame selection, view culling by the bounding
// radius, then one quad through the page-entry or texture-id emitters.
// Vector frames go to the vector drawer, skeleton frames to the skeleton
// drawer (which poses from the frame number itself).
#include <cmath>

#include "Animation/SkeletonSprite.h"
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Debug/Profiler.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/PageQuad.h"
#include "Graphics/TexQuad.h"
#include "Graphics/Transform.h"
#include "Graphics/View_Projection.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Draw.h"

namespace {

constexpr float kPi = 3.1415927f;

// Null until Sprite_SetPerspectiveCameraTest installs a test. PerspectiveCameraRule checks the
// pointer before calling it, so with none installed the rule is false and culling applies as
// usual.
bool (*s_perspectiveCamera)() = nullptr;

// The drawing survives culling anyway when a newer-format game looks
// through a perspective camera (the cull rectangle means nothing there).
bool PerspectiveCameraRule()
{
    return Archive_NewerFormat() && s_perspectiveCamera && s_perspectiveCamera();
}

// Grows the cull rectangle by m on all four sides and tests the point against it, edges included.
// With a left edge of 0 and m = 32, x = -20 gives 20 <= 32 and stays in, while x = -40 gives 40
// and is out.
bool InsideCull(float x, float y, float m)
{
    // The rectangle has to be brought up to date before it is read on the next line, since the
    // view may have changed since the last draw.
    Draw_UpdateCullRect();
    const DrawCullRect c = Draw_GetCullRect();
    return float(c.top) - y <= m && y - float(c.bottom) <= m && float(c.left) - x <= m && x - float(c.right) <= m;
}

} // namespace

void Sprite_SetPerspectiveCameraTest(bool (*test)())
{
    s_perspectiveCamera = test;
}

// Callers treat a negative result as "no frame to draw" and return before they index any frame or
// texture array with it.
int32_t CSprite::PickFrame(int32_t frame) const
{
    return Sprite_WrapFrame(frame, m_frameCount);
}

void CSprite::ReportDrawFailure() const
{
    // A null name is replaced by an empty string because passing null for %s is undefined.
    Console_Debug()->Output("Error attempting to draw sprite %s\n", m_name ? m_name : "");
}

// True means skip the drawing. 3D mode, the no-culling switch and skeleton sprites bypass the test
// altogether.
bool CSprite::CullExt(float x, float y, float xscale, float yscale) const
{
    if (Graphics_Get3DMode() || Sprite_GetNoCulling() || m_kind == SpriteKind_Skeleton) return false;
    const float r = float(m_boundingRadius);
    // The absolute values keep the margin positive for mirrored sprites, and the larger axis wins:
    // radius 10 with scales -3 and 2 gives a margin of 30.
    const float m = std::fmax(std::fabs(r * xscale), std::fabs(r * yscale));
    if (InsideCull(x, y, m)) return false;
    // Reached only for sprites outside the rectangle, so the camera callback is not called for
    // visible ones.
    return !PerspectiveCameraRule();
}

bool CSprite::CullPlain(float x, float y) const
{
    if (Sprite_GetNoCulling() || m_kind == SpriteKind_Skeleton) return false;
    if (InsideCull(x, y, float(m_boundingRadius))) return false;
    return !PerspectiveCameraRule();
}

void CSprite::Draw(int32_t frame, float x, float y)
{
    CProfileScope marker(6, 16);  // SpriteDrawSimple
    // The wrapped number k serves the bitmap and vector paths. The skeleton path gets the raw
    // frame, but a negative k still stops it from drawing.
    const int32_t k = PickFrame(frame);
    if (k < 0 || CullPlain(x, y)) return;
    if (m_kind == SpriteKind_Skeleton) {
        if (m_skeleton) m_skeleton->Draw(frame, x, y, 1, 1, 0, 0xFFFFFFFF, 1);
        return;
    }
    if (m_kind == SpriteKind_Vector) {
        DrawVector(k, float(m_xOrigin), float(m_yOrigin), x, y, 1, 1, 0, 0xFFFFFF, Draw_GetAlpha());
        return;
    }
    if (m_kind != SpriteKind_Bitmap) return;
    // With no scale or rotation the origin can simply be subtracted to get the top left corner: x
    // = 100 with an x origin of 16 puts the left edge at 84. DrawExt passes the origin on
    // separately instead.
    const float left = x - float(m_xOrigin), top = y - float(m_yOrigin);
    // Frame entries take precedence over texture ids. The id array may be absent or shorter than
    // the frame count, so an index past m_textureCount becomes -1 rather than reading beyond the
    // array.
    const bool ok = m_frameEntries ? PageQuad_Draw(FrameEntry(k), left, top)
                                        : TexQuad_Draw(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1,
                                                       left, top);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawExt(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha)
{
    CProfileScope marker(6, 15);  // SpriteDraw
    const int32_t k = PickFrame(frame);
    if (k < 0 || CullExt(x, y, xscale, yscale)) return;
    if (m_kind == SpriteKind_Skeleton) {
        if (m_skeleton) m_skeleton->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (m_kind == SpriteKind_Vector) {
        DrawVector(k, float(m_xOrigin), float(m_yOrigin), x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (m_kind != SpriteKind_Bitmap) return;
    // Only the bitmap emitters are given radians, so 90 becomes about 1.5708. The skeleton and
    // vector branches above have already returned with the angle in degrees.
    const float radians = angle * kPi / 180.0f;
    const float xo = float(m_xOrigin), yo = float(m_yOrigin);
    const bool ok = m_frameEntries
                        ? PageQuad_DrawExt(FrameEntry(k), xo, yo, x, y, xscale, yscale, radians, colour, alpha)
                        : TexQuad_DrawExt(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1, xo, yo, x, y,
                                          xscale, yscale, radians, colour, alpha);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                       float xscale, float yscale, uint32_t colour, float alpha)
{
    // No culling happens here, and the sprite's origin is not applied: x and y go to the emitter
    // as given, with a fixed angle of 0.
    const int32_t k = PickFrame(frame);
    if (k < 0 || m_kind != SpriteKind_Bitmap) return;
    const bool ok = m_frameEntries
                        ? PageQuad_DrawPart(FrameEntry(k), left, top, width, height, x, y, xscale, yscale, 0,
                                            colour, alpha)
                        : TexQuad_DrawPart(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1, left, top,
                                           width, height, x, y, xscale, yscale, 0, colour, alpha);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4, float alpha)
{
    const int32_t k = PickFrame(frame);
    if (k < 0 || m_kind != SpriteKind_Bitmap) return;
    // A part is culled by its centre and half diagonal.
    const float s = std::fmax(xscale, yscale);
    // The radians are used for the centre calculation and are also what the emitters below
    // receive.
    const float a = angle * kPi / 180.0f;
    const float c = std::cos(a), n = std::sin(a);
    // Rotates the half size around (x, y) to find the centre, using the larger scale for both
    // axes. A 40 by 20 part at scale 1 and 90 degrees has c = 0 and n = 1, so its centre is at (x
    // + 10, y - 20), which turns anticlockwise with y pointing down.
    const float cx = x + (c * width / 2 + n * height / 2) * s;
    const float cy = y - (n * width / 2 - c * height / 2) * s;
    // Half the diagonal reaches every corner whatever the angle. For 40 by 20 at scale 1 it is
    // sqrt(2000) / 2, about 22.4.
    const float d = std::sqrt(width * width + height * height) * s / 2;
    if (!Sprite_GetNoCulling() && !InsideCull(cx, cy, d) && !PerspectiveCameraRule()) return;
    const bool ok = m_frameEntries
                        ? PageQuad_DrawGeneral(FrameEntry(k), left, top, width, height, x, y, xscale, yscale, a,
                                               c1, c2, c3, c4, alpha)
                        : TexQuad_DrawGeneral(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1, left,
                                              top, width, height, x, y, xscale, yscale, a, c1, c2, c3, c4, alpha);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour,
                            float alpha)
{
    const int32_t k = PickFrame(frame);
    // The sprite's own size is checked as well as the requested one because both are divisors
    // below.
    if (k < 0 || width <= 0 || height <= 0 || m_width <= 0 || m_height <= 0) return;
    // The requested size becomes a scale: a sprite 64 wide drawn 160 wide gets 2.5. Zero origins
    // are passed on, so x and y do not refer to the sprite's origin.
    const float xs = width / float(m_width), ys = height / float(m_height);
    if (m_kind == SpriteKind_Vector) {
        DrawVector(k, 0, 0, x, y, xs, ys, 0, colour, alpha);
        return;
    }
    if (m_kind != SpriteKind_Bitmap) return;
    const bool ok = m_frameEntries
                        ? PageQuad_DrawExt(FrameEntry(k), 0, 0, x, y, xs, ys, 0, colour, alpha)
                        : TexQuad_DrawExt(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1, 0, 0, x, y, xs,
                                          ys, 0, colour, alpha);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                        float regionX, float regionY, float regionWidth, float regionHeight, uint32_t colour,
                        float alpha)
{
    const int32_t k = PickFrame(frame);
    // Tiling skips the bounding radius test, as the tiles can cover far more than one sprite's
    // extent.
    if (k < 0) return;
    if (m_kind == SpriteKind_Vector) {
        DrawVectorTiled(k, x, y, xscale, yscale, tileX, tileY, regionX, regionY, regionWidth, regionHeight, colour,
                        alpha);
        return;
    }
    if (m_kind != SpriteKind_Bitmap) return;
    const float xo = float(m_xOrigin), yo = float(m_yOrigin);
    const bool ok = m_frameEntries
                        ? PageQuad_DrawTiled(FrameEntry(k), xo, yo, x, y, xscale, yscale, tileX, tileY, regionX,
                                             regionY, regionWidth, regionHeight, colour, alpha)
                        : TexQuad_DrawTiled(m_textureIds && k < m_textureCount ? m_textureIds[k] : -1, xo, yo, x,
                                            y, xscale, yscale, tileX, tileY, regionX, regionY, regionWidth,
                                            regionHeight, colour, alpha);
    if (!ok) ReportDrawFailure();
}

void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, uint32_t colour, float alpha)
{
    const int32_t k = PickFrame(frame);
    // This form has no texture-id path, so a bitmap sprite without frame entries returns here with
    // no failure report.
    if (k < 0 || m_kind != SpriteKind_Bitmap || !m_frameEntries) return;
    if (!PageQuad_DrawPos(FrameEntry(k), x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha)) ReportDrawFailure();
}

namespace {
// A borrowed pointer that is never deleted here. Whoever sets it must set it back to null once the
// drawing is over, or later readers see a stale instance.
CInstance* s_drawingInstance = nullptr;
}

CInstance* Sprite_GetDrawingInstance()
{
    return s_drawingInstance;
}

void Sprite_SetDrawingInstance(CInstance* instance)
{
    s_drawingInstance = instance;
}
