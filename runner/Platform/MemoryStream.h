// The runner's growable byte stream: a buffer with a 64-bit size and a 64-bit
// position. A stream either owns its buffer (a memory-manager block) or is a
// view on memory that belongs to someone else. Integers and reals are stored
// little-endian. Streams are meant to stay below 2 GB: several operations keep
// only the low 32 bits of the position and size.
#pragma once
#include <cstdint>

class MemoryStream {
public:
    explicit MemoryStream(int64_t initialSize);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Reads and writes go to the given memory from now on; position 0. The
    // not-owned flag stays as it is: with it clear, the stream takes over the
    // block (which must then be a memory-manager block).
    void Attach(void* data, int64_t size);

    void SetPosition(int64_t position) { m_position = position; }
    int32_t GetPosition() const { return (int32_t)(uint32_t)m_position; }
    int32_t GetSize() const { return (int32_t)(uint32_t)m_size; }
    uint8_t* GetBuffer() const { return m_buffer; }

    // Origin 0: from the start; 1: from the position; 2: from the size. Any
    // other origin leaves the position. Returns the new position.
    int64_t Seek(int64_t offset, int origin);

    // Copies up to n bytes from the position on; returns the count copied.
    int64_t Read(void* destination, int64_t n);
    int64_t ReadBytes(void* destination, int64_t n) { return Read(destination, n); }
    // Writes n bytes at the position, growing the buffer as needed; returns n,
    // or 0 when nothing was written (n of 0 or of 2 GB and more, null source,
    // or a write that would carry the stream past 2 GB).
    int64_t Write(const void* source, int64_t n);

    // 0 without moving when fewer bytes than the value's width remain.
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadDouble();
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteDouble(double value);

    // A u32 length, then the bytes without terminator (length 0 for null).
    void WriteString(const char* text);
    // A new zero-terminated memory-manager text, or null for length 0 or when
    // no length can be read. The caller frees it.
    char* ReadString();

    // The bytes before the position as upper-case hex pairs, in a new
    // memory-manager text; null when the position is 0 or less.
    char* ToHex() const;
    // Replaces the content with the bytes spelled by a hex text; position 0.
    void FromHex(const char* text);

    // With n not 0 and viewFlag set, becomes a view of n bytes of the source
    // from its position; with viewFlag clear, copies up to n bytes from the
    // source's position; with n = 0, copies the source's whole content.
    void CopyFrom(MemoryStream* source, int64_t n, bool viewFlag);

    // Replaces the content with a whole file, read from the save area when it
    // is there, else from the game bundle, from the byte offset on; the stream
    // stays empty when neither has it (or the offset is at or past its end).
    // The position is not changed.
    void LoadFile(const char* name, int64_t offset);

    // Undoes the byte scrambling of stored script texts over start ...
    // start + count - 1 (count 0 or less: up to the end of the stream).
    void Unscramble(uint32_t seed, int64_t start, int64_t count);

    bool m_notOwned = false;
    int64_t m_size = 0;
    int64_t m_position = 0;
    uint8_t* m_buffer = nullptr;

private:
    bool EnsureRoom(int64_t needed);
    void TakeOwnership();
    void FreeOwnedBuffer();
};

// Inflates the length-prefixed zlib block at the stream's position into a new
// owned stream at position 0; null when the block is not a whole, valid zlib
// stream. The caller deletes the result.
MemoryStream* ZDecompressStream(MemoryStream* stream);
