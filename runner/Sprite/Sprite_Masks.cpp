// Collision masks: one byte per pixel, made from the bits packed in the SPRT
// record or from run-length data.
#include <cstring>

#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"

namespace {

// Width x height as a byte count; 0 for an empty or inverted frame.
uint32_t MaskBytes(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return 0;
    const uint64_t n = uint64_t(width) * uint64_t(height);
    return n > UINT32_MAX ? 0 : uint32_t(n);
}

CollisionMask* NewMasks(int32_t count, uint32_t bytes)
{
    auto* masks = static_cast<CollisionMask*>(MM_Alloc(size_t(count) * sizeof(CollisionMask), true));
    for (int32_t k = 0; k < count; ++k) {
        masks[k].size = bytes;
        masks[k].data = bytes ? static_cast<uint8_t*>(MM_Alloc(bytes, true)) : nullptr;
    }
    return masks;
}

} // namespace

void CSprite::FreeMasks()
{
    if (!m_masksReady) return;
    for (int32_t k = 0; k < m_maskCount; ++k)
        if (m_masks[k].data) MemoryManager_Free(m_masks[k].data);
    if (m_masks) MemoryManager_Free(m_masks);
    m_masks = nullptr;
    m_maskCount = 0;
    m_masksReady = false;
}

void CSprite::UnpackMasks(int32_t)
{
    if (m_masksReady || m_packedMaskCount <= 0 || !m_packedMasks) return;
    m_maskCount = m_packedMaskCount;
    m_oneMaskPerFrame = m_packedMaskCount == m_frameCount;
    // The record reader has checked that all packed bytes lie in the archive.
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_masks = NewMasks(m_maskCount, bytes);
    if (bytes) {
        const size_t stride = (size_t(m_width) + 7) / 8;
        const uint8_t* src = m_packedMasks;
        for (int32_t k = 0; k < m_maskCount; ++k) {
            uint8_t* dst = m_masks[k].data;
            for (int32_t y = 0; y < m_height; ++y, src += stride)
                for (int32_t x = 0; x < m_width; ++x)
                    *dst++ = (src[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    m_masksReady = true;
}

void CSprite::BuildAlphaMasks()
{
    FreeMasks();
    // Masks from frame alpha need frame pixels of run-time frames; sprites
    // whose frames live on texture pages keep the masks packed in the
    // archive, unpacked again on their next test.
}

void CSprite::SetMasksFromRuns(const uint8_t* const* runs, const int32_t* runCounts, int32_t count)
{
    FreeMasks();
    if (!m_precise || count <= 0 || !runs || !runCounts) return;
    const uint32_t bytes = MaskBytes(m_width, m_height);
    m_maskCount = count;
    m_masks = NewMasks(count, bytes);
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* dst = m_masks[k].data;
        uint32_t at = 0;
        for (int32_t r = 0; r < runCounts[k] && at < bytes; ++r) {
            const uint8_t b = runs[k][r];
            uint32_t length = uint32_t(b & 127) + 1;
            // Runs that would write past the frame are cut at its end.
            if (length > bytes - at) length = bytes - at;
            std::memset(dst + at, b >> 7, length);
            at += length;
        }
    }
    m_masksReady = true;
}

const CollisionMask* CSprite::MaskForFrame(int32_t frame) const
{
    if (!m_masksReady || m_maskCount <= 0 || !m_masks) return nullptr;
    int32_t k = frame % m_maskCount;
    if (k < 0) k += m_maskCount;
    return &m_masks[k];
}
