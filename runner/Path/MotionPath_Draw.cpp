// Drawing a path as a line strip through points every 4 pixels along it.
#include <cmath>

#include "Graphics/Draw_Primitive.h"
#include "Path/MotionPath.h"

void CMotionPath::Draw(float x, float y, bool absolute) const
{
    float x0 = 0, y0 = 0, speed = 0;
    GetPosition(0.0f, &x0, &y0, &speed);
    const float dx = absolute ? x : x - x0, dy = absolute ? y : y - y0;
    const double k = std::nearbyint(double(m_length) / 4.0);
    if (!(k >= 1.0)) return;
    // The primitive holds at most 1001 vertices; more would be dropped anyway.
    const int n = k > 1000.0 ? 1000 : int(k);
    Draw_PrimitiveBegin(3, -1);
    for (int i = 0; i <= n; ++i) {
        float px = 0, py = 0;
        GetPosition(float(double(i) / k), &px, &py, &speed);
        Draw_Vertex(px + dx, py + dy);
    }
    Draw_PrimitiveEnd();
}
