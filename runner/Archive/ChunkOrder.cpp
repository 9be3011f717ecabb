/*
 * Decides which archive chunks may be read by giving each known tag a place in one table. A tag's
 * place is also its bit in the mask that Accept keeps, so a repeated chunk or a wrong order shows
 * up as a bit already set. Tags outside the table are let through without leaving a trace in the
 * mask.
 */
#include "Archive/ChunkOrder.h"

#include <iterator>

#include "Archive/GameArchive.h"

namespace {

// The header's three generations share the first place.
constexpr uint32_t kKnown[] = {
    Archive_Tag("GEN8"), Archive_Tag("OPTN"), Archive_Tag("LANG"), Archive_Tag("EXTN"), Archive_Tag("SOND"),
    Archive_Tag("AGRP"), Archive_Tag("SPRT"), Archive_Tag("BGND"), Archive_Tag("PATH"), Archive_Tag("SCPT"),
    Archive_Tag("GLOB"), Archive_Tag("SHDR"), Archive_Tag("FONT"), Archive_Tag("TMLN"), Archive_Tag("OBJT"),
    Archive_Tag("ROOM"), Archive_Tag("DAFL"), Archive_Tag("EMBI"), Archive_Tag("TPAG"), Archive_Tag("CODE"),
    Archive_Tag("VARI"), Archive_Tag("FUNC"), Archive_Tag("STRG"), Archive_Tag("TXTR"), Archive_Tag("AUDO")};
static_assert(std::size(kKnown) <= 32, "one bit per known tag");

// GEN7 and GENL share place 0 with GEN8, so a GENL chunk after a GEN8 one counts as a second
// chunk.
int Slot(uint32_t tag)
{
    if (tag == Archive_Tag("GEN7") || tag == Archive_Tag("GENL")) return 0;
    for (size_t i = 0; i < std::size(kKnown); ++i)
        if (tag == kKnown[i]) return int(i);
    return -1;
}

// Only for tags that Slot finds, since its -1 is no valid shift count. TPAG, at place 18, gives
// 0x40000.
uint32_t Bit(uint32_t tag)
{
    return 1u << Slot(tag);
}

} // namespace

bool Archive_IsKnownChunk(uint32_t tag)
{
    // Every known tag is capital letters and digits: most words of other
    // data are told apart by that alone.
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = (tag >> (8 * i)) & 0xFF;
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return Slot(tag) >= 0;
}

size_t Archive_KnownChunkCount()
{
    return std::size(kKnown);
}

bool CArchiveChunkOrder::Accept(uint32_t tag, std::string* why)
{
    const int slot = Slot(tag);
    if (slot < 0) return true;
    const uint32_t bit = 1u << slot;
    std::string reason;
    if (m_seen & bit)
        reason = "it has a second " + Archive_TagText(tag) + " chunk";
    else if (bit == Bit(Archive_Tag("TPAG")) && (m_seen & Bit(Archive_Tag("TXTR"))))
        reason = "its TPAG chunk comes after its TXTR chunk";
    // A refused chunk leaves the mask as it was.
    if (reason.empty()) {
        m_seen |= bit;
        return true;
    }
    if (why) *why = reason;
    return false;
}
