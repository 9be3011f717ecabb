/*
 * Collects the page entry offsets that records mention and later compares them with the archive's
 * own list. Notes pile up in the shared reading state until they are cleared, so a new load has to
 * clear them before its first record is read.
 */
#include "Archive/PageItemRefs.h"

#include <algorithm>
#include <vector>

#include "Archive/Archive_State.h"

void Archive_NotePageItem(uint32_t offset, const char* kind)
{
    // Only the pointer to kind is kept, so the text must outlive the notes, as a string literal
    // does.
    if (offset != 0) g_Archive.reading.pageItems.push_back({offset, kind});
}

void Archive_ClearPageItems()
{
    g_Archive.reading.pageItems.clear();
    g_Archive.reading.pageItems.shrink_to_fit();
}

std::string Archive_CheckPageItems(const CArchiveReader& archive, size_t listOffset, size_t listSize)
{
    if (g_Archive.reading.pageItems.empty()) return std::string();
    std::vector<uint32_t> listed;
    if (listOffset != 0) {
        CArchiveList list(archive, listOffset, listSize);
        listed.reserve(list.Count());
        for (uint32_t i = 0; i < list.Count(); ++i) {
            uint32_t offset = 0;
            if (list.Record(i, &offset) && offset != 0) listed.push_back(offset);
        }
    }
    // binary_search needs sorted offsets. Without a list the vector is empty, so the first noted
    // entry already gives the answer.
    std::sort(listed.begin(), listed.end());
    for (const ArchiveReading::PageItem& n : g_Archive.reading.pageItems)
        if (!std::binary_search(listed.begin(), listed.end(), n.offset))
            return std::string("its ") + n.kind + " records name texture page entries that " +
                   (listOffset == 0 ? "it has no TPAG chunk to list" : "its TPAG chunk does not list");
    return std::string();
}
