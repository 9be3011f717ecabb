/*
 * Grows and frees a table of places kept in pages. While the limit fits in one page, Extend
 * replaces that page with a larger copy; past that it lengthens only the list of pages. Clear
 * works out from the limit how many pages to free.
 */
#include "DataStructures/DS_KeyMapWhole.h"

#include <cstring>

#include "Platform/MemoryManager.h"

uint32_t* CKeyMapWhole::NewPage()
{
    return static_cast<uint32_t*>(MemoryManager_Alloc(sizeof(uint32_t) * kPage, __FILE__, __LINE__, true));
}

bool CKeyMapWhole::Extend(uint32_t k)
{
    uint32_t limit;
    if (!m_limit) {
        if (k >= kFirstLimit) return false;
        limit = kFirstLimit;
    } else {
        // One call doubles the limit once at most: at 64, k must be below 128 and m_used at least
        // 16.
        if (m_limit >= kMaxLimit || k >= 2 * m_limit || m_used < m_limit / 4) return false;
        limit = 2 * m_limit;
    }
    if (limit <= kPage) {
        // The first page grows with the limit.
        auto* page = static_cast<uint32_t*>(MemoryManager_Alloc(sizeof(uint32_t) * limit, __FILE__, __LINE__, true));
        if (!m_pages) {
            m_pages = static_cast<uint32_t**>(MemoryManager_Alloc(sizeof(uint32_t*), __FILE__, __LINE__, true));
        } else {
            std::memcpy(page, m_pages[0], sizeof(uint32_t) * m_limit);
            MemoryManager_Free(m_pages[0]);
        }
        m_pages[0] = page;
    } else {
        // (The limit was a whole page or more: each page is whole.)
        const uint32_t had = m_limit / kPage, count = limit / kPage;
        MemoryManager_ReallocInto(reinterpret_cast<void**>(&m_pages), sizeof(uint32_t*) * count, __FILE__, __LINE__);
        // The added page pointers must start null, as Clear frees whichever are not.
        std::memset(m_pages + had, 0, sizeof(uint32_t*) * (count - had));
    }
    m_limit = limit;
    m_limitReal = double(limit);
    return true;
}

void CKeyMapWhole::Clear()
{
    if (m_pages) {
        // A limit below kPage would divide to 0, yet the first page exists.
        const uint32_t count = m_limit > kPage ? m_limit / kPage : 1;
        for (uint32_t p = 0; p < count; ++p)
            if (m_pages[p]) MemoryManager_Free(m_pages[p]);
        MemoryManager_Free(m_pages);
    }
    m_pages = nullptr;
    m_limit = 0;
    m_limitReal = 0;
    m_used = 0;
}
