// Shared, reference-counted text records. A record is never changed after it
// is built; string operations build new records.
#pragma once
#include <cstddef>
#include <cstdint>

class SharedString {
public:
    struct RoomTag {};
    // A copy of text (null text: no text, length 0); count 1.
    explicit SharedString(const char* text);
    // An uninitialised text block of room + 1 bytes, length room, count 1.
    SharedString(size_t room, RoomTag);
    struct AdoptTag {};
    // Takes over a finished zero-terminated block from the memory manager
    // (no copy); the record frees it. Null block: no text.
    SharedString(char* block, size_t length, AdoptTag);
    // Drops one reference the way DecRef does, without deleting.
    ~SharedString();
    SharedString(const SharedString&) = delete;
    SharedString& operator=(const SharedString&) = delete;

    void IncRef() { ++m_refCount; }
    // Count - 1; at 0 the text is freed and the record deleted.
    void DecRef();

    const char* Text() const { return m_text; }
    char* MutableText() { return m_text; }
    int32_t Length() const { return m_length; }
    int32_t RefCount() const { return m_refCount; }

    // Layout: text, count, length.
    char* m_text;
    int32_t m_refCount;
    int32_t m_length;
};

// DecRef for a non-null record; always null so callers can store the result.
SharedString* SharedString_Release(SharedString* record);
