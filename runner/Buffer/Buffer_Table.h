// The buffer table: scripts and the rest of the runner address buffers by
// id, the index of the buffer's slot. A freed slot is reused by the next
// buffer made; the table starts with 32 slots and doubles when full.
#pragma once
#include "Buffer/IBuffer.h"

// Kind 3 makes a Buffer_Fast; kinds 0, 1, 2 and 4 a Buffer_Standard; any
// other kind is a runtime error and answers -1. Size and alignment are the
// caller's to check; a size whose block cannot be made answers -1.
int Buffer_Create(int size, int kind, int alignment);
// A fixed buffer of alignment 1 over the block; freed with it when owned.
int Buffer_CreateFromData(void* data, int size, bool ownsBlock);
// Puts a buffer made elsewhere into the first free slot; returns its id.
int Buffer_AddToTable(IBuffer* buffer);
// The buffer, or null for an id outside the table or a free slot.
IBuffer* Buffer_Get(int id);
// Deletes the buffer and frees its slot (no in-use test).
void Buffer_Delete(int id);
// Typed write on the buffer with that id; -1 (reported) for an unknown id.
int Buffer_WriteValue(int id, int type, const RValue* value);
void Buffer_DeleteAll();
// Slots in the table, free ones included.
int Buffer_TableSize();
