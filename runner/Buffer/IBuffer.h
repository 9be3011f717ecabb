// The runner's byte buffer: a block with a size, an alignment, a kind that
// says what happens at the end of the block, and one position shared by reads
// and writes. Typed values go through Write/Read/Peek/Poke; other subsystems
// also use it as a plain byte stream (WriteBytes/ReadBytes).
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/RValue.h"

// Buffer kinds.
enum : uint32_t {
    BUFFER_FIXED = 0,   // reads and writes that do not fit fail
    BUFFER_GROW = 1,    // writes enlarge the block
    BUFFER_WRAP = 2,    // positions wrap around to 0
    BUFFER_FAST = 3,    // byte-only buffers; shared operations as fixed
    BUFFER_VBUFFER = 4, // as fixed
    BUFFER_NETWORK = 5, // a constant only
};

// Data types of typed access.
enum : int {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

enum : int { BUFFER_SEEK_START = 0, BUFFER_SEEK_RELATIVE = 1, BUFFER_SEEK_END = 2 };

// Bytes of a data type (0 for strings, text and unknown codes).
int Buffer_SizeOfType(int type);

// The largest size a buffer of that (rounded) alignment can have: the block,
// size plus alignment, must fit in 32 bits.
int64_t IBuffer_MaxSize(int alignment);

class IBuffer {
public:
    // A zero-filled block of size bytes; alignment rounded up to a power of
    // two, at most 1024. When the block cannot be made the buffer is empty
    // (size 0, no data).
    IBuffer(int size, uint32_t kind, int alignment);
    // Over existing memory (not re-aligned); freed with the buffer when owned.
    IBuffer(void* data, int size, uint32_t kind, int alignment, bool ownsBlock);
    // Empty grow buffer of alignment 1.
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0; -1 for a type that cannot be written; -2 when there is no room.
    virtual int Write(int type, const RValue* value);
    // The result must hold nothing. 0; -1 on failure (result the number -3
    // when the read lay outside the buffer).
    virtual int Read(int type, RValue* result);
    // The new position.
    virtual int Seek(int base, int offset);
    // No alignment, position untouched. The result's kind becomes number; a
    // peek that reads nothing keeps the payload the caller gave.
    virtual void Peek(int offset, int type, RValue* result);
    virtual void Poke(int offset, int type, const RValue* value);
    // Writes the range as a file of the save area; true when written.
    virtual bool Save(const char* fileName, int offset, int size);
    // Copies a file (save area first, then bundle) in as CopyIn does; true
    // when a file was read.
    virtual bool Load(const char* fileName, int sourceOffset, int size, int destinationOffset);
    // The result becomes the Base64 text of the range.
    virtual void Base64Encode(RValue* result, int offset, int size);
    // Decodes the text and copies the decoded block in; false for a null text.
    virtual bool Base64Decode(const char* text, int destinationOffset, int size);
    // The result becomes the lower-case hexadecimal digest of the range.
    virtual void Md5(RValue* result, int offset, int size);
    virtual void Sha1(RValue* result, int offset, int size);
    // The new used size; -1, with the buffer unchanged, when a block of that
    // size cannot be made (a negative size, one past IBuffer_MaxSize, or a
    // refused allocation).
    virtual int Resize(int newSize);
    virtual void Copy(int sourceOffset, int size, IBuffer* destination, int destinationOffset);
    virtual void Fill(int offset, int size, int type, const RValue* value);

    // Stream access, no alignment. Returns the bytes moved.
    int WriteBytes(const void* data, int elementSize, int count);
    int ReadBytes(void* data, int elementSize, int count);
    // Writes text as a zero-terminated string (a null text as the text "\x04").
    int WriteString(const char* text);
    // A new copy (Code_Free it) of the next string, or null.
    char* ReadString();

    // A new copy (Code_Free it) of a range clamped to the buffer; *length
    // receives its size. Null with length 0 for an empty range.
    uint8_t* CopyRangeOut(int offset, int size, int* length);
    // Copies source bytes in, resizing like Copy. Always true.
    bool CopyIn(const void* source, int sourceLength, int sourceOffset, int size, int destinationOffset);

    uint8_t* GetData() const { return m_data; }
    int Size() const { return m_size; }
    int Alignment() const { return m_alignment; }
    uint32_t Kind() const { return m_kind; }
    int Position() const { return m_position; }
    int UsedSize() const { return m_usedSize; }
    int WrapPhase() const { return m_wrapPhase; }
    bool OwnsBlock() const { return m_ownsBlock; }
    RValue* Scratch() { return &m_scratch; }
    // Raises the used size to end (capped at the size).
    void RaiseUsedSize(int64_t end);

    int m_inUseCount = 0;
    // Sounds playing this buffer's memory in place; while above 0 the block
    // is announced (Buffer_SetAudioReleaseHook) before it moves or is freed.
    int m_audioUseCount = 0;

protected:
    void AlignPosition();
    void ReleaseScratch();

    uint8_t* m_block = nullptr;
    int m_blockSize = 0;
    uint8_t* m_data = nullptr;
    int m_size = 0;
    int m_alignment = 1;
    uint32_t m_kind = BUFFER_GROW;
    int m_position = 0;
    int m_usedSize = 0;
    int m_wrapPhase = 0;
    RValue m_scratch;
    bool m_ownsBlock = true;
};

// Called with a buffer whose audio use count is above 0 just before its
// memory moves (a resize or a growing write) or it is deleted (deleting
// set), so the sounds playing that memory let go of it first. Null restores
// the default (none).
using BufferAudioReleaseHook = void (*)(IBuffer* buffer, bool deleting);
void Buffer_SetAudioReleaseHook(BufferAudioReleaseHook hook);
void Buffer_ReleaseAudio(IBuffer* buffer, bool deleting);

// The copy engine of Copy and CopyIn. Returns the destination offset after
// the last byte copied, or -1.
int Buffer_CopyFromMemory(IBuffer* buffer, const void* source, int sourceLength, int sourceOffset,
                          int size, int destinationOffset, bool mayResize, bool destinationWraps,
                          bool sourceWraps);
// The same copy between two plain blocks.
int Memory_CopyWrapped(void* destination, int destinationLength, const void* source,
                       int sourceLength, int sourceOffset, int size, int destinationOffset,
                       bool destinationWraps, bool sourceWraps);

// Typed writers and readers through the buffer's scratch value.
int IBuffer_WriteU32(IBuffer* buffer, uint32_t value);
int IBuffer_WriteInt32(IBuffer* buffer, int32_t value);
int Buffer_WriteU64(IBuffer* buffer, uint32_t low, uint32_t high);
int Debug_WriteU64(IBuffer* buffer, uint32_t low, uint32_t high);
int32_t IBuffer_ReadInt32(IBuffer* buffer);
