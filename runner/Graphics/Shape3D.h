// Ready-made 3D shapes built through the primitive builder: every vertex
// takes the draw colour, texture coordinates repeat h times across and v
// times down, and the repeat setting of the samplers is restored afterwards.
#pragma once
#include <cstdint>

struct Shape3DBox {
    float x1, y1, z1, x2, y2, z2;
    intptr_t texture;  // as Primitive_Begin takes it
    float h, v;        // horizontal and vertical repeat
};

void Shape_Block(const Shape3DBox& box);
// Steps are clamped to 3..128.
void Shape_Cylinder(const Shape3DBox& box, bool closed, int steps);
void Shape_Cone(const Shape3DBox& box, bool closed, int steps);
void Shape_Ellipsoid(const Shape3DBox& box, int steps);
// A wall or floor of no length draws nothing.
void Shape_Wall(const Shape3DBox& box);
void Shape_Floor(const Shape3DBox& box);
