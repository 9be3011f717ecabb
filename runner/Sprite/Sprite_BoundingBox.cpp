// The collision box of a sprite by its mode, and the settings that change it.
#include <algorithm>

#include "Graphics/CBitmap32.h"
#include "Sprite/CSprite.h"
#include "Sprite/VectorShapes.h"

void CSprite::ComputeBoundingBox()
{
    ComputeBoundingRadius();
    if (m_bboxMode == SpriteBBox_Manual) return;
    if (m_bboxMode == SpriteBBox_Full || !m_transparent) {
        m_bboxLeft = 0;
        m_bboxTop = 0;
        m_bboxRight = m_width - 1;
        m_bboxBottom = m_height - 1;
        return;
    }
    if (m_frameCount <= 0) {
        m_bboxLeft = m_bboxTop = m_bboxRight = m_bboxBottom = 0;
        return;
    }
    // Vector sprites carry their bounds with their timeline.
    if (m_kind == SpriteKind_Vector) {
        if (!m_vector) return;
        const float* b = m_vector->timeline.bounds;  // left, right, top, bottom
        m_bboxLeft = VectorBound_Truncate(b[0]);
        m_bboxRight = VectorBound_Truncate(b[1]);
        m_bboxTop = VectorBound_Truncate(b[2]);
        m_bboxBottom = VectorBound_Truncate(b[3]);
        return;
    }
    // The automatic box is the union of the frames' opaque pixels. Archive
    // frames have no pixels here (they live on texture pages): they keep
    // the box they were stored with.
    if (m_kind != SpriteKind_Bitmap || !HasFrameBitmaps()) return;
    int32_t left = m_width - 1, top = m_height - 1, right = 0, bottom = 0;
    for (int32_t i = 0; i < m_bitmapCount; ++i) {
        const CBitmap32* b = m_bitmaps[i];
        if (!b) continue;
        const CBitmap32Bounds* o = b->GetOpaqueBounds();
        if (o->left <= o->right && o->top <= o->bottom) {
            left = std::min(left, o->left), top = std::min(top, o->top);
            right = std::max(right, o->right), bottom = std::max(bottom, o->bottom);
        }
        delete o;
    }
    m_bboxLeft = left, m_bboxTop = top, m_bboxRight = right, m_bboxBottom = bottom;
}

void CSprite::SetBBoxMode(int32_t mode)
{
    if (mode < SpriteBBox_Automatic || mode > SpriteBBox_Manual || mode == m_bboxMode) return;
    m_bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetManualBBox(const IntRect& box)
{
    if (m_bboxMode != SpriteBBox_Manual) return;
    m_bboxLeft = box.left;
    m_bboxTop = box.top;
    m_bboxRight = box.right;
    m_bboxBottom = box.bottom;
}

void CSprite::SetPrecise(bool precise)
{
    if (precise == m_precise) return;
    m_precise = precise;
    if (m_kind == SpriteKind_Bitmap) BuildAlphaMasks();
}
