// A bounded reader over a saved-game buffer. Reads go through the buffer's
// typed reads (so its alignment applies) and never take more bytes than the
// buffer holds in all, also when it wraps. The first failure sticks: every
// later read gives zero, and the message says what was wrong.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

class IBuffer;

class CSaveReader {
public:
    explicit CSaveReader(IBuffer* buffer);

    int32_t S32();
    int16_t S16();
    uint32_t U32();
    float F32();
    double F64();
    // A saved flag: any non-zero number.
    bool Bool();
    std::string String();
    // One value in its buffer form into a value that holds nothing; on
    // failure the value is left unset.
    void Value(RValue* value);
    // A count of records of at least minBytes bytes each: refused when
    // negative, above limit, or more than the bytes left could hold.
    int32_t Count(const char* what, int32_t minBytes, int32_t limit = INT32_MAX);

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    // Stops the read with that message (the first one wins).
    void Fail(const std::string& message);
    // Bytes the image may still hold (0 once failed), to bound a size
    // before it is allocated.
    int64_t Left() const;

private:
    double Number(int type, int size);

    IBuffer* m_buffer;
    int64_t m_budget;
    bool m_ok = true;
    std::string m_error;
};
