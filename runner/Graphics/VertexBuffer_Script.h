// Vertex buffers as scripts build, draw and freeze them. The element
// writers come in two forms: checked, which put each element in its place
// in the vertex the buffer's format describes, and appending (release
// mode), which write values in call order and trust the caller's element
// order. Misuse is a runtime error.
#pragma once
#include <cstdint>

// What a checked writer refuses a buffer with (it does not exist, is
// frozen, or is not building), or null.
const char* VertexBuffer_WriterRefusal(int32_t buffer);
// Whether the buffer is there, not frozen and building.
bool VertexBuffer_IsBuilding(int32_t buffer);
bool VertexBuffer_Exists(int32_t buffer);

// The writers; append: in call order, else to the element's place.
void VertexBuffer_WritePosition(bool append, int32_t buffer, float x, float y);
void VertexBuffer_WritePosition3d(bool append, int32_t buffer, float x, float y, float z);
// A colour as 0xBBGGRR with its alpha from 0 to 1.
void VertexBuffer_WriteColour(bool append, int32_t buffer, int32_t colour, double alpha);
void VertexBuffer_WriteArgb(bool append, int32_t buffer, uint32_t argb);
void VertexBuffer_WriteTexcoord(bool append, int32_t buffer, float u, float v);
void VertexBuffer_WriteNormal(bool append, int32_t buffer, float x, float y, float z);
void VertexBuffer_WriteFloat1(bool append, int32_t buffer, float a);
void VertexBuffer_WriteFloat2(bool append, int32_t buffer, float a, float b);
void VertexBuffer_WriteFloat3(bool append, int32_t buffer, float a, float b, float c);
void VertexBuffer_WriteFloat4(bool append, int32_t buffer, float a, float b, float c, float d);
// Each value's low byte.
void VertexBuffer_WriteUByte4(bool append, int32_t buffer, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// What vertex_submit refuses a buffer with (missing, or not ended), or null.
const char* VertexBuffer_SubmitRefusal(int32_t buffer);
// Primitive types 1-6; a frozen buffer draws no triangle fans (6).
bool VertexBuffer_TakesPrimitive(int32_t buffer, int32_t type);
// Draws the buffer's vertices with the texture the handle names.
void VertexBuffer_SubmitWith(int32_t buffer, int32_t type, intptr_t texture);
// What vertex_freeze refuses a buffer with (missing, frozen, still building
// or never ended), or null.
const char* VertexBuffer_FreezeRefusal(int32_t buffer);
// Freezes a buffer that is there and not frozen yet.
void VertexBuffer_FreezeIfThawed(int32_t buffer);

// A buffer of at least 256 bytes; failing, a runtime error and -1.
int32_t VertexBuffer_CreateSized(uint32_t bytes);
// Deletes the buffer; a missing one is a runtime error.
void VertexBuffer_DeleteReported(int32_t buffer);
// Starts and ends building; their failures are reported where they happen.
void VertexBuffer_BeginForScript(int32_t buffer, int64_t format);
void VertexBuffer_EndForScript(int32_t buffer);
// The vertex count; a missing buffer is a runtime error and 0.
double VertexBuffer_CountReported(int32_t buffer);
// The block's size in bytes; a missing buffer is a runtime error and -1.
double VertexBuffer_CapacityReported(int32_t buffer);

// Whether the script buffer and the vertex format exist.
bool VertexBuffer_ScriptBufferExists(int32_t buffer);
bool VertexBuffer_FormatExists(int64_t format);
// A vertex buffer holding the script buffer's bytes, whole, or count
// vertices from offset (wrapping in a wrap buffer); failing, a runtime
// error naming the builtin and -1.
int32_t VertexBuffer_FromScriptBuffer(int32_t buffer, int64_t format);
int32_t VertexBuffer_FromScriptBufferPart(int32_t buffer, int64_t format, int32_t offset, int64_t count);
