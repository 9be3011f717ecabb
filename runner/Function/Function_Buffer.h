// The handlers of the buffer builtins, shared between the files that hold
// them by concern and the registration.
#pragma once

#include "Function/Function_Builtin.h"

// Table, typed access and queries.
FUNCTION_BUILTIN(F_BufferCreate);
FUNCTION_BUILTIN(F_BufferDelete);
FUNCTION_BUILTIN(F_BufferWrite);
FUNCTION_BUILTIN(F_BufferRead);
FUNCTION_BUILTIN(F_BufferPeek);
FUNCTION_BUILTIN(F_BufferPoke);
FUNCTION_BUILTIN(F_BufferSeek);
FUNCTION_BUILTIN(F_BufferCopy);
FUNCTION_BUILTIN(F_BufferExists);
FUNCTION_BUILTIN(F_BufferGetType);
FUNCTION_BUILTIN(F_BufferGetAlignment);
FUNCTION_BUILTIN(F_BufferFill);
FUNCTION_BUILTIN(F_BufferGetSize);
FUNCTION_BUILTIN(F_BufferTell);
FUNCTION_BUILTIN(F_BufferResize);
FUNCTION_BUILTIN(F_BufferSizeof);
FUNCTION_BUILTIN(F_BufferGetAddress);
// Files.
FUNCTION_BUILTIN(F_BufferSave);
FUNCTION_BUILTIN(F_BufferSaveExt);
FUNCTION_BUILTIN(F_BufferLoad);
FUNCTION_BUILTIN(F_BufferLoadExt);
FUNCTION_BUILTIN(F_BufferLoadPartial);
// Asynchronous saves and loads.
FUNCTION_BUILTIN(F_BufferSaveAsync);
FUNCTION_BUILTIN(F_BufferLoadAsync);
FUNCTION_BUILTIN(F_BufferAsyncGroupBegin);
FUNCTION_BUILTIN(F_BufferAsyncGroupEnd);
FUNCTION_BUILTIN(F_BufferAsyncGroupOption);
// Digests and Base64.
FUNCTION_BUILTIN(F_BufferMd5);
FUNCTION_BUILTIN(F_BufferSha1);
FUNCTION_BUILTIN(F_BufferBase64Encode);
FUNCTION_BUILTIN(F_BufferBase64Decode);
FUNCTION_BUILTIN(F_BufferBase64DecodeExt);
// Surfaces and vertex buffers.
FUNCTION_BUILTIN(F_BufferGetSurface);
FUNCTION_BUILTIN(F_BufferSetSurface);
FUNCTION_BUILTIN(F_BufferCreateFromVertexBuffer);
FUNCTION_BUILTIN(F_BufferCreateFromVertexBufferExt);
FUNCTION_BUILTIN(F_BufferCopyFromVertexBuffer);
