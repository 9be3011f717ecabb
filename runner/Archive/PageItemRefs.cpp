#include "Archive/PageItemRefs.h"

#include <algorithm>
#include <vector>

#include "Archive/ArchiveReader.h"

namespace {

struct Noted {
    uint32_t offset;
    const char* kind;
};
std::vector<Noted> s_noted;

} // namespace

void Archive_NotePageItem(uint32_t offset, const char* kind)
{
    if (offset != 0) s_noted.push_back({offset, kind});
}

void Archive_ClearPageItems()
{
    s_noted.clear();
    s_noted.shrink_to_fit();
}

std::string Archive_CheckPageItems(const CArchiveReader& archive, size_t listOffset, size_t listSize)
{
    if (s_noted.empty()) return std::string();
    std::vector<uint32_t> listed;
    if (listOffset != 0) {
        CArchiveList list(archive, listOffset, listSize);
        listed.reserve(list.Count());
        for (uint32_t i = 0; i < list.Count(); ++i) {
            uint32_t offset = 0;
            if (list.Record(i, &offset) && offset != 0) listed.push_back(offset);
        }
    }
    std::sort(listed.begin(), listed.end());
    for (const Noted& n : s_noted)
        if (!std::binary_search(listed.begin(), listed.end(), n.offset))
            return std::string("its ") + n.kind + " records name texture page entries that " +
                   (listOffset == 0 ? "it has no TPAG chunk to list" : "its TPAG chunk does not list");
    return std::string();
}
