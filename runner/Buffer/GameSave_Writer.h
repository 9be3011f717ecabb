// Typed writes of the saved-game image: each value goes through the
// buffer's typed write, so the buffer's alignment applies.
#pragma once
#include <cstdint>

#include "Buffer/IBuffer.h"

class CSaveWriter {
public:
    explicit CSaveWriter(IBuffer* buffer) : m_buffer(buffer) {}

    void S32(int32_t v) { Number(BUFFER_S32, double(v)); }
    // A real field saved as s32 (the buffer's own conversion).
    void S32FromReal(double v) { Number(BUFFER_S32, v); }
    void S16(int16_t v) { Number(BUFFER_S16, double(v)); }
    void U32(uint32_t v) { Number(BUFFER_U32, double(v)); }
    void F32(float v) { Number(BUFFER_F32, double(v)); }
    void F64(double v) { Number(BUFFER_F64, v); }
    void Bool(bool v) { S32(v ? 1 : 0); }
    void String(const char* text) { m_buffer->WriteString(text ? text : ""); }
    IBuffer* Buffer() const { return m_buffer; }

private:
    void Number(int type, double v)
    {
        RValue* s = m_buffer->Scratch();
        RValue_SetReal(s, v);
        m_buffer->Write(type, s);
        RValue_SetUndefined(s);
    }
    IBuffer* m_buffer;
};
