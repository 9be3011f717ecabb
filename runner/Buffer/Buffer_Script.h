// What the buffer builtins do, named by buffer id: the checks, reports and
// fallback answers a script sees. Missing buffers are reported by the
// builtins' guard before these run, unless a function says otherwise.
#pragma once
#include <cstdint>

struct RValue;
class IBuffer;

// A new buffer's id; -1 after reporting a size or alignment no block can have.
int Buffer_ScriptCreate(int size, int kind, int alignment);
// Deletes the buffer unless it is in use (reported); a missing id is ignored.
void Buffer_ScriptDelete(int id);
int Buffer_ScriptWrite(int id, int type, const RValue* value);
void Buffer_ScriptPoke(int id, int offset, int type, const RValue* value);
int Buffer_ScriptSeek(int id, int base, int offset);
void Buffer_ScriptCopy(int sourceId, int sourceOffset, int size, int destinationId, int destinationOffset);
void Buffer_ScriptFill(int id, int offset, int type, const RValue* value, int size);
int Buffer_ScriptSize(int id);
int Buffer_ScriptTell(int id);
// A negative size is refused without a report.
void Buffer_ScriptResize(int id, int newSize);
// The buffer a script value names without a report: a number, string,
// int32, int64 or bool that is a buffer's id; null otherwise.
IBuffer* Buffer_ScriptNamed(const RValue* value);
// The named buffer's kind and alignment, -1 when none is named.
int Buffer_ScriptNamedKind(const RValue* value);
int Buffer_ScriptNamedAlignment(const RValue* value);

// Files of the save area.
void Buffer_ScriptSave(int id, const char* fileName);
void Buffer_ScriptSaveExt(int id, const char* fileName, int offset, int size);
// A new buffer holding the file; -1 after a report.
int Buffer_ScriptLoad(const char* fileName);
void Buffer_ScriptLoadExt(int id, const char* fileName, int offset);
void Buffer_ScriptLoadPartial(int id, const char* fileName, int sourceOffset, int size, int destinationOffset);

// Base64 text: a new buffer of the decoded bytes (-1 after a report), or
// the bytes decoded into a buffer from the offset.
int Buffer_ScriptBase64Decode(const char* text);
void Buffer_ScriptBase64DecodeExt(int id, const char* text, int offset);

// Surfaces: the surface's pixels into the buffer from the offset with the
// row gap between rows, and packed rows from the offset into the surface;
// a missing surface is reported, naming the builtin.
void Buffer_ScriptGetSurface(int id, int surface, int offset, int rowGap);
void Buffer_ScriptSetSurface(int id, int surface, int offset);

// Vertex data: a new buffer of a vertex buffer's vertices (all, or a range
// from the start vertex), its id or -1 after a report; and a range copied
// into a buffer at the offset.
int Buffer_ScriptFromVertexBuffer(int64_t vertexBuffer, int kind, int alignment);
int Buffer_ScriptFromVertexBufferRange(int64_t vertexBuffer, int kind, int alignment, int64_t start, int64_t count);
void Buffer_ScriptCopyFromVertexBuffer(int64_t vertexBuffer, int64_t start, int64_t count, int destination,
                                       int destinationOffset);

// The start of the buffer's block (the buffer must exist).
void* Buffer_ScriptAddress(int id);
// Whether the value names a buffer.
bool Buffer_ScriptExists(const RValue* value);
