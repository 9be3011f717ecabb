// A room layer in a saved game: its header, then its background, tilemap,
// sprite and tile elements, each group a count and its elements in list
// order. Instance elements are not saved (the instances are placed again
// when they are read), nor are tile batches and particle systems.
//
// Reading is split in two so that a damaged image changes nothing: the
// image is read and checked into records first, and rooms are built from
// the records only once the whole image has been read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Room/Layer_Types.h"

class CGameRoom;
class CSaveReader;
class CSaveWriter;

struct LayerSaveTilemap {
    int32_t tileSet = -1;
    std::string name;
    float x = 0, y = 0;
    int32_t width = 0, height = 0;
    float frame = 0;
    std::vector<uint32_t> cells;  // width × height, row after row
    uint32_t mask = 0x7FFFFFFF;
};

// The saved fields of a sprite or tile element.
struct LayerSaveItem {
    int32_t sprite = -1;
    float imageSpeed = 1;
    int32_t speedType = 0;
    float xscale = 1, yscale = 1, angle = 0;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1;
    float x = 0, y = 0;
    // tile elements only
    bool visible = true;
    int32_t width = 0, height = 0;
    float extra = 0;
    int32_t left = 0, top = 0;
};

struct LayerSaveRecord {
    int32_t id = -1;
    std::string name;
    int32_t depth = 0;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true, managed = false;
    int32_t beginScript = -1, endScript = -1, shader = -1;
    std::vector<LayerBackgroundData> backgrounds;
    std::vector<LayerSaveTilemap> tilemaps;
    std::vector<LayerSaveItem> sprites;
    std::vector<LayerSaveItem> tiles;
};

// Writes one layer of a room.
void Layer_WriteToBuffer(CSaveWriter& out, const CRoomLayer* layer);
// Reads one saved layer into the record; every count and tilemap size is
// checked against the bytes left before anything is allocated. False (and
// the reader failed) when the image is damaged.
bool Layer_ReadFromBuffer(CSaveReader& in, LayerSaveRecord* record);
// Builds the layer in the room: it keeps its saved id (the layer id counter
// is raised past it), its elements get new element ids and stand in the
// reverse of their saved order, tiles first. With bind set (the room is the
// running one) background, tilemap and sprite elements are bound at once.
CRoomLayer* Layer_RestoreSaved(CGameRoom* room, LayerSaveRecord& record, bool bind);
