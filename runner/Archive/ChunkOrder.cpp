#include "Archive/ChunkOrder.h"

#include <iterator>

#include "Archive/GameArchive.h"

namespace {

// The header's three generations share the first place.
constexpr uint32_t kOrder[] = {
    Archive_Tag("GEN8"), Archive_Tag("OPTN"), Archive_Tag("LANG"), Archive_Tag("EXTN"), Archive_Tag("SOND"),
    Archive_Tag("AGRP"), Archive_Tag("SPRT"), Archive_Tag("BGND"), Archive_Tag("PATH"), Archive_Tag("SCPT"),
    Archive_Tag("GLOB"), Archive_Tag("SHDR"), Archive_Tag("FONT"), Archive_Tag("TMLN"), Archive_Tag("OBJT"),
    Archive_Tag("ROOM"), Archive_Tag("DAFL"), Archive_Tag("EMBI"), Archive_Tag("TPAG"), Archive_Tag("CODE"),
    Archive_Tag("VARI"), Archive_Tag("FUNC"), Archive_Tag("STRG"), Archive_Tag("TXTR"), Archive_Tag("AUDO")};

int Rank(uint32_t tag)
{
    if (tag == Archive_Tag("GEN7") || tag == Archive_Tag("GENL")) return 0;
    for (size_t i = 0; i < std::size(kOrder); ++i)
        if (tag == kOrder[i]) return int(i);
    return -1;
}

} // namespace

bool CArchiveChunkOrder::Accept(uint32_t tag, std::string* why)
{
    const int rank = Rank(tag);
    if (rank < 0) return true;
    if (rank > m_last) {
        m_last = rank;
        m_lastTag = tag;
        return true;
    }
    if (why) {
        if (rank == m_last)
            *why = "it has a second " + Archive_TagText(tag) + " chunk";
        else
            *why = "its " + Archive_TagText(tag) + " chunk comes after its " + Archive_TagText(m_lastTag) + " chunk";
    }
    return false;
}
