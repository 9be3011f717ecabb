// A byte-only buffer: typed access takes buffer_u8 alone and answers plain
// numbers; every other operation is the standard one.
#pragma once
#include "Buffer/IBuffer.h"

class Buffer_Fast : public IBuffer {
public:
    Buffer_Fast(int size, int alignment) : IBuffer(size, BUFFER_FAST, alignment) {}

    // -4 for a type other than buffer_u8; -2 at or past the end.
    int Write(int type, const RValue* value) override;
    int Read(int type, RValue* result) override;
    void Peek(int offset, int type, RValue* result) override;
    void Poke(int offset, int type, const RValue* value) override;
};
