// A game's one sprite: 16 × 16 of one colour, the only item of a square
// texture page, written in place of the archive's page items.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Graphics_API/ImageCodec.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

inline void WriteOneColourSprite(archive::CArchiveWriter& w, const std::string& name, uint32_t argb, int pageSize,
                                 bool newer)
{
    using namespace archive;
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items =
        WriteTexturePages(w, {PageItemDesc{.w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0}});
    const std::vector<uint32_t> page(size_t(pageSize) * size_t(pageSize), argb);
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(pageSize, pageSize, page)}}, newer);
    SpriteDesc sprite;
    sprite.name = name;
    sprite.width = sprite.height = 16;
    sprite.bboxRight = sprite.bboxBottom = 15;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, newer);
}
