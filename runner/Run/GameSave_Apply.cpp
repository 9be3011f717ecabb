// Replacing the running game with a checked saved-game image, at the step's
// safe point: globals, global variables, then every room with its instances.
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/Code_Variable.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_GlobalFlags.h"
#include "Code/ZuObjectBase.h"
#include "IO/Input_VirtualButtons.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Platform/HashIterator.h"
#include "Room/GameRoom.h"
#include "Room/Room_Draw.h"
#include "Run/GameSave_Image.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"

namespace {

void ApplyGlobals(const GameSaveGlobals& g)
{
    RunState r = RunState_Get();
    GameHeader_SetGameId(g.gameId);
    Room_SetPending(g.pendingRoom);
    r.transitionKind = g.transitionKind;
    r.score = g.score;
    r.showScore = g.showScore;
    r.captionManaged = g.captionManaged;
    r.captionScore = g.captionScore;
    r.lives = g.lives;
    r.showLives = g.showLives;
    r.captionLives = g.captionLives;
    r.health = g.health;
    r.showHealth = g.showHealth;
    r.captionHealth = g.captionHealth;
    r.cursorSprite = g.cursorSprite;
    r.stepCounter = g.stepCounter;
    r.drawEventEnabled = g.drawEventEnabled;
    RunState_Restore(r);
}

void ApplyGlobalVariables(GameSaveImage& image)
{
    ZuObjectBase* g = GlobalScriptObject();
    const size_t count = size_t(Code_Variable_GlobalCount());
    for (size_t i = 0; i < image.globalValues.size(); ++i) {
        RValue* slot = g && i < count ? g->GetSlot(int32_t(i)) : nullptr;
        if (slot) {
            ZuObjectBase_ReleaseValue(slot);
            *slot = image.globalValues[i];
        } else {
            RValue_Release(&image.globalValues[i]);
        }
    }
    image.globalValues.clear();
    Variable_SetGlobalFlags(image.globalFlags.data(), int32_t(image.globalFlags.size()));
}

// Every instance of the running game goes, without events.
void ClearInstances()
{
    if (CGameRoom* room = Room_Current()) {
        room->DestroyActiveInstances();
        room->DestroyDeactivatedInstances();
    }
    if (ObjectTable_Map* objects = Object_Table()) {
        HashIterator<ObjectTable_Map> it(objects);
        for (CObjectType* o = it.SeekBucket(); it.node; o = it.Next()) {
            if (!o) continue;
            o->m_instances.Clear();
            o->m_instancesRecursive.Clear();
        }
    }
    Instance_FreeAll();
}

void ApplyRooms(GameSaveImage& image)
{
    ClearInstances();
    Object_SetLastInstanceId(image.lastInstanceId);
    Run_SetLastTileId(image.lastTileId);
    const int32_t slots = int32_t(image.rooms.size());
    const int32_t oldSlots = RoomArray_GetLength();
    // Slots beyond the saved table are emptied as well.
    for (int32_t i = 0; i < oldSlots; ++i) {
        CGameRoom* old = RoomArray_Get(i);
        if (!old) continue;
        // Cameras belong to the loaded game now.
        if (Archive_NewerFormat())
            for (int v = 0; v < ROOM_VIEW_COUNT; ++v) old->views[v].cameraId = -1;
        RoomArray_Set(i, nullptr);
        Room_ForgetCurrent(old);
        delete old;
    }
    RoomArray_SetLength(0);
    if (slots > 0) RoomArray_SetLength(slots);
    const int32_t current = image.globals.room;
    for (int32_t i = 0; i < slots; ++i) {
        RoomSaveRecord* record = image.rooms[size_t(i)].get();
        if (!record) continue;
        auto* room = new CGameRoom();
        room->ReadFromSave(*record, i == current);
        RoomArray_Set(i, room);
    }
    Run_SetRoomIndex(current);
    Room_SetCurrent(RoomArray_Get(current));
    Room_FitWindow();
    if (!Room_Current()) return;
    for (CInstance* inst = Room_Current()->activeInstances.head; inst; inst = inst->m_roomNext)
        if (!Instance_Find(inst->m_id)) Instance_AddToIdMap(inst);
    // The instances of every loaded room entered the tree as they were
    // read; only the current room's may stay there.
    Run_ResetCollisionTree();
}

} // namespace

void GameSave_ApplyImage(GameSaveImage* image)
{
    ApplyGlobals(image->globals);
    ApplyGlobalVariables(*image);
    // The loaded game's cameras replace every camera; the active one is not
    // restored.
    CCameraManager::ReplaceAll(image->cameras);
    ApplyRooms(*image);
    IO_RestoreVirtualButtons(image->virtualButtons.data(), int32_t(image->virtualButtons.size()));
}
