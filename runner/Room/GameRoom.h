// A room. One layout serves two roles: a template, built once from the
// archive's ROOM record (or made by room_add and room_duplicate) and never
// run; and a run-time room, cloned from its template when the room starts
// and run by the step. A persistent run-time room outlives the room's end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Room/RoomIdMap.h"
#include "Room/RoomInstanceList.h"
#include "Room/RoomParts.h"
#include "Room/Room_State.h"

class CPhysicsScene;
class CCode;
class CInstance;
class CArchiveReader;
class CSaveWriter;
struct CRoomLayer;
struct CLayerItem;
struct RoomSaveRecord;

class CGameRoom {
public:
    CGameRoom();
    ~CGameRoom();
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Back to the defaults: no caption, 30 steps per second, 640 x 480,
    // colour 0xC0C0C0, default backgrounds and views; every instance,
    // tile and layer deleted.
    void Clear();
    // Builds a template from the ROOM record at that archive offset; false
    // (and a cleared room) when the record or one of its lists runs outside
    // the archive.
    bool LoadFromArchive(const CArchiveReader& archive, size_t recordOffset);
    // Makes this (fresh) room a copy of the template; with buildFromRecords
    // the template's tile and instance entries become tiles and instances
    // (no events run; their ids go to the creation list).
    void CloneFrom(const CGameRoom* source, bool buildFromRecords);
    void SetName(const char* name);
    int GetSpeed() const { return speed; }
    // room_add: an empty record with both lists present.
    void CreateEmptyRecord();

    // Saved games: the room's part of the image, and a fresh room filled
    // from a read (and checked) record; the record's instances move into
    // the room. Only the current room enters its instances in the id map,
    // on their layers and in their objects' lists.
    void WriteToBuffer(CSaveWriter& out) const;
    void ReadFromSave(RoomSaveRecord& record, bool isCurrent);

    // Template entries (room_instance_add, room_tile_add, room_tile_clear).
    int32_t AddInstanceRecord(float x, float y, int32_t object);
    int32_t AddTileRecord(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                          int32_t y, int32_t depth, float xscale, float yscale, uint32_t colour);
    void ClearTileRecords();
    void ClearInstanceRecords();
    // The caption and the creation-code text become copies of the text (null: empty).
    void SetCaption(const char* text);
    void SetCodeText(const char* text);

    // A new instance of the object at (x, y) with the next instance id, in
    // the active list by depth and in the id map. No events run.
    CInstance* CreateInstance(float x, float y, int objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, int depth, int objectIndex);
    // Null (and nothing made) for a null layer.
    CInstance* CreateInstanceOnLayer(float x, float y, CRoomLayer* layer, int objectIndex);
    // Off its layer, out of the id map and its list, then deleted.
    void DeleteInstance(CInstance* instance);
    // Deletes the instances of the active list that are marked destroyed.
    void PurgeDestroyedInstances();
    // Moves every instance whose deactivated flag disagrees with its list.
    void ApplyActivation();
    // Clean Up on every persistent instance of the active list (game end).
    void CleanUpPersistentInstances();
    void DestroyActiveInstances();
    void DestroyDeactivatedInstances();

    // Per step.
    void ScrollBackgrounds();
    void UpdateLayers();

    // Legacy tiles. Depths compare exactly.
    int32_t AddTile(const RoomTile& tile);
    int32_t FindTileIndex(int32_t id);
    void DeleteTile(int32_t index);
    void HideTilesAtDepth(float depth);
    void ShowTilesAtDepth(float depth);
    void ShiftTilesAtDepth(float depth, float dx, float dy);
    void SetTilesDepth(float from, float to);
    int32_t FindTileAt(float depth, float x, float y);
    void DeleteTilesAtDepth(float depth);
    void DeleteTilesAtDepthPoint(float depth, float x, float y);
    void SortTilesByDepth();

    int32_t lastTileIndex = -1;
    CGameRoom* thisRoom = nullptr;
    char* caption = nullptr;
    int32_t speed = 30;  // steps per second (room_speed)
    int32_t width = 640, height = 480;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    RoomBackground* backgrounds = nullptr;  // ROOM_BACKGROUND_COUNT
    bool viewsEnabled = false;
    bool clearViewBackground = false;
    bool clearDisplayBuffer = false;
    RoomView* views = nullptr;  // ROOM_VIEW_COUNT
    char* creationCodeName = nullptr;
    CCode* creationCode = nullptr;  // shared between a template and its clones
    bool physicsWorld = false;
    int32_t physicsGravityX = 0, physicsGravityY = 0;
    float pixelsToMetres = 0;
    RoomInstanceList activeInstances;
    RoomInstanceList deactivatedInstances;
    // Ids of the instances the last clone made from the entries, in order.
    std::vector<int32_t> creationIds;
    // The template's record: present for rooms read from the archive or
    // made by room_add and room_duplicate. The entry lists are the room's
    // own copies, so changing one template never reaches into another.
    bool hasRecord = false;
    int32_t recordSpeed = 0;
    int16_t roomFormat = 0;
    size_t layerListOffset = 0;
    CPhysicsScene* physicsScene = nullptr;  // owned
    RoomTile* tiles = nullptr;
    int32_t tileCount = 0;
    int32_t tileCapacity = 0;
    std::vector<RoomTileRecord> tileRecords;
    bool hasInstanceRecords = false;
    std::vector<RoomInstanceRecord> instanceRecords;
    char* name = nullptr;
    bool ownsRecord = false;
    // The layers by depth, smallest first.
    CRoomLayer* firstLayer = nullptr;
    CRoomLayer* lastLayer = nullptr;
    int32_t layerCount = 0;
    RoomIdMap layerIdMap;
    RoomIdMap elementIdMap;
    CLayerItem* layerElementCache = nullptr;
    InstanceElementMap instanceElementMap;

private:
    void InitMaps();
    bool m_ownsCreationCode = false;  // a template made the code; clones share it
    void FreeTiles();
};

// The current room, null while no room runs.
inline CGameRoom* Room_Current()
{
    return g_Room.current;
}
void Room_SetCurrent(CGameRoom* room);
// A room about to be deleted stops being the current one.
void Room_ForgetCurrent(const CGameRoom* room);
// Legacy tile ids: a new tile or tile entry takes ++counter.
inline int32_t Room_LastTileId()
{
    return g_Room.lastTileId;
}
void Run_SetLastTileId(int32_t id);
// True when the pointer lies inside the loaded archive image (both ends
// inclusive): such text and records belong to the archive.
bool Archive_Contains(const void* pointer);
