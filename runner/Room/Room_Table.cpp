/*
 * Keeps the room templates in g_Room.table as parallel lists: one index addresses a room's entries
 * in rooms, names and named. The room order is a separate list of such indexes. The table owns its
 * templates, and DeleteAll destroys them together with the retired ones. Single templates are
 * never removed, so an index holds until the whole table is emptied.
 */
#include "Room/Room_Table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Option/Run_State.h"
#include "Room/GameRoom.h"
#include "Room/Room_State.h"

namespace {

RoomTable& Table()
{
    return g_Room.table;
}

void DeleteAll()
{
    // The order is left alone here: Room_LoadChunk thus keeps the order it finds, while Room_Init
    // and Room_Free clear it themselves.
    RoomTable& t = Table();
    for (CGameRoom* r : t.rooms) delete r;
    for (CGameRoom* r : t.retired) delete r;
    t.rooms.clear();
    t.names.clear();
    t.named.clear();
    t.retired.clear();
}

int32_t Append(CGameRoom* room, const std::string& name)
{
    const int32_t index = int32_t(Table().rooms.size());
    Table().rooms.push_back(room);
    Table().names.push_back(name);
    Table().named.push_back(true);
    room->SetName(name.c_str());
    return index;
}

std::string NewRoomName(int32_t n)
{
    char text[128];
    std::snprintf(text, sizeof text, "__newroom%d", int(n));
    return text;
}

} // namespace

void Room_Init()
{
    DeleteAll();
    Table().order.clear();
}

bool Room_LoadChunk(const uint8_t* chunk, size_t size, const uint8_t*)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    // Checked before DeleteAll, so an unreadable list leaves the old table in place.
    if (!list.Valid()) return false;
    DeleteAll();
    const uint32_t n = list.Count();
    Table().rooms.assign(n, nullptr);
    Table().names.assign(n, std::string());
    Table().named.assign(n, false);
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        if (!list.Record(i, &record)) {
            ok = false;
            continue;
        }
        // An offset of 0 is a legitimate empty slot and doesn't turn the result false.
        if (record == 0) continue;
        auto* room = new CGameRoom();
        if (!room->LoadFromArchive(a, record)) {
            Console_Debug()->Output("Room record %u is damaged\n", i);
            delete room;
            // Loading goes on after a damaged record, and its slot stays null so that later rooms
            // keep their indexes: with record 1 of 0 to 2 damaged, rooms 0 and 2 still load, but
            // the result is false.
            ok = false;
            continue;
        }
        Table().rooms[i] = room;
        Table().names[i] = room->name ? room->name : "";
        Table().named[i] = true;
    }
    return ok;
}

bool Room_Prepare()
{
    return true;
}

void Room_LoadOrder(const std::vector<int32_t>& order)
{
    Table().order = order;
}

void Room_Free()
{
    // The current room is let go first, so that it can't outlast the templates deleted next.
    Room_SetCurrent(nullptr);
    DeleteAll();
    Table().order.clear();
    RunState_ResetStepCounter();
}

int32_t Room_GetCount()
{
    return int32_t(Table().rooms.size());
}

CGameRoom* Room_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(Table().rooms.size())) return nullptr;
    return Table().rooms[size_t(index)];
}

bool Room_Exists(int32_t index)
{
    return Room_Get(index) != nullptr;
}

const char* Room_GetName(int32_t index)
{
    if (!Room_Exists(index)) return "<undefined>";
    return Table().names[size_t(index)].c_str();
}

int32_t Room_FindByName(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < Table().rooms.size(); ++i)
        if (Table().named[i] && Table().names[i] == name) return int32_t(i);
    return -1;
}

int32_t Room_Add()
{
    // Taken before Append, so it equals the new room's index: with 4 slots the room is
    // "__newroom4" at index 4.
    const int32_t n = int32_t(Table().names.size());
    auto* room = new CGameRoom();
    room->CreateEmptyRecord();
    return Append(room, NewRoomName(n));
}

int32_t Room_Duplicate(int32_t index)
{
    CGameRoom* source = Room_Get(index);
    if (!source) return -1;
    auto* room = new CGameRoom();
    room->ownsRecord = true;
    room->CloneFrom(source, false);
    return Append(room, NewRoomName(int32_t(Table().names.size())));
}

bool Room_Assign(int32_t target, int32_t source)
{
    CGameRoom* from = Room_Get(source);
    CGameRoom* old = Room_Get(target);
    if (!from || !old) return false;
    auto* room = new CGameRoom();
    room->CloneFrom(from, true);
    // The clone takes over the target's name, so the names entry needs no change.
    room->SetName(old->name);
    Table().rooms[size_t(target)] = room;
    Table().retired.push_back(old);
    return true;
}

int32_t Room_First()
{
    return Table().order.empty() ? -1 : Table().order.front();
}

int32_t Room_Last()
{
    return Table().order.empty() ? -1 : Table().order.back();
}

int32_t Room_Previous(int32_t room)
{
    const int32_t n = int32_t(Table().order.size());
    if (n < 2) return -1;
    // Entry 0 has nothing before it and isn't tested. A room listed twice is found at its earliest
    // place after that: in the order 2, 4, 2 the room before 2 is 4.
    for (int32_t i = 1; i < n; ++i)
        if (Table().order[size_t(i)] == room) return Table().order[size_t(i - 1)];
    return -1;
}

int32_t Room_Next(int32_t room)
{
    const int32_t n = int32_t(Table().order.size());
    if (n < 2) return -1;
    // Searches backwards from the last entry but one, so a repeated room is found at its latest
    // place that has a successor.
    for (int32_t i = n - 2; i >= 0; --i)
        if (Table().order[size_t(i)] == room) return Table().order[size_t(i + 1)];
    return -1;
}

int32_t Room_PreviousOf(int32_t room)
{
    return !Room_Exists(room) || room == Room_First() ? -1 : Room_Previous(room);
}

int32_t Room_NextOf(int32_t room)
{
    return !Room_Exists(room) || room == Room_Last() ? -1 : Room_Next(room);
}
