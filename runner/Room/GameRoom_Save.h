// A room as read from a saved game, checked whole before any of it is used.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Room/RoomParts.h"
#include "Room/Layer_Save.h"

class CInstance;
class CSaveReader;

struct RoomSaveRecord {
    std::string caption;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    std::string creationCodeName;
    RoomBackground backgrounds[ROOM_BACKGROUND_COUNT];
    bool viewsEnabled = false;
    RoomView views[ROOM_VIEW_COUNT];
    std::vector<RoomTile> tiles;
    std::vector<LayerSaveRecord> layers;
    // Read instances, in no room; owned here until the room takes them.
    std::vector<CInstance*> active;
    std::vector<CInstance*> deactivated;

    RoomSaveRecord() = default;
    RoomSaveRecord(const RoomSaveRecord&) = delete;
    RoomSaveRecord& operator=(const RoomSaveRecord&) = delete;
    ~RoomSaveRecord();
};

// Reads one room's part of the image; false (and the reader failed) when it
// is damaged.
bool RoomSave_Read(CSaveReader& in, RoomSaveRecord* record);
