// SPRT records for tests: the plain layout (frame count at +56) and the
// extended one (-1 there, then layout version and kind; version-2 games add
// playback speed and speed type, and a frame count word for bitmap data).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace archive {

struct SpriteDesc {
    std::string name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    bool precise = false;
    int32_t xOrigin = 0, yOrigin = 0;

    bool extended = false;
    uint32_t layoutVersion = 1;
    int32_t kind = 0;                // extended only: 0 bitmap, 1 vector, 2 skeleton
    float playbackSpeed = 30.0f;     // extended, version-2 games
    int32_t speedType = 0;

    // Bitmap data: one TPAG label per frame (a label without a chunk writes
    // 0, a frame without an entry) and masks given as width x height bytes
    // of 0 or 1, packed by the writer.
    std::vector<Label> frames;
    std::vector<std::vector<uint8_t>> masks;
    std::optional<uint32_t> frameCountWord;  // in place of frames.size() (damaged records)
    std::optional<uint32_t> maskCountWord;   // in place of masks.size()

    // Vector data: the shape-data version, frame entries (version above 7)
    // and the shape block as bytes.
    uint32_t vectorVersion = 8;
    std::vector<Label> vectorFrames;
    std::vector<uint8_t> shapeBlock;

    // Skeleton data.
    std::vector<uint8_t> json, atlas, texture;
    uint32_t textureWidth = 0, textureHeight = 0;
};

// One mask row by row from text: '#' solid, anything else empty.
std::vector<uint8_t> MaskFromRows(const std::vector<std::string>& rows);

// Replaces the SPRT chunk's list (MinimalArchive writes an empty one) with
// these records; nullopt leaves a hole. newerFormat must match the header's
// major version (2 or more).
void WriteSprites(CArchiveWriter& w, const std::vector<std::optional<SpriteDesc>>& sprites, bool newerFormat);

} // namespace archive
