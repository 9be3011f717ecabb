// The parts of a room: its 8 backgrounds and 8 views, its legacy tiles, and
// the instance and tile entries its template places.
#pragma once
#include <cstdint>

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = true, vtiled = true;
    float hspeed = 0, vspeed = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
};

struct RoomView {
    bool visible = false;
    float viewX = 0, viewY = 0, viewW = 640, viewH = 480;
    int32_t portX = 0, portY = 0, portW = 640, portH = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32;
    int32_t hspeed = -1, vspeed = -1;  // -1: no limit
    int32_t object = -1;               // followed object
    int32_t surfaceId = -1;            // kept by Clear
    int32_t cameraId = -1;

    // Back to the defaults; the surface id stays.
    void Reset()
    {
        const int32_t surface = surfaceId;
        *this = RoomView{};
        surfaceId = surface;
    }
};

// A legacy tile of a run-time room.
struct RoomTile {
    float x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
    bool visible = true;
};

// An instance entry of a room template (40 bytes in the archive). The two
// code fields hold creation-code list positions once loaded.
struct RoomInstanceRecord {
    int32_t x = 0, y = 0;
    int32_t object = -1;  // negative: the entry makes no instance
    int32_t id = 0;
    int32_t creationCode = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;  // blend low 24 bits, alpha top byte
    float rotation = 0;
    int32_t preCreationCode = 0;
};

// A tile entry of a room template (48 bytes in the archive).
struct RoomTileRecord {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};

constexpr int ROOM_BACKGROUND_COUNT = 8;
constexpr int ROOM_VIEW_COUNT = 8;
