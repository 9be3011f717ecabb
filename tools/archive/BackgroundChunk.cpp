/*
 * Turns background descriptions into the BGND chunk. Each present entry becomes a deferred writer
 * that holds its own copy of the description, each empty one a null writer, and ResourceList then
 * lays out the records in order.
 */
#include "archive/BackgroundChunk.h"

namespace archive {

namespace {

void WriteRecord(CChunk& c, const BackgroundDesc& d, bool newer)
{
    c.String(d.name).U32(d.transparent).U32(d.smooth).U32(d.preload);
    // The optional is tested for presence, not value, so even a stored 0 wins over the label.
    if (d.entryWord) c.U32(*d.entryWord);
    else if (d.entry.chunk) c.Ref(d.entry);
    else c.U32(0);
    if (!newer) return;
    c.U32(d.recordVersion);
    if (d.recordVersion < 2) return;
    c.U32(d.tileWidth).U32(d.tileHeight).U32(d.tileWords[0]).U32(d.tileWords[1]).U32(d.tileWords[2]);
    c.U32(d.framesPerTile).U32(d.tileCount).U32(0).U64(d.frameTime);
    for (uint32_t t : d.tiles) c.U32(t);
}

} // namespace

void WriteBackgrounds(CArchiveWriter& w, const std::vector<std::optional<BackgroundDesc>>& backgrounds,
                      bool newerFormat)
{
    std::vector<CChunk::RecordWriter> records;
    for (const auto& b : backgrounds) {
        if (!b) {
            records.push_back(nullptr);
            continue;
        }
        BackgroundDesc d = *b;
        records.push_back([d, newerFormat](CChunk& c) { WriteRecord(c, d, newerFormat); });
    }
    CChunk& c = w.Chunk("BGND");
    // Without this the new list would land behind the one the chunk already holds.
    c.Data().clear();
    c.ResourceList(records);
}

} // namespace archive
