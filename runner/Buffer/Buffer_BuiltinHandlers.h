// The handlers of the buffer builtins, shared between the files that hold
// them by concern and the registration.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;

#define BUFFER_BUILTIN(fn)                                                                          \
    void fn([[maybe_unused]] RValue* result, [[maybe_unused]] CInstance* self,                      \
            [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,                       \
            [[maybe_unused]] RValue* args)

// Table, typed access and queries.
BUFFER_BUILTIN(F_BufferCreate);
BUFFER_BUILTIN(F_BufferDelete);
BUFFER_BUILTIN(F_BufferWrite);
BUFFER_BUILTIN(F_BufferRead);
BUFFER_BUILTIN(F_BufferPeek);
BUFFER_BUILTIN(F_BufferPoke);
BUFFER_BUILTIN(F_BufferSeek);
BUFFER_BUILTIN(F_BufferCopy);
BUFFER_BUILTIN(F_BufferExists);
BUFFER_BUILTIN(F_BufferGetType);
BUFFER_BUILTIN(F_BufferGetAlignment);
BUFFER_BUILTIN(F_BufferFill);
BUFFER_BUILTIN(F_BufferGetSize);
BUFFER_BUILTIN(F_BufferTell);
BUFFER_BUILTIN(F_BufferResize);
BUFFER_BUILTIN(F_BufferSizeof);
BUFFER_BUILTIN(F_BufferGetAddress);
// Files.
BUFFER_BUILTIN(F_BufferSave);
BUFFER_BUILTIN(F_BufferSaveExt);
BUFFER_BUILTIN(F_BufferLoad);
BUFFER_BUILTIN(F_BufferLoadExt);
BUFFER_BUILTIN(F_BufferLoadPartial);
// Asynchronous saves and loads.
BUFFER_BUILTIN(F_BufferSaveAsync);
BUFFER_BUILTIN(F_BufferLoadAsync);
BUFFER_BUILTIN(F_BufferAsyncGroupBegin);
BUFFER_BUILTIN(F_BufferAsyncGroupEnd);
BUFFER_BUILTIN(F_BufferAsyncGroupOption);
// Digests and Base64.
BUFFER_BUILTIN(F_BufferMd5);
BUFFER_BUILTIN(F_BufferSha1);
BUFFER_BUILTIN(F_BufferBase64Encode);
BUFFER_BUILTIN(F_BufferBase64Decode);
BUFFER_BUILTIN(F_BufferBase64DecodeExt);
// Surfaces and vertex buffers.
BUFFER_BUILTIN(F_BufferGetSurface);
BUFFER_BUILTIN(F_BufferSetSurface);
BUFFER_BUILTIN(F_BufferCreateFromVertexBuffer);
BUFFER_BUILTIN(F_BufferCreateFromVertexBufferExt);
BUFFER_BUILTIN(F_BufferCopyFromVertexBuffer);
