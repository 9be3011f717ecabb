#include "Run/Run_Room.h"

#include <cstdio>
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/CCode.h"
#include "Code/GC.h"
#include "Debug/DebugLink.h"
#include "Extension/Extension.h"
#include "Font/Font.h"
#include "Graphics/GpuState.h"
#include "Graphics/Window.h"
#include "Host/Host_Process.h"
#include "IO/Input_Events.h"
#include "IO/Input_VirtualButtons.h"
#include "Object/Collision_Tree.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Option/GameOptions.h"
#include "Option/Runner_State.h"
#include "Particle/Particle.h"
#include "Platform/MemoryManager.h"
#include "Room/Camera.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Sound/Audio.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/Run_Frame.h"
#include "Run/Run_State.h"

void Run_SetRoomIndex(int32_t index)
{
    g_RunLoop.roomIndex = index;
}

void Run_ClearRoomIndex()
{
    g_RunLoop.roomIndex = -1;
}

namespace {

void Purge()
{
    if (Room_Current()) Room_Current()->PurgeDestroyedInstances();
}

void RunCode(CInstance* inst, CCode* code)
{
    RValue result{};
    RValue_SetUndefined(&result);
    CCode_RunReporting(inst, inst, code, &result, 1);
    RValue_Release(&result);
}

// The carried instance's state goes to an instance of the new room (the one
// with its id, or a new one).
void BringBack(CGameRoom* room, CInstance* carried)
{
    CInstance* inst = nullptr;
    for (CInstance* i = room->activeInstances.head; i; i = i->m_roomNext) {
        if (i->m_id == carried->m_id) {
            inst = i;
            break;
        }
    }
    if (inst) {
        if (Archive_NewerFormat()) {
            inst->m_depth = carried->m_depth;
            if (room->instanceElementMap.Find(inst->m_id)) Layer_RemoveInstance(room, inst);
        }
        inst->CopyFrom(carried, true);
        inst->CreatePhysicsBody();
    } else {
        inst = new CInstance(carried->m_x, carried->m_y, carried->m_id, carried->m_objectIndex, true);
        if (Archive_NewerFormat()) inst->m_depth = carried->m_depth;
        inst->CopyFrom(carried, true);
        inst->CreatePhysicsBody();
        room->activeInstances.InsertByDepth(inst);
        Instance_AddToIdMap(inst);
    }
    inst->m_carriedOver = 1;
    inst->m_onLayer = 0;
    inst->m_layerId = -1;
    if (Archive_NewerFormat()) Layer_PlaceInstance(room, inst);
}

// Pre-Create, pre-creation code, Create and creation code of every
// instance the room's entries made, in entry order.
void RunCreation(CGameRoom* room)
{
    const std::vector<int32_t> ids = std::move(room->creationIds);
    room->creationIds.clear();
    for (int32_t id : ids) {
        CInstance* inst = Instance_Find(id);
        if (!inst) continue;
        if (inst->m_carriedOver) {
            inst->m_carriedOver = 0;
            continue;
        }
        if (inst->m_destroyed) continue;
        Event_PerformSelf(inst, inst, 14, 0);
        RunCode(inst, inst->m_preCreationCode);
        Event_PerformSelf(inst, inst, 0, 0);
        RunCode(inst, inst->m_creationCode);
    }
}

void RunRoomCreationCode(CGameRoom* room)
{
    // The code runs on a stand-in instance that belongs to no room.
    auto* scratch = new CInstance(0, 0, 0, -1, false);
    scratch->m_object = nullptr;
    RunCode(scratch, room->creationCode);
    delete scratch;
}

// The collector's roots reach the running room's instances through the id
// map; a kept room's instances are out of it while the game is elsewhere,
// and what their variables hold must live until the room runs again.
void MarkKeptRooms(uint32_t* bitmap, int32_t bitCount)
{
    for (CGameRoom* room : g_RunLoop.rooms) {
        if (!room || room == Room_Current()) continue;
        for (RoomInstanceList* list : {&room->activeInstances, &room->deactivatedInstances})
            for (CInstance* inst = list->head; inst; inst = inst->m_roomNext) inst->GCMark(bitmap, bitCount);
    }
}

void MarkForCollisionChecks(CGameRoom* room)
{
    if (!Collision_TreeEnabled()) return;
    for (CInstance* inst = room->activeInstances.head; inst; inst = inst->m_roomNext)
        if (inst->IsLive()) RTree_MarkForCollisionCheck(inst);
}

} // namespace

void RoomArray_SetLength(int32_t n)
{
    if (n <= 0) {
        std::vector<CGameRoom*> rooms = std::move(g_RunLoop.rooms);
        g_RunLoop.rooms.clear();
        for (CGameRoom* r : rooms) {
            Room_ForgetCurrent(r);
            delete r;
        }
        return;
    }
    g_RunLoop.rooms.resize(size_t(n), nullptr);
}

int32_t RoomArray_GetLength()
{
    return int32_t(g_RunLoop.rooms.size());
}

CGameRoom* RoomArray_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(g_RunLoop.rooms.size())) return nullptr;
    return g_RunLoop.rooms[size_t(index)];
}

void RoomArray_Set(int32_t index, CGameRoom* room)
{
    if (index >= 0 && index < int32_t(g_RunLoop.rooms.size())) g_RunLoop.rooms[size_t(index)] = room;
}

int32_t Run_CarriedCount()
{
    return int32_t(g_RunLoop.carried.size());
}

CInstance* Run_CarriedInstance(int32_t i)
{
    return i >= 0 && i < int32_t(g_RunLoop.carried.size()) ? g_RunLoop.carried[size_t(i)] : nullptr;
}

void Run_StartGame()
{
    static const bool markerAdded = (GC_AddRootMarker(MarkKeptRooms), true);
    (void)markerAdded;
    ObjectLists_Rebuild();
    RunState_StartGame();
    if (!Extension_RunInitialisers()) return;
    Window_SetCursor(Options_Get().Flag(Option_ShowCursor) ? 0 : -1);
    CGpuState::SetFilterAllSamplers(TextureFilter_GetCached());
    RoomArray_SetLength(0);
    RoomArray_SetLength(Room_GetCount());
    if (!Debug_WaitRequested()) {
        const int32_t first = Room_First();
        Room_SetPending(first);
        Run_StartRoom(first, true);
        if (Room_Pending() >= 0) Run_SwitchRoom(Room_Pending());
    }
    MemoryManager_DumpTotal();
}

void Run_FinishGame()
{
    Run_EndRoom(true);
    GameSave_ClearQueue();
    RoomArray_SetLength(0);
    Room_SetCurrent(nullptr);
    g_RunLoop.roomIndex = -1;
    if (!Extension_RunFinalisers()) return;
    Window_SetCursor(0);
    Audio_StopAll();
    Text_ResetState();
    CGpuState::Reset();
    GC_Collect();
}

void Run_SwitchRoom(int32_t room)
{
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) {
        char tag[512];
        std::snprintf(tag, sizeof tag, "Room switch from %s to %s", Room_GetName(g_RunLoop.roomIndex),
                      Room_GetName(room));
        Debug_AddTagName(tag, 2);
    }
    Run_EndRoom(false);
    Run_StartRoom(room, false);
}

void Run_EndRoom(bool gameEnd)
{
    if (Archive_NewerFormat()) CCameraManager::DeleteScratchInstance();
    CGameRoom* room = Room_Current();
    if (!room) return;

    room->PurgeDestroyedInstances();
    // Requests made by Room End, Clean Up or Game End are dropped.
    const int32_t savedRequest = Room_Pending();
    Room_ClearPending();
    Event_PerformAll(7, 5);
    room->PurgeDestroyedInstances();
    if (gameEnd) {
        room->CleanUpPersistentInstances();
        Event_PerformAll(7, 3);
        room->PurgeDestroyedInstances();
    }
    Room_SetPending(savedRequest);
    // Activation, object and depth changes those events queued belong to
    // this room: they are settled while it is still current, so they never
    // reach into the next room, and each instance sits in the room list its
    // flag names before the room lets go of the global tables (a kept room
    // keeps its instances changed, sorted and activated as they were left).
    Run_ApplyQueues();

    if (Archive_NewerFormat()) Particle_RoomEnd();
    IO_FreeAllVirtualButtons();

    Run_FreeCarriedInstances();
    g_RunLoop.carried.reserve(10);
    for (CInstance* inst = room->activeInstances.head; inst; inst = inst->m_roomNext) {
        if (inst->m_destroyed || inst->m_deactivated || !inst->m_persistent) continue;
        auto* copy = new CInstance(inst->m_x, inst->m_y, inst->m_id, inst->m_objectIndex, false);
        copy->CopyFrom(inst, false);
        g_RunLoop.carried.push_back(copy);
        inst->m_destroyed = 1;
        Instance_CountDestroyed();
    }
    room->PurgeDestroyedInstances();

    if (room->persistent) {
        // The global tables list the running room only: every instance of
        // the kept room leaves them here and joins them again, once, when
        // the room starts again.
        for (CInstance* inst = room->activeInstances.head; inst; inst = inst->m_roomNext) {
            if (inst->m_object) inst->m_object->RemoveInstance(inst);
            Layer_RemoveInstance(room, inst);
            Instance_RemoveFromIdMap(inst);
        }
        for (CInstance* inst = room->deactivatedInstances.head; inst; inst = inst->m_roomNext)
            Instance_RemoveFromIdMap(inst);
        Layer_RoomEndCleanup(room);
    } else {
        Layer_RoomEndCleanup(room);
        for (CGameRoom*& slot : g_RunLoop.rooms)
            if (slot == room) slot = nullptr;
        delete room;
        Room_SetCurrent(nullptr);
    }
    Queue_Activation().Clear();
    // The tree and its lists belong to the room that ran; the next room
    // builds its own.
    RTree_Free();
}

void Run_StartRoom(int32_t index, bool gameStart)
{
    Room_ClearPending();
    if (gameStart) IO_ResetState();
    Effect_ClearBuiltinSystems();
    // A game whose room order is empty has no room to start.
    if (index < 0) return;
    if (int32_t(g_RunLoop.rooms.size()) < index + 1) g_RunLoop.rooms.resize(size_t(index) + 1, nullptr);
    g_RunLoop.roomIndex = index;
    Room_SetCurrent(g_RunLoop.rooms[size_t(index)]);

    CGameRoom* room = Room_Current();
    const bool made = room == nullptr;
    if (room) {
        for (CInstance* inst = room->activeInstances.head; inst; inst = inst->m_roomNext) {
            if (inst->m_object) inst->m_object->AddInstance(inst);
            Instance_AddToIdMap(inst);
        }
        for (CInstance* inst = room->deactivatedInstances.head; inst; inst = inst->m_roomNext)
            Instance_AddToIdMap(inst);
    } else {
        room = new CGameRoom();
        g_RunLoop.rooms[size_t(index)] = room;
        Room_SetCurrent(room);
        room->CloneFrom(Room_Get(index), true);
    }

    if (Archive_NewerFormat()) {
        CCameraManager::CreateScratchInstance();
        Layer_PrepareRoom(room);
        Particle_RoomStart();
    }
    Room_FitWindow();

    for (CInstance* carried : g_RunLoop.carried) {
        BringBack(room, carried);
        delete carried;
    }
    g_RunLoop.carried.clear();
    g_RunLoop.carried.shrink_to_fit();
    if (Collision_TreeEnabled()) RTree_Rebuild();
    // A kept room's instances lost their collision checks with the tree when
    // the room was left; without them, pairs resting in contact would never
    // meet again (the scan without the tree goes on meeting them).
    if (!made) MarkForCollisionChecks(room);

    if (made) RunCreation(room);
    Purge();

    if (gameStart) {
        Event_PerformAll(7, 2);
        Purge();
    }
    if (made && Room_Current() == room && room->creationCode) {
        RunRoomCreationCode(room);
        if (Runner_IsHeadless()) {
            // The process ends here, without the main loop's shutdown; the
            // exit stops the sound output and frees the records whose tables
            // it tears down.
            Host_Exit(0);
        }
    }
    Event_PerformAll(7, 4);
    Purge();
}

void Run_ResetCollisionTree()
{
    RTree_Free();
    if (!Collision_TreeEnabled() || !Room_Current()) return;
    RTree_Rebuild();
    MarkForCollisionChecks(Room_Current());
}

void Run_FreeCarriedInstances()
{
    for (CInstance* inst : g_RunLoop.carried) delete inst;
    g_RunLoop.carried.clear();
    g_RunLoop.carried.shrink_to_fit();
}
