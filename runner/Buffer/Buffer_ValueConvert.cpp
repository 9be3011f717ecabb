/*
 * Turns script values into the bytes of buffer types and back. Integers are split and joined by
 * shifts, lowest byte first, whatever the byte order of the host; floats are copied as the host
 * holds them. The encoder returns the length it produced, and IBuffer takes 0 as a refusal.
 * Neither direction knows of positions or bounds, so the caller must supply as many bytes as the
 * type needs.
 */
#include "Buffer/Buffer_ValueConvert.h"

#include <cstring>

#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Platform/MemoryManager.h"

namespace {

// Writes the low n bytes: 0x1234 with n = 2 becomes 34 12. Higher bits are dropped, so 300 stored
// as one byte becomes 44.
void PutLE(uint8_t* out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i) out[i] = uint8_t(v >> (8 * i));
}

uint64_t GetLE(const uint8_t* in, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(in[i]) << (8 * i);
    return v;
}

void SetInt32(RValue* r, int32_t v)
{
    // Cleared before v32 is set, so that nothing of an earlier 64-bit value stays behind.
    r->v64 = 0;
    r->v32 = v;
    r->kind = VALUE_INT32;
}

void SetInt64(RValue* r, int64_t v)
{
    r->v64 = v;
    r->kind = VALUE_INT64;
}

} // namespace

int32_t BufferValue_ToInt32(const RValue* value)
{
    return Arg_GetInt32(value, 0);
}

uint32_t BufferValue_ToUInt32(const RValue* value)
{
    return Arg_GetUInt32(value, 0);
}

int64_t BufferValue_ToInt64(const RValue* value)
{
    return Arg_GetInt64(value, 0);
}

double BufferValue_ToReal(const RValue* value)
{
    return Arg_GetReal(value, 0);
}

float BufferValue_ToFloat(const RValue* value)
{
    return Arg_GetFloat(value, 0);
}

bool BufferValue_ToBool(const RValue* value)
{
    return Arg_GetBool(value, 0);
}

bool BufferValue_ToText(const RValue* value, std::string* text)
{
    const char* t = Arg_GetString(value, 0);
    if (!t) return false;
    *text = t;
    // Texts made from other kinds are new blocks: only the copy is kept.
    if (RValue_Kind(value) != VALUE_STRING) MemoryManager_Free(const_cast<char*>(t));
    return true;
}

int BufferValue_Encode(int type, const RValue* value, uint8_t out[8], bool fillIntegers)
{
    // The range test needs the integer type codes from BUFFER_U8 to BUFFER_S32 to stay
    // consecutive.
    if (fillIntegers && type >= BUFFER_U8 && type <= BUFFER_S32) {
        int n = Buffer_SizeOfType(type);
        PutLE(out, uint32_t(BufferValue_ToInt32(value)), n);
        return n;
    }
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8: PutLE(out, uint32_t(BufferValue_ToInt32(value)), 1); return 1;
    case BUFFER_U16: PutLE(out, BufferValue_ToUInt32(value), 2); return 2;
    case BUFFER_S16: PutLE(out, uint32_t(BufferValue_ToInt32(value)), 2); return 2;
    case BUFFER_U32: PutLE(out, BufferValue_ToUInt32(value), 4); return 4;
    case BUFFER_S32: PutLE(out, uint32_t(BufferValue_ToInt32(value)), 4); return 4;
    case BUFFER_F32: {
        float f = BufferValue_ToFloat(value);
        // Copied bytewise, since out has no alignment for a float.
        std::memcpy(out, &f, 4);
        return 4;
    }
    case BUFFER_F64: {
        double d = BufferValue_ToReal(value);
        std::memcpy(out, &d, 8);
        return 8;
    }
    case BUFFER_BOOL: out[0] = BufferValue_ToBool(value) ? 1 : 0; return 1;
    case BUFFER_U64: PutLE(out, uint64_t(BufferValue_ToInt64(value)), 8); return 8;
    default: return 0;
    }
}

bool BufferValue_Decode(int type, const uint8_t* b, RValue* r)
{
    r->flags = 0;
    switch (type) {
    case BUFFER_U8: SetInt32(r, int32_t(b[0])); return true;
    // The int8_t step restores the sign: byte 0xFF gives -1 here but 255 as u8.
    case BUFFER_S8: SetInt32(r, int32_t(int8_t(b[0]))); return true;
    case BUFFER_U16: SetInt32(r, int32_t(GetLE(b, 2))); return true;
    case BUFFER_S16: SetInt32(r, int32_t(int16_t(GetLE(b, 2)))); return true;
    // Needs 64 bits, as 4294967295 does not fit in an int32.
    case BUFFER_U32: SetInt64(r, int64_t(GetLE(b, 4))); return true;
    case BUFFER_S32: SetInt32(r, int32_t(uint32_t(GetLE(b, 4)))); return true;
    case BUFFER_F32: {
        float f;
        std::memcpy(&f, b, 4);
        RValue_SetReal(r, f);
        return true;
    }
    case BUFFER_F64: {
        double d;
        std::memcpy(&d, b, 8);
        RValue_SetReal(r, d);
        return true;
    }
    case BUFFER_BOOL: SetInt32(r, int32_t(b[0])); return true;
    // The bits are kept, so stored numbers from 2^63 up come back negative.
    case BUFFER_U64: SetInt64(r, int64_t(GetLE(b, 8))); return true;
    default: RValue_SetReal(r, 0.0); return false;
    }
}
