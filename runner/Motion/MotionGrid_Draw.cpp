// A grid drawn cell by cell.
#include "Graphics/Draw_Shapes.h"
#include "Motion/MotionGrid.h"

void CGrid::Draw() const
{
    constexpr uint32_t kForbidden = 0x0000FF, kFree = 0x008000;  // red, green (BGR)
    for (int32_t h = 0; h < m_hcells; ++h)
        for (int32_t v = 0; v < m_vcells; ++v) {
            const uint32_t c = At(h, v) == -1 ? kForbidden : kFree;
            // The right edge here is the next column's left edge: column 2 of 32-wide cells from 0
            // is drawn from 64 to 96, not to the inclusive 95 that AddBox tests.
            const float x1 = float(m_left + h * m_cellWidth), y1 = float(m_top + v * m_cellHeight);
            Draw_RectangleColour(x1, y1, x1 + float(m_cellWidth), y1 + float(m_cellHeight), c, c, c, c, false);
        }
}
