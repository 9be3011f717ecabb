// The SPRT record: a fixed head of 32-bit words, then the data of the
// sprite's kind (bitmap frames and packed masks, vector data or skeleton
// data). Every word, list and block is checked against the archive before it
// is used; a record that does not fit leaves the sprite cleared.
#include <cstdint>

#include "Animation/SkeletonSprite.h"
#include "Archive/ArchiveReader.h"
#include "Archive/PageItemRefs.h"
#include "Archive/GameHeader.h"
#include "Graphics/TexturePageItem.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"

namespace {

constexpr size_t HeadWords = 15;       // name .. frame count
constexpr size_t TexturePageItemSize = 22;

} // namespace

bool CSprite::ReadFrameEntries(const CArchiveReader& a, size_t at, uint32_t count)
{
    FreeFrameEntries();
    if (!a.Has(at, size_t(count) * 4) || !Archive_ClaimCopy(size_t(count) * 4)) return false;
    if (count == 0) return true;
    auto* entries = static_cast<TexturePageItem**>(MM_Alloc(size_t(count) * sizeof(TexturePageItem*), true));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        a.U32(at + size_t(i) * 4, &offset);
        if (offset != 0 && !a.Has(offset, TexturePageItemSize)) {
            MemoryManager_Free(entries);
            return false;
        }
        Archive_NotePageItem(offset, "SPRT");
        // The emitters may write a crop size of 0 back as 1 in place.
        entries[i] = offset == 0 ? nullptr
                                 : reinterpret_cast<TexturePageItem*>(const_cast<uint8_t*>(a.Base()) + offset);
    }
    m_frameEntries = entries;
    m_frameEntryCount = static_cast<int32_t>(count);
    return true;
}

bool CSprite::ReadBitmapData(const CArchiveReader& a, size_t at, uint32_t frameCount)
{
    if (frameCount > uint32_t(INT32_MAX) || !ReadFrameEntries(a, at, frameCount)) return false;
    at += size_t(frameCount) * 4;
    uint32_t maskCount = 0;
    if (!a.U32(at, &maskCount) || maskCount > uint32_t(INT32_MAX)) return false;
    at += 4;
    if (maskCount > 0) {
        // Each mask is height rows of (width + 7) / 8 bytes; all of them must
        // lie inside the archive, and a mask must fit its 32-bit byte count
        // once unpacked.
        if (m_width < 0 || m_height < 0) return false;
        if (uint64_t(m_width) * uint64_t(m_height) > UINT32_MAX) return false;
        const uint64_t perMask = uint64_t(m_height) * ((uint64_t(m_width) + 7) / 8);
        if (perMask > 0 && maskCount > (a.Length() - (at <= a.Length() ? at : a.Length())) / perMask)
            return false;
        const size_t bytes = size_t(perMask * maskCount);
        if (!a.Has(at, bytes)) return false;
        m_packedMasks = a.Base() + at;
    }
    m_packedMaskCount = static_cast<int32_t>(maskCount);
    m_frameCount = static_cast<int32_t>(frameCount);
    m_oneMaskPerFrame = maskCount == frameCount;
    ComputeBoundingRadius();
    return true;
}

bool CSprite::ReadVectorData(const CArchiveReader& a, size_t at)
{
    uint32_t version = 0;
    if (!a.U32(at, &version)) return false;
    m_vectorFromArchive = true;
    at += 4;
    if (version > 7) {
        uint32_t count = 0;
        if (!a.U32(at, &count) || count > uint32_t(INT32_MAX) || !ReadFrameEntries(a, at + 4, count))
            return false;
        at += 4 + size_t(count) * 4;
    }
    // The block runs to the end of the archive at most; a damaged block
    // leaves a vector sprite without shapes, which draws nothing.
    if (at <= a.Length()) ReadVectorShapes(a.Base() + at, a.Length() - at, m_xOrigin, m_yOrigin);
    m_kind = SpriteKind_Vector;
    return true;
}

bool CSprite::ReadSkeletonData(const CArchiveReader& a, size_t at)
{
    // One word not interpreted, the json, atlas and texture lengths, the
    // texture size; then the three blocks.
    uint32_t words[6];
    for (size_t k = 0; k < 6; ++k)
        if (!a.Word(at, k, &words[k])) return false;
    const uint64_t block = uint64_t(words[1]) + words[2] + words[3];
    if (!a.Has(at + 24, size_t(block))) return false;
    m_frameCount = Sprite_SkeletonFrameCount;
    // Texts the kit rejects leave a skeleton sprite without data, which
    // draws nothing and collides with nothing.
    m_skeleton = new CSkeletonSprite();
    m_skeleton->LoadFromArchive(a.Base() + at + 24, words[1], words[2], words[3], int32_t(words[4]),
                                int32_t(words[5]));
    return true;
}

bool CSprite::ReadRecord(const CArchiveReader& a, size_t record)
{
    uint32_t w[HeadWords];
    for (size_t k = 0; k < HeadWords; ++k)
        if (!a.Word(record, k, &w[k])) return false;
    m_width = int32_t(w[1]);
    m_height = int32_t(w[2]);
    m_bboxLeft = int32_t(w[3]);
    m_bboxRight = int32_t(w[4]);
    m_bboxBottom = int32_t(w[5]);
    m_bboxTop = int32_t(w[6]);
    m_transparent = w[7] != 0;
    m_smooth = w[8] != 0;
    m_preload = w[9] != 0;
    m_bboxMode = int32_t(w[10]);
    m_precise = w[11] != 0;
    m_xOrigin = int32_t(w[12]);
    m_yOrigin = int32_t(w[13]);

    if (int32_t(w[14]) != -1) return ReadBitmapData(a, record + 60, w[14]);

    // Extended layout: layout version (not interpreted), kind, and in
    // version-2 games the playback speed and speed type.
    uint32_t kind = 0;
    if (!a.U32(record + 64, &kind)) return false;
    size_t data = record + 68;
    if (Archive_NewerFormat()) {
        if (!a.F32(record + 68, &m_playbackSpeed) || !a.I32(record + 72, &m_speedType)) return false;
        data = record + 76;
    }
    m_kind = int32_t(kind);
    switch (kind) {
    case SpriteKind_Bitmap: {
        // Only version-2 games carry a frame count here; older extended
        // records have no frames and the mask count follows the kind.
        uint32_t frames = 0;
        if (Archive_NewerFormat()) {
            if (!a.U32(data, &frames)) return false;
            data += 4;
        }
        return ReadBitmapData(a, data, frames);
    }
    case SpriteKind_Vector: return ReadVectorData(a, data);
    case SpriteKind_Skeleton: return ReadSkeletonData(a, data);
    default: return false;
    }
}

bool CSprite::LoadFromArchive(const CArchiveReader& a, size_t record)
{
    Clear();
    m_packedMaskCount = 0;
    m_packedMasks = nullptr;
    const bool ok = ReadRecord(a, record);
    if (!ok) {
        Clear();
        m_packedMaskCount = 0;
        m_packedMasks = nullptr;
    }
    return ok;
}
