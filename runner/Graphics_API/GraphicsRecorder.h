// What a model's commands produced for one texture: triangle, line and point
// lists of 36-byte vertices, uploaded once into static device buffers and
// drawn from there on every later draw.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Graphics/DeviceVertexBuffer.h"
#include "Graphics/Primitive3D.h"

struct PlatformTexture;

class GraphicsRecorder {
public:
    enum ListKind { Triangles = 0, Lines = 1, Points = 2, ListCount = 3 };
    struct List {
        std::vector<Vertex3D> vertices;
        std::unique_ptr<DeviceVertexBuffer> buffer;  // none until first drawn
    };

    // The draw colour (device form, bit 0 cleared) the draw-coloured
    // vertices carry; followsDrawColour is false when none does.
    uint32_t colourTag = 0;
    bool followsDrawColour = false;
    intptr_t key = -1;                          // the texture value drawn with
    const PlatformTexture* texture = nullptr;   // bound when drawing
    List lists[ListCount];

    // Adds a primitive as plain lists: strips and fans become triangle or
    // line lists, keeping each triangle's winding.
    void Append(int type, int n, const Vertex3D* vertices);
    // Vertices carrying the tag take the new colour; the device copies are
    // made again on the next draw.
    void Recolour(uint32_t colour);
    void ReleaseBuffers();
    // Draws the lists moved by (x, y, z) before the current world transform.
    void Draw(float x, float y, float z);
};
