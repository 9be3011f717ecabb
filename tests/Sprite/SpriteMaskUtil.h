// Sprites for the mask and collision tests, made without an archive: the
// frames' masks are packed the way the SPRT record stores them and unpacked
// by the sprite on its first test.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Sprite/CSprite.h"

struct CTestSprite {
    std::unique_ptr<CSprite> sprite = std::make_unique<CSprite>();
    std::vector<uint8_t> packed;
    CSprite* operator->() { return sprite.get(); }
    CSprite* get() { return sprite.get(); }
};

// One mask per entry of frames, each a list of rows ('#' solid); all frames
// of the first one's size. No frames given: a sprite of that size with no
// masks at all. Origin as given; precise on.
inline CTestSprite MakeSprite(const std::vector<std::vector<std::string>>& masks, int32_t xo = 0, int32_t yo = 0,
                              int32_t frames = -1, int32_t width = 0, int32_t height = 0)
{
    CTestSprite t;
    CSprite& s = *t.sprite;
    if (!masks.empty()) {
        height = int32_t(masks[0].size());
        width = int32_t(masks[0][0].size());
    }
    s.m_width = width;
    s.m_height = height;
    s.m_xOrigin = xo;
    s.m_yOrigin = yo;
    s.m_frameCount = frames >= 0 ? frames : int32_t(masks.empty() ? 1 : masks.size());
    const size_t stride = (size_t(width) + 7) / 8;
    for (const auto& rows : masks)
        for (const std::string& row : rows) {
            std::vector<uint8_t> bytes(stride, 0);
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x] == '#') bytes[x / 8] |= uint8_t(0x80 >> (x % 8));
            t.packed.insert(t.packed.end(), bytes.begin(), bytes.end());
        }
    s.m_packedMaskCount = int32_t(masks.size());
    s.m_packedMasks = masks.empty() ? nullptr : t.packed.data();
    return t;
}

// The mask bytes of mask k as rows of '#' and '.'.
inline std::vector<std::string> MaskRows(const CSprite& s, int32_t k)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < s.m_height; ++y) {
        std::string row;
        for (int32_t x = 0; x < s.m_width; ++x)
            row += s.m_masks[k].data[size_t(y) * size_t(s.m_width) + size_t(x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}
