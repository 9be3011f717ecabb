/*
 * Manages a record's text, which lies either in m_inline or in a separate memory-manager block;
 * comparing m_text with m_inline tells which. Records start with a count of 1, and the last DecRef
 * goes through Delete.
 */
#include "Platform/SharedString.h"

#include <cstring>

#include "Platform/MemoryManager.h"

void* SharedString::operator new(size_t bytes)
{
    return MM_Alloc(bytes, false);
}

void SharedString::operator delete(void* record)
{
    MemoryManager_FreeSmall(record, sizeof(SharedString));
}

static_assert(sizeof(SharedString) == 32, "a record with its short text fills one pool element");

char* SharedString::NewBlock(size_t room)
{
    return (char*)MM_Alloc(room + 1, false);
}

void SharedString::FreeText()
{
    // Inline bytes belong to the record and must not be freed separately.
    if (m_text != m_inline) Code_Free(m_text);
    m_text = nullptr;
}

SharedString::SharedString(const char* text)
    : m_text(nullptr), m_refCount(1), m_length(0), m_room(0), m_walk(0)
{
    if (!text) return;
    size_t length = std::strlen(text);
    m_length = (int32_t)length;
    m_room = (int32_t)length;
    // Seven characters plus the zero byte still fit inline; eight need a block.
    m_text = TextBlock(length);
    std::memcpy(m_text, text, length + 1);
}

SharedString::SharedString(char* block, size_t length, AdoptTag)
    : m_text(block), m_refCount(1), m_length(block ? (int32_t)length : 0), m_room(m_length), m_walk(0)
{
}

bool SharedString::Append(const char* bytes, size_t count)
{
    if (!m_text) return false;
    const int64_t length = int64_t(m_length) + int64_t(count);
    // count is also tested alone because a huge one could turn negative in the signed sum.
    if (count > size_t(kAppendLimit) || length > kAppendLimit) return false;
    if (length > m_room) {
        int64_t room = int64_t(m_room) * 2;
        // With room 3 and length 8, doubling gives 6, the length raises it to 8 and the minimum to
        // 16.
        if (room < length) room = length;
        if (room < 16) room = 16;
        if (room > kAppendLimit) room = kAppendLimit;
        char* grown = (char*)MM_Alloc(size_t(room) + 1, false);
        std::memcpy(grown, m_text, size_t(m_length));
        FreeText();
        m_text = grown;
        m_room = int32_t(room);
    }
    std::memcpy(m_text + m_length, bytes, count);
    // The characters are counted again: the last one may have been cut
    // short by the zero byte that the appended bytes replace.
    m_walk = 0;
    m_length = int32_t(length);
    m_text[length] = '\0';
    return true;
}

SharedString::~SharedString()
{
    // After DecRef the count is already 0, so this reaches -1 and skips the text Delete has freed.
    if (--m_refCount == 0) {
        FreeText();
        m_length = 0;
        m_room = 0;
    }
}

void SharedString::Delete()
{
    FreeText();
    m_length = 0;
    delete this;
}
