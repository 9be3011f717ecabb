// The room templates by index with their names, and the room order of the
// game header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CGameRoom;

// Main-pass reset: empties the table, the names and the order.
void Room_Init();
// The ROOM reader: count, then one record offset per room (0 leaves the
// index empty). False when the list or a record runs outside the archive.
bool Room_LoadChunk(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool Room_Prepare();
// The room order (copied out of the header's room order).
void Room_LoadOrder(const std::vector<int32_t>& order);
// Shutdown: every template destroyed, the tables freed, step counter 0.
void Room_Free();

int32_t Room_GetCount();
// The template, or null for an index out of range or an empty slot.
CGameRoom* Room_Get(int32_t index);
bool Room_Exists(int32_t index);
// "<undefined>" when the room does not exist.
const char* Room_GetName(int32_t index);
// The first room index whose name equals the text byte for byte (empty slots skipped); -1 when none.
int32_t Room_FindByName(const char* name);

// room_add: a new template with an empty record, named "__newroom<n>"; n.
int32_t Room_Add();
// room_duplicate: -1 for a missing room, else the new room's index.
int32_t Room_Duplicate(int32_t index);
// room_assign: false when either room is missing.
bool Room_Assign(int32_t target, int32_t source);

int32_t Room_First();
int32_t Room_Last();
// The entry before / after the room in the order; -1 when the room is not
// in it or the order has fewer than two entries.
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);
// The same as the script asks: -1 also for a room that does not exist, and
// before the first or after the last room.
int32_t Room_PreviousOf(int32_t room);
int32_t Room_NextOf(int32_t room);
