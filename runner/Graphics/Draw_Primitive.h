// The primitive a script builds vertex by vertex: begun with a kind (1 point
// list .. 6 triangle fan) and an optional texture, drawn by
// Draw_PrimitiveEnd. At most 1001 vertices are held; they stay until the
// next begin, so ending twice draws them twice.
#pragma once
#include <cstdint>

// The handle is -1 (no texture), a live texture id, or a texture-page item
// a texture getter handed out; any other value reports "Illegal texture
// supplied." and the primitive has no texture.
void Draw_PrimitiveBegin(int kind, intptr_t texture);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
// u and v are relative to the page item when the texture is one.
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
// Draws the whole primitives the vertices make; spare vertices of a list
// kind are left out.
void Draw_PrimitiveEnd();
int Draw_PrimitiveVertexCount();
// No primitive, no vertices (a fresh process).
void Draw_PrimitiveReset();
