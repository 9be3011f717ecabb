/*
 * Typed access for single bytes only. Write and Read check the type, then the position, and move
 * on by one byte only on success; Peek and Poke use a given offset and leave the position alone.
 */
#include "Buffer/Buffer_Fast.h"

#include "Buffer/Buffer_ValueConvert.h"

int Buffer_Fast::Write(int type, const RValue* value)
{
    if (type != BUFFER_U8) return -4;
    if (m_position < 0 || m_position >= m_size) return -2;
    // Keeps the low eight bits: 300 is stored as 44, and -1 as 255.
    m_data[m_position++] = uint8_t(BufferValue_ToInt32(value));
    return 0;
}

int Buffer_Fast::Read(int type, RValue* result)
{
    if (!result) return -1;
    // Set before the checks, so a failed read leaves 0 in the result.
    RValue_SetReal(result, 0.0);
    if (type != BUFFER_U8) return -4;
    if (m_position < 0 || m_position >= m_size) return -2;
    result->val = double(m_data[m_position++]);
    return 0;
}

void Buffer_Fast::Peek(int offset, int type, RValue* result)
{
    if (!result) return;
    RValue_SetReal(result, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < m_size) result->val = double(m_data[offset]);
}

void Buffer_Fast::Poke(int offset, int type, const RValue* value)
{
    if (value && type == BUFFER_U8 && offset >= 0 && offset < m_size)
        m_data[offset] = uint8_t(BufferValue_ToInt32(value));
}
