// The layers of a newer-format room and the elements they hold. Layers and
// elements come from pools (Layer_Pool.h) and go back to them; nothing here
// owns memory beyond the pointers marked as owned.
#pragma once
#include <cstdint>

#include "Platform/FrameTimer.h"

class CInstance;

enum LayerElementKind : uint32_t {
    LayerElement_None = 0,
    LayerElement_Background = 1,
    LayerElement_Instance = 2,
    LayerElement_TileBatch = 3,
    LayerElement_Sprite = 4,
    LayerElement_Tilemap = 5,
    LayerElement_Particle = 6,
    LayerElement_Tile = 7,
};

struct LayerBackgroundData {
    uint8_t visible = 0, foreground = 0;
    int32_t sprite = 0;
    uint8_t htiled = 0, vtiled = 0;
    float xscale = 0, yscale = 0;
    uint8_t stretch = 0;
    uint32_t blend = 0;
    float alpha = 0;
    float imageIndex = 0, imageSpeed = 0;
    int32_t speedType = 0;
};

// A legacy tile kept by a bound tile batch.
struct LayerTileRecord {
    float x = 0, y = 0;
    int32_t background = 0, left = 0, top = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0;
    float alpha = 1;
    uint8_t visible = 0;
};

struct LegacyTileBlock {
    static constexpr int kRecords = 32;
    LayerTileRecord records[kRecords];
    int32_t used = 0;
    LegacyTileBlock* next = nullptr;
    LegacyTileBlock* prev = nullptr;
};

struct CRoomLayer;

// One element of a layer. The header is common; the kind's fields follow.
struct CLayerItem {
    uint32_t kind = 0;
    int32_t id = -1;
    uint8_t bound = 0;
    const char* name = nullptr;
    CRoomLayer* layer = nullptr;
    CLayerItem* next = nullptr;
    CLayerItem* prev = nullptr;

    // 1 background
    LayerBackgroundData* background = nullptr;
    // 2 instance
    int32_t instanceId = -1;
    CInstance* instance = nullptr;
    // 3 legacy-tile batch: an owned copy of its 48-byte tile records (12
    // words each, as the archive lays them out)
    int32_t* tiles = nullptr;
    int32_t tileCount = 0;
    LegacyTileBlock* firstBlock = nullptr;
    LegacyTileBlock* lastBlock = nullptr;
    int32_t blockCount = 0;
    // 4 sprite, 7 tile
    int32_t sprite = -1;
    float imageIndex = 0, imageSpeed = 1;
    int32_t speedType = 0;
    float xscale = 1, yscale = 1;
    float angle = 0;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1;
    float x = 0, y = 0;
    // 5 tilemap
    int32_t tileSet = -1;
    int32_t width = 0, height = 0;
    float frame = 0;
    uint32_t* cells = nullptr;
    uint32_t mask = 0x7FFFFFFF;
    // 6 particle system
    int32_t system = -1;
    // 7 tile (also x, y, width, height, scales, blend, alpha, sprite)
    uint8_t visible = 0;
    float extra = 0;
    int32_t left = 0, top = 0;
};

struct CRoomLayer {
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0, y = 0;
    float hspeed = 0, vspeed = 0;
    uint8_t visible = 1;
    uint8_t managed = 0;
    char* name = nullptr;
    bool ownsName = false;
    int32_t beginScript = -1, endScript = -1;
    int32_t shader = -1;
    // Without a rate; reset when the layer is taken, given back and at room start.
    FrameTimer timer;
    CLayerItem* first = nullptr;
    CLayerItem* last = nullptr;
    int32_t elementCount = 0;
    CRoomLayer* next = nullptr;
    CRoomLayer* prev = nullptr;
};
