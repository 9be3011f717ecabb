/*
 * Reads a saved image field by field, charging each read to a byte budget that starts at the
 * buffer's size. Numbers are checked against the budget before the read, while texts and values
 * are charged afterwards, once their length is known. Number and String borrow the buffer's
 * scratch value and leave it undefined again. A caller can read a whole record and test Ok() once
 * at its end.
 */
#include "Buffer/GameSave_Reader.h"

#include "Buffer/IBuffer.h"
#include "Buffer/RValue_Serialise.h"
#include "Code/ArgReaders.h"

CSaveReader::CSaveReader(IBuffer* buffer) : m_buffer(buffer), m_budget(buffer ? buffer->Size() : 0)
{
    // Failing here keeps the null pointer from being used: the reads test m_ok before they touch
    // m_buffer.
    if (!buffer) Fail("no buffer");
}

void CSaveReader::Fail(const std::string& message)
{
    if (!m_ok) return;
    m_ok = false;
    m_error = message;
}

// The smaller of the budget and the bytes after the position. A reader started at position 90 of a
// 100-byte buffer has 10 left, not 100. A wrap buffer has no tail, so only the budget bounds it.
int64_t CSaveReader::Left() const
{
    if (!m_ok) return 0;
    int64_t left = m_budget;
    if (m_buffer->Kind() != BUFFER_WRAP) {
        const int64_t tail = int64_t(m_buffer->Size()) - m_buffer->Position();
        if (tail < left) left = tail;
    }
    return left < 0 ? 0 : left;
}

double CSaveReader::Number(int type, int size)
{
    if (!m_ok) return 0;
    if (Left() < size) {
        Fail("the image ends early");
        return 0;
    }
    m_budget -= size;
    RValue* s = m_buffer->Scratch();
    RValue_SetUndefined(s);
    const int r = m_buffer->Read(type, s);
    double v = 0;
    switch (RValue_Kind(s)) {
    case VALUE_REAL: v = s->val; break;
    case VALUE_INT32: v = double(s->v32); break;
    case VALUE_INT64: v = double(s->v64); break;
    default: break;
    }
    RValue_SetUndefined(s);
    // Padding skipped for alignment is not in the check above, so the buffer can still refuse the
    // read.
    if (r != 0) {
        Fail("the image ends early");
        return 0;
    }
    return v;
}

int32_t CSaveReader::S32()
{
    RValue v;
    RValue_SetReal(&v, Number(BUFFER_S32, 4));
    return Arg_GetInt32(&v, 0);
}

int16_t CSaveReader::S16()
{
    return int16_t(Number(BUFFER_S16, 2));
}

uint32_t CSaveReader::U32()
{
    // A double holds each 32-bit number exactly, so nothing is lost on the way.
    return uint32_t(int64_t(Number(BUFFER_U32, 4)));
}

float CSaveReader::F32()
{
    return float(Number(BUFFER_F32, 4));
}

double CSaveReader::F64()
{
    return Number(BUFFER_F64, 8);
}

bool CSaveReader::Bool()
{
    return S32() != 0;
}

std::string CSaveReader::String()
{
    if (!m_ok) return std::string();
    if (Left() < 1) {
        Fail("the image ends early");
        return std::string();
    }
    RValue* s = m_buffer->Scratch();
    RValue_SetUndefined(s);
    const int start = m_buffer->Position();
    const int r = m_buffer->Read(BUFFER_STRING, s);
    std::string text;
    if (r == 0 && RValue_Kind(s) == VALUE_STRING && RValue_GetText(s)) text = RValue_GetText(s);
    RValue_Release(s);
    RValue_SetUndefined(s);
    // A text must end with its zero inside the written part of the buffer.
    if (r != 0 || m_buffer->Position() > m_buffer->UsedSize() || m_buffer->Position() <= start) {
        Fail("a text runs past the end of the image");
        return std::string();
    }
    // The extra 1 is the terminating zero.
    m_budget -= int64_t(text.size()) + 1;
    if (m_budget < 0) Fail("the image ends early");
    return text;
}

void CSaveReader::Value(RValue* value)
{
    value->v64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNSET;
    if (!m_ok) return;
    const int before = m_buffer->Position();
    if (!RValue_ReadFromBuffer(value, m_buffer)) {
        RValue_Release(value);
        value->kind = VALUE_UNSET;
        Fail("a saved value is damaged");
        return;
    }
    // Values are at least their kind word; a wrapping buffer may have moved
    // the position back, so count the kind word at least.
    int64_t used = int64_t(m_buffer->Position()) - before;
    if (used < 4) used = 4;
    m_budget -= used;
    if (m_budget < 0) {
        RValue_Release(value);
        value->kind = VALUE_UNSET;
        Fail("the image ends early");
    }
}

int32_t CSaveReader::Count(const char* what, int32_t minBytes, int32_t limit)
{
    const int32_t n = S32();
    if (!m_ok) return 0;
    // Multiplied in 64 bits so that the product cannot overflow. With 4000 bytes left, 1000
    // records of at least 8 bytes are refused, as they would need 8000.
    if (n < 0 || n > limit || int64_t(n) * (minBytes > 0 ? minBytes : 1) > Left()) {
        Fail(std::string("bad ") + what + " count " + std::to_string(n));
        return 0;
    }
    return n;
}
