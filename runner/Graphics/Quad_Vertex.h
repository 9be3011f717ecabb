// The 24-byte vertex the quad emitters write, and the corner arithmetic they
// share.
#pragma once
#include <cmath>
#include <cstdint>

#include "Graphics/Shader_CornerId.h"

struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24);

struct QuadPoint {
    double x, y;
};

// Corner at offset (dx, dy) from the anchor, turned by angle a (radians,
// counter-clockwise on a y-down screen) when |a| reaches the threshold.
inline QuadPoint Quad_Rotate(double x, double y, double dx, double dy, double a, double threshold)
{
    if (std::fabs(a) >= threshold) {
        const double c = std::cos(a), s = std::sin(a);
        return {x + dx * c + dy * s, y - dx * s + dy * c};
    }
    return {x + dx, y + dy};
}

inline void Quad_Put(QuadVertex& v, QuadPoint p, float z, uint32_t colour, double u, double t)
{
    v = QuadVertex{float(p.x), float(p.y), z, colour, float(u), float(t)};
}

// Corner indices for colours and corner ids.
enum QuadCorner { Quad_TopLeft = 0, Quad_TopRight = 1, Quad_BottomRight = 2, Quad_BottomLeft = 3 };
