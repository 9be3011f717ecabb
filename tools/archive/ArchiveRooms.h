// Record builders for rooms (ROOM) and timelines (TMLN).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace archive {

struct RoomBackgroundDesc {
    bool visible = false, foreground = false;
    int32_t index = -1;
    int32_t x = 0, y = 0;
    bool htiled = true, vtiled = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};
struct RoomViewDesc {
    bool visible = false;
    int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
    int32_t portX = 0, portY = 0, portW = 640, portH = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
};
struct RoomInstanceDesc {
    int32_t x = 0, y = 0;
    int32_t object = 0;
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
    int32_t preCreationCode = -1;
};
struct RoomTileDesc {
    int32_t x = 0, y = 0, background = 0, left = 0, top = 0, width = 16, height = 16, depth = 0, id = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};
// A sprite placed on an assets layer (44 bytes).
struct RoomLayerSpriteDesc {
    std::string name{};  // empty: no name
    int32_t sprite = 0;
    int32_t x = 0, y = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float imageSpeed = 1;
    int32_t speedType = 0;
    float imageIndex = 0, angle = 0;
};
// A layer record: type 1 background, 2 instances, 3 assets, 4 tilemap; any
// other type writes the header alone.
struct RoomLayerDesc {
    std::string name{};  // empty: no name
    int32_t id = 0;
    int32_t type = 1;
    int32_t depth = 0;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    // 1 background
    bool bgVisible = true, bgForeground = false;
    int32_t bgSprite = -1;
    bool htiled = false, vtiled = false, stretch = false;
    uint32_t bgColour = 0xFFFFFFFF;
    float bgImageIndex = 0, bgImageSpeed = 0;
    int32_t bgSpeedType = 0;
    // 2 instances
    std::vector<int32_t> instances{};
    // 3 assets: nullopt lists write offset 0
    std::optional<std::vector<RoomTileDesc>> tiles{};
    std::optional<std::vector<RoomLayerSpriteDesc>> sprites{};
    // 4 tilemap
    int32_t tileSet = 0;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> cells{};  // width * height, row after row
};

// A ROOM record. format 2 or more writes the layer list offset after the
// 88-byte header, to the layers given (none: an empty list); nullopt lists
// write offset 0.
struct RoomDesc {
    std::string name{};
    std::string caption{};
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    uint16_t flags = 0;  // bit 0 views, bit 1 clear view background, bit 2 keep the display buffer
    int16_t format = 1;
    std::vector<RoomBackgroundDesc> backgrounds = std::vector<RoomBackgroundDesc>(8);
    std::vector<RoomViewDesc> views = std::vector<RoomViewDesc>(8);
    std::optional<std::vector<RoomInstanceDesc>> instances{};
    std::optional<std::vector<RoomTileDesc>> tiles{};
    bool physics = false;
    float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
    std::vector<RoomLayerDesc> layers{};
};
void WriteRooms(CArchiveWriter& w, const std::vector<std::optional<RoomDesc>>& rooms);

// A TMLN record: moments (time, code id) in the order given.
struct TimelineDesc {
    std::string name{};
    std::vector<std::pair<int32_t, int32_t>> moments{};
};
void WriteTimelines(CArchiveWriter& w, const std::vector<std::optional<TimelineDesc>>& timelines);

// A PATH record: kind (1 smooth), closed, precision and the points
// (x, y, speed factor in percent).
struct PathPointDesc {
    float x = 0, y = 0, speed = 100;
};
struct PathDesc {
    std::string name{};
    uint32_t kind = 0;
    bool closed = false;
    int32_t precision = 4;
    std::vector<PathPointDesc> points{};
};
void WritePaths(CArchiveWriter& w, const std::vector<std::optional<PathDesc>>& paths);

} // namespace archive
