/*
 * Turns a box given by two corners into vertices with normals and texture coordinates, sent
 * through the primitive builder. Each shape function first opens a CRepeatFrame, whose destructor
 * restores the samplers on return, early returns included. The round shapes share a Rim, a table
 * of angles and radii computed once per call, and walk it from 0 to steps so that the last point
 * closes the circle. The cylinder and the cone also share their bottom cap.
 */
#include "Graphics/Shape3D.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GpuState.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/VertexBatch.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Texture coordinates above 1 must repeat while a shape is drawn; all eight
// samplers take sampler 0's former setting back afterwards.
class CRepeatFrame {
public:
    CRepeatFrame()
    {
        // Flushed before the switch so that earlier batched vertices are drawn with the setting
        // they were queued under.
        VertexBatch_Flush();
        m_repeat = TextureRepeat_GetCached();
        CGpuState::SetRepeatAllSamplers(true);
    }
    ~CRepeatFrame()
    {
        // The shape itself may still be batched; it has to be drawn before repeating is switched
        // back.
        VertexBatch_Flush();
        CGpuState::SetRepeatAllSamplers(m_repeat);
    }

private:
    bool m_repeat = false;
};

void V(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    Primitive_VertexNormalTexture(x, y, z, nx, ny, nz, u, v);
}

// Points of an ellipse inscribed in the box, seen along z. Entry steps repeats the angle of entry
// 0 a full turn later, hence 129 entries for at most 128 steps. Radii keep their sign, so swapped
// corners mirror the shape.
struct Rim {
    int steps = 3;
    float cosine[129] = {}, sine[129] = {};
    float cx = 0, cy = 0, cz = 0, rx = 0, ry = 0, rz = 0;

    Rim(const Shape3DBox& b, int wanted)
    {
        // The upper limit also keeps the loop below inside the arrays.
        steps = std::clamp(wanted, 3, 128);
        for (int i = 0; i <= steps; ++i) {
            // With 4 steps the angles are 0, a quarter, a half, three quarters and a full turn.
            const double a = double(i) * 2.0 * kPi / double(steps);
            cosine[i] = float(std::cos(a));
            sine[i] = float(std::sin(a));
        }
        cx = (b.x1 + b.x2) / 2, rx = (b.x2 - b.x1) / 2;
        cy = (b.y1 + b.y2) / 2, ry = (b.y2 - b.y1) / 2;
        cz = (b.z1 + b.z2) / 2, rz = (b.z2 - b.z1) / 2;
    }
    float X(int i) const { return cx + rx * cosine[i]; }
    float Y(int i) const { return cy + ry * sine[i]; }
};

// The bottom cap shared by the cylinder and the cone, facing down.
void BottomCap(const Shape3DBox& b, const Rim& r)
{
    Primitive_Begin(6, b.texture);
    V(r.cx, r.cy, b.z1, 0, 0, -1, 0, 0);
    // Runs the rim backwards, opposite to the cylinder's top cap, because this cap is seen from
    // the other side.
    for (int i = r.steps; i >= 0; --i) V(r.X(i), r.Y(i), b.z1, 0, 0, -1, 0, 0);
    Primitive_Submit();
}

} // namespace

void Shape_Block(const Shape3DBox& b)
{
    CRepeatFrame frame;
    const float x1 = b.x1, y1 = b.y1, z1 = b.z1, x2 = b.x2, y2 = b.y2, z2 = b.z2, h = b.h, v = b.v;
    struct Corner {
        float x, y, z, u, v;
    };
    struct Face {
        float nx, ny, nz;
        Corner c[6];
    };
    // Each face is two triangles: corners 1 and 6 coincide, as do 3 and 4, along the shared
    // diagonal. The fixed normals point outward when x1 < x2, y1 < y2 and z1 < z2. On the four
    // upright faces v grows with z.
    const Face faces[6] = {
        {0, 0, -1, {{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, v}, {x2, y2, z1, h, v}, {x2, y2, z1, h, v}, {x2, y1, z1, h, 0}, {x1, y1, z1, 0, 0}}},
        {0, 0, 1, {{x1, y1, z2, 0, 0}, {x2, y1, z2, h, 0}, {x2, y2, z2, h, v}, {x2, y2, z2, h, v}, {x1, y2, z2, 0, v}, {x1, y1, z2, 0, 0}}},
        {0, 1, 0, {{x1, y2, z1, 0, 0}, {x1, y2, z2, 0, v}, {x2, y2, z2, h, v}, {x2, y2, z2, h, v}, {x2, y2, z1, h, 0}, {x1, y2, z1, 0, 0}}},
        {1, 0, 0, {{x2, y2, z1, 0, 0}, {x2, y2, z2, 0, v}, {x2, y1, z2, h, v}, {x2, y1, z2, h, v}, {x2, y1, z1, h, 0}, {x2, y2, z1, 0, 0}}},
        {0, -1, 0, {{x2, y1, z1, 0, 0}, {x2, y1, z2, 0, v}, {x1, y1, z2, h, v}, {x1, y1, z2, h, v}, {x1, y1, z1, h, 0}, {x2, y1, z1, 0, 0}}},
        {-1, 0, 0, {{x1, y1, z1, 0, 0}, {x1, y1, z2, 0, v}, {x1, y2, z2, h, v}, {x1, y2, z2, h, v}, {x1, y2, z1, h, 0}, {x1, y1, z1, 0, 0}}},
    };
    Primitive_Begin(4, b.texture);
    for (const Face& f : faces)
        for (const Corner& c : f.c) V(c.x, c.y, c.z, f.nx, f.ny, f.nz, c.u, c.v);
    Primitive_Submit();
}

void Shape_Cylinder(const Shape3DBox& b, bool closed, int steps)
{
    CRepeatFrame frame;
    const Rim r(b, steps);
    if (closed) {
        Primitive_Begin(6, b.texture);
        // All cap vertices share one texture coordinate, so the cap samples a single point of the
        // texture.
        V(r.cx, r.cy, b.z2, 0, 0, 1, 0, b.v);
        for (int i = 0; i <= r.steps; ++i) V(r.X(i), r.Y(i), b.z2, 0, 0, 1, 0, b.v);
        Primitive_Submit();
    }
    Primitive_Begin(5, b.texture);
    for (int i = 0; i <= r.steps; ++i) {
        // The closing pair has u = h, not 0, so the texture does not run backwards over the last
        // step: h = 2 with 4 steps gives 0, 0.5, 1, 1.5, 2.
        const float u = float(i) * b.h / float(r.steps);
        V(r.X(i), r.Y(i), b.z2, r.cosine[i], r.sine[i], 0, u, b.v);
        V(r.X(i), r.Y(i), b.z1, r.cosine[i], r.sine[i], 0, u, 0);
    }
    Primitive_Submit();
    if (closed) BottomCap(b, r);
}

void Shape_Cone(const Shape3DBox& b, bool closed, int steps)
{
    CRepeatFrame frame;
    const Rim r(b, steps);
    Primitive_Begin(5, b.texture);
    for (int i = 0; i <= r.steps; ++i) {
        const float u = float(i) * b.h / float(r.steps);
        // The apex is repeated for each step because each copy needs its own u.
        V(r.cx, r.cy, b.z2, 0, 0, 1, u, b.v);
        V(r.X(i), r.Y(i), b.z1, r.cosine[i], r.sine[i], 0, u, 0);
    }
    Primitive_Submit();
    if (closed) BottomCap(b, r);
}

void Shape_Ellipsoid(const Shape3DBox& b, int steps)
{
    CRepeatFrame frame;
    const Rim r(b, steps);
    // Half as many bands as steps, rounded up, since pole to pole is half a turn: 24 steps give 12
    // bands, 5 give 3.
    const int bands = (r.steps + 1) / 2;
    for (int k = 0; k < bands; ++k) {
        // Angles run from the z2 pole down to the z1 pole. A band's a1 comes from the same
        // expression as the next band's a0, so neighbouring rings match exactly and leave no gap.
        const double a0 = double(k) * kPi / bands, a1 = double(k + 1) * kPi / bands;
        const float s0 = float(std::sin(a0)), c0 = float(std::cos(a0));
        const float s1 = float(std::sin(a1)), c1 = float(std::cos(a1));
        const float v0 = float(k) * b.v / float(bands), v1 = float(k + 1) * b.v / float(bands);
        Primitive_Begin(5, b.texture);
        for (int i = 0; i <= r.steps; ++i) {
            const float u = float(i) * b.h / float(r.steps);
            V(r.cx + r.rx * s0 * r.cosine[i], r.cy + r.ry * s0 * r.sine[i], r.cz + r.rz * c0, s0 * r.cosine[i],
              s0 * r.sine[i], c0, u, v0);
            V(r.cx + r.rx * s1 * r.cosine[i], r.cy + r.ry * s1 * r.sine[i], r.cz + r.rz * c1, s1 * r.cosine[i],
              s1 * r.sine[i], c1, u, v1);
        }
        Primitive_Submit();
    }
}

void Shape_Wall(const Shape3DBox& b)
{
    CRepeatFrame frame;
    const float dx = b.x2 - b.x1, dy = b.y2 - b.y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero below; the height is not tested.
    if (length == 0.0f) return;
    // The horizontal direction turned a quarter: dx = 3, dy = 4 gives length 5 and the normal
    // (0.8, -0.6, 0).
    const float nx = dy / length, ny = -dx / length;
    Primitive_Begin(6, b.texture);
    V(b.x1, b.y1, b.z1, nx, ny, 0, 0, 0);
    V(b.x2, b.y2, b.z1, nx, ny, 0, b.h, 0);
    V(b.x2, b.y2, b.z2, nx, ny, 0, b.h, b.v);
    V(b.x1, b.y1, b.z2, nx, ny, 0, 0, b.v);
    Primitive_Submit();
}

void Shape_Floor(const Shape3DBox& b)
{
    CRepeatFrame frame;
    // The floor may slope along x, from z1 at x1 to z2 at x2. With dx = 4 and dz = 3 the normal is
    // (-0.6, 0, 0.8); a level floor with x1 < x2 gets (0, 0, 1).
    const float dz = b.z2 - b.z1, dx = b.x2 - b.x1;
    const float length = std::sqrt(dz * dz + dx * dx);
    if (length == 0.0f) return;
    const float nx = -dz / length, nz = dx / length;
    Primitive_Begin(6, b.texture);
    V(b.x1, b.y1, b.z1, nx, 0, nz, 0, 0);
    V(b.x1, b.y2, b.z1, nx, 0, nz, 0, b.v);
    V(b.x2, b.y2, b.z2, nx, 0, nz, b.h, b.v);
    V(b.x2, b.y1, b.z2, nx, 0, nz, b.h, 0);
    Primitive_Submit();
}
