// The 3D primitive builder: scripts and the shape generators collect 36-byte
// vertices here; long strips and fans are sent on in parts that join without
// a seam. Finished vertices go to the draw batch, or to the model recorder
// that is active while a model is being recorded.
#pragma once
#include <cstdint>

struct Vertex3D {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;  // 0xAARRGGBB
    float u, v;
};
static_assert(sizeof(Vertex3D) == 36);

class GraphicsRecorder;

constexpr int kPrimitiveBufferVertices = 1001;

// Starts a primitive (types 1-6, the device numbering). The texture is a
// texture id, a page item handle, or -1; any value the handle check does not
// accept draws untextured. Vertices not yet submitted are dropped.
void Primitive_Begin(int type, intptr_t texture);
void Primitive_Vertex(float x, float y, float z);
void Primitive_VertexColour(float x, float y, float z, uint32_t colour, float alpha);
void Primitive_VertexTexture(float x, float y, float z, float u, float v);
void Primitive_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void Primitive_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void Primitive_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                  float alpha);
void Primitive_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Primitive_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                         uint32_t colour, float alpha);
// Sends what was collected; the vertices stay, so a second submit sends
// them again.
void Primitive_Submit();

// The vertices collected and not yet sent on.
int Primitive_Count();
// While set, submits go to the recorder instead of the batch.
void Primitive_SetRecorder(GraphicsRecorder* recorder);
GraphicsRecorder* Primitive_GetRecorder();
// Raised whenever a vertex takes the draw colour; model recording reads and
// clears it to learn whether a recording follows the draw colour.
bool Primitive_TakeDrawColourUsed();
// No primitive, no recorder (a fresh process).
void Primitive_Reset();
