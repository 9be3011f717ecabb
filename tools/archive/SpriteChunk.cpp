/*
 * Turns sprite descriptions into SPRT records and packs their masks to one bit per pixel.
 * WriteSprites queues one writer per slot, each with its own copy of the description. WriteRecord
 * puts down the common header, then follows the plain or the extended layout into bitmap, vector
 * or skeleton data.
 */
#include "archive/SpriteChunk.h"

namespace archive {

// Rows are joined with no width stored, so each must be as long as the sprite is wide: "#." and
// ".#" give 1, 0, 0, 1.
std::vector<uint8_t> MaskFromRows(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> mask;
    for (const std::string& row : rows)
        for (char ch : row) mask.push_back(ch == '#' ? 1 : 0);
    return mask;
}

namespace {

void WriteEntries(CChunk& c, const std::vector<Label>& entries)
{
    for (const Label& l : entries) {
        if (l.chunk) c.Ref(l);
        else c.U32(0);
    }
}

// Height rows of (width + 7) / 8 bytes, leftmost pixel in the top bit.
void WritePackedMask(CChunk& c, const SpriteDesc& d, const std::vector<uint8_t>& mask)
{
    if (d.width <= 0 || d.height <= 0) return;
    // Width 10 gives 2 bytes a row; pixel 9 lands in byte 1 as 0x80 >> 1 = 0x40.
    const size_t stride = (size_t(d.width) + 7) / 8;
    for (int32_t y = 0; y < d.height; ++y) {
        std::vector<uint8_t> row(stride, 0);
        for (int32_t x = 0; x < d.width; ++x) {
            const size_t i = size_t(y) * size_t(d.width) + size_t(x);
            // Pixels past the end of a short mask count as empty, so the row keeps its full
            // length.
            if (i < mask.size() && mask[i]) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
        c.Bytes(row.data(), row.size());
    }
}

void WriteBitmapData(CChunk& c, const SpriteDesc& d, bool frameCountWord)
{
    // The override changes this word alone; the labels behind it still number frames.size().
    if (frameCountWord) c.U32(d.frameCountWord.value_or(uint32_t(d.frames.size())));
    WriteEntries(c, d.frames);
    c.U32(d.maskCountWord.value_or(uint32_t(d.masks.size())));
    for (const auto& m : d.masks) WritePackedMask(c, d, m);
}

void WriteRecord(CChunk& c, const SpriteDesc& d, bool newer)
{
    c.String(d.name).I32(d.width).I32(d.height);
    c.I32(d.bboxLeft).I32(d.bboxRight).I32(d.bboxBottom).I32(d.bboxTop);
    c.U32(d.transparent).U32(d.smooth).U32(d.preload).I32(d.bboxMode).U32(d.precise);
    c.I32(d.xOrigin).I32(d.yOrigin);
    if (!d.extended) {
        WriteBitmapData(c, d, true);  // the frame count word sits at +56
    } else {
        c.I32(-1).U32(d.layoutVersion).I32(d.kind);
        if (newer) c.F32(d.playbackSpeed).I32(d.speedType);
        if (d.kind == 1) {
            c.U32(d.vectorVersion);
            if (d.vectorVersion > 7) {
                c.U32(uint32_t(d.vectorFrames.size()));
                WriteEntries(c, d.vectorFrames);
            }
            c.Bytes(d.shapeBlock.data(), d.shapeBlock.size());
        } else if (d.kind == 2) {
            // All three lengths come first because the blocks follow one another without padding.
            c.U32(0).U32(uint32_t(d.json.size())).U32(uint32_t(d.atlas.size())).U32(uint32_t(d.texture.size()));
            c.U32(d.textureWidth).U32(d.textureHeight);
            c.Bytes(d.json.data(), d.json.size()).Bytes(d.atlas.data(), d.atlas.size());
            c.Bytes(d.texture.data(), d.texture.size());
        } else {
            WriteBitmapData(c, d, newer);
        }
    }
    // Mask rows and byte blocks can end at any offset.
    c.Align(4);
}

} // namespace

void WriteSprites(CArchiveWriter& w, const std::vector<std::optional<SpriteDesc>>& sprites, bool newerFormat)
{
    std::vector<CChunk::RecordWriter> records;
    for (const auto& s : sprites) {
        if (!s) {
            records.push_back(nullptr);
            continue;
        }
        SpriteDesc d = *s;
        records.push_back([d, newerFormat](CChunk& c) { WriteRecord(c, d, newerFormat); });
    }
    CChunk& c = w.Chunk("SPRT");
    c.Data().clear();
    c.ResourceList(records);
}

} // namespace archive
