// Shared, reference-counted text records. A record that more than one
// holder can see is never changed; string operations build new records. The
// one change made in place is an append to a record its only holder is
// about to replace with the result (Append), which keeps room beyond the
// text so that a run of appends copies each byte a bounded number of times.
// A short text (kInlineBytes with its zero byte) lies in the record itself,
// in the room its pool element has beyond the record's fields, so making
// and freeing it takes one block, not two. What a walk over the characters
// found (their count, where a character starts) is kept in the record for
// the next walk: see Platform/SharedStringIndex.h.
#pragma once
#include <cstddef>
#include <cstdint>

class SharedString final {
public:
    struct RoomTag {};
    // A copy of text (null text: no text, length 0); count 1.
    explicit SharedString(const char* text);
    // An uninitialised text block of room + 1 bytes, length room, count 1.
    SharedString(size_t room, RoomTag)
        : m_text(TextBlock(room)), m_refCount(1), m_length(int32_t(room)),
          m_room(int32_t(room)), m_walk(0)
    {
    }
    struct AdoptTag {};
    // Takes over a finished zero-terminated block from the memory manager
    // (no copy); the record frees it. Null block: no text.
    SharedString(char* block, size_t length, AdoptTag);
    // Drops one reference the way DecRef does, without deleting.
    ~SharedString();
    SharedString(const SharedString&) = delete;
    SharedString& operator=(const SharedString&) = delete;

    // Records come from the memory manager's pools, as their texts do.
    static void* operator new(size_t bytes);
    static void operator delete(void* record);

    void IncRef() { ++m_refCount; }
    // Count - 1; at 0 the text is freed and the record deleted.
    void DecRef()
    {
        if (--m_refCount == 0) Delete();
    }

    const char* Text() const { return m_text; }
    // The text for writing, before any other holder sees the record; what
    // was found of the text by a walk is forgotten.
    char* MutableText()
    {
        m_walk = 0;
        return m_text;
    }
    int32_t Length() const { return m_length; }
    int32_t RefCount() const { return m_refCount; }
    // Bytes the block holds for text (its zero byte not counted).
    int32_t Room() const { return m_room; }

    // Appends count bytes to the text (which must not lie in this record's
    // own block) and keeps it zero-terminated, growing the block to at
    // least twice its room when it is full. Only for a record no other
    // holder can see. False, with nothing changed, when the result would
    // pass kAppendLimit bytes (or the record has no text).
    static constexpr int64_t kAppendLimit = 0x3FFFFFFF;
    bool Append(const char* bytes, size_t count);

    static constexpr size_t kInlineBytes = 8;

    // Layout: text, count, length, room, walk, then the short text's bytes.
    // m_walk is 0 until a walk counted the characters (SharedStringIndex.h);
    // a text that does not lie in the record keeps, in m_inline, where the
    // last walk stopped.
    char* m_text;
    int32_t m_refCount;
    int32_t m_length;
    int32_t m_room;
    uint32_t m_walk;
    char m_inline[kInlineBytes];

private:
    // A block for a text of room bytes and its zero byte: the record's own
    // bytes when it fits there.
    char* TextBlock(size_t room) { return room < kInlineBytes ? m_inline : NewBlock(room); }
    // A block of the memory manager for a text of room bytes and its zero byte.
    static char* NewBlock(size_t room);
    void FreeText();
    // Frees the text and deletes the record (its count reached 0).
    void Delete();
};

// DecRef for a non-null record; always null so callers can store the result.
inline SharedString* SharedString_Release(SharedString* record)
{
    if (record) record->DecRef();
    return nullptr;
}
