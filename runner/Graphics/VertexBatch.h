// The draw batch: every draw of the runner reserves room for its vertices
// here; reservations with the same primitive type, texture and format extend
// one batch, which becomes one device draw call when it is flushed.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformTexture;
struct DeviceVertexBuffer;

// How a quad's fragments meet what is under them. Invisible: every corner
// colour fully transparent; with source factor source alpha, destination
// inverse source alpha or one, the built-in program taking the vertex
// colour's alpha, and no depth or stencil writes, such a quad leaves every
// pixel as it was, and its batch is not drawn.
enum QuadCover : uint8_t { QuadCover_Blended = 0, QuadCover_Invisible = 1 };

// The cover of a quad of these corner colours (0xAARRGGBB).
inline QuadCover Quad_CoverOf(const uint32_t colours[4])
{
    return (colours[0] | colours[1] | colours[2] | colours[3]) >> 24 ? QuadCover_Blended : QuadCover_Invisible;
}

enum VertexBufferMethod : int {
    VertexBufferMethod_Ring = 0,        // one dynamic buffer used front to back
    VertexBufferMethod_Pool = 1,        // several buffers, each rested after use
    VertexBufferMethod_UserPointer = 2, // vertices collected in memory
};

// Room for count vertices of a format (size code 16/24/36, layout code or
// custom id), to be filled before the next reservation or flush. Never null.
void* VertexBatch_Reserve(int type, const PlatformTexture* texture, uint32_t format, uint32_t count);
// Room for quads of four 24-byte vertices each (top-left, top-right,
// bottom-right, bottom-left), drawn as the triangles TL TR BR and BR BL TL
// through a shared index list: the triangles, and so the pixels, of six
// vertices written in that order, in two thirds of the vertices. Quads of
// one texture extend one batch. Never null. Quads are reserved with how
// they cover their pixels (see QuadCover): quads of each kind go into
// batches of their own.
void* VertexBatch_ReserveQuads(const PlatformTexture* texture, uint32_t quads, QuadCover cover = QuadCover_Blended);
// Draws the pending batch, then applies pending GPU state.
void VertexBatch_Flush();
// Gives back the last n vertices of the current reservation (at most all of it).
void VertexBatch_Unreserve(uint32_t n);
constexpr uint32_t VertexBatch_MaxVertices()
{
    return 65536;
}
constexpr uint32_t VertexBatch_MaxBytes()
{
    return 36 * 65536;
}
void VertexBatch_EndFrame();
// A texture about to go: the pending batch no longer names it.
void VertexBatch_ForgetTexture(const PlatformTexture* texture);
// Releases every batch buffer and the collected-vertex block.
void VertexBatch_FreeAll();
// Frees everything and gives the ring and the collected-vertex block their
// start-up sizes again (a fresh process's batch).
void VertexBatch_ResetSizes();

// The method from the switches ("-novb", "-multivb", the options file).
void VertexBatch_ChooseMethod();
// Flushes, then switches (display_set_windows_vertex_buffer_method).
void VertexBatch_SetMethod(int method);
int VertexBatch_GetMethod();
void VertexBatch_SetIntelWorkaround(bool on);
int VertexBatch_BaseTextureStage();
void VertexBatch_SetBaseTextureStage(int stage);

// The draw-call counter the debug overlay shows.
uint32_t VertexBatch_DrawCalls();
// Invisible quads left out (see QuadCover): on unless switched off (the same
// pixels either way); the quads so left out since the start.
void VertexBatch_SetSkipInvisible(bool on);
uint64_t VertexBatch_SkippedQuads();
void VertexBatch_ResetDrawCalls();
void VertexBatch_CountDrawCall();

// For inspection: the ring buffer's capacity in bytes, the ring buffer, the
// buffer list and the frame counter.
size_t VertexBatch_RingCapacity();
const DeviceVertexBuffer* VertexBatch_RingBuffer();
const DeviceVertexBuffer* VertexBatch_FirstBuffer();
uint64_t VertexBatch_Frame();
