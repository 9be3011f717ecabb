#include "Platform/SharedString.h"

#include <cstring>

#include "Platform/MemoryManager.h"

SharedString::SharedString(const char* text)
    : m_text(nullptr), m_refCount(1), m_length(0)
{
    if (!text) return;
    size_t length = std::strlen(text);
    m_length = (int32_t)length;
    m_text = (char*)MM_Alloc(length + 1, false);
    std::memcpy(m_text, text, length);
    m_text[length] = '\0';
}

SharedString::SharedString(char* block, size_t length, AdoptTag)
    : m_text(block), m_refCount(1), m_length(block ? (int32_t)length : 0)
{
}

SharedString::SharedString(size_t room, RoomTag)
    : m_text((char*)MM_Alloc(room + 1, false)), m_refCount(1), m_length((int32_t)room)
{
}

SharedString::~SharedString()
{
    if (--m_refCount == 0) {
        Code_Free(m_text);
        m_text = nullptr;
        m_length = 0;
    }
}

void SharedString::DecRef()
{
    if (--m_refCount == 0) {
        Code_Free(m_text);
        m_text = nullptr;
        m_length = 0;
        delete this;
    }
}

SharedString* SharedString_Release(SharedString* record)
{
    if (record) record->DecRef();
    return nullptr;
}
