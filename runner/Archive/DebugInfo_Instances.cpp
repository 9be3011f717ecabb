/*
 * Builds a lookup from instance id to name by stepping through the 8-byte entries in the debug
 * block, with each read and each string checked against the block's end.
 */
#include "Archive/DebugInfo_Instances.h"

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"

std::unordered_map<int32_t, const char*> DebugInfo_InstanceNames()
{
    std::unordered_map<int32_t, const char*> names;
    const GameArchiveState& g = GameArchive_Get();
    if (!g.debugInfo || !g.debugInst) return names;
    const CArchiveReader d(g.debugInfo, g.debugInfoLength);
    // The count is outside data: never more entries than the file can hold.
    const size_t room = g.debugInst < g.debugInfoLength ? (g.debugInfoLength - g.debugInst) / 8 : 0;
    // With debugInst 40 in a 100-byte block, room is 60 / 8 = 7, so at most 7 entries are read
    // whatever the count says.
    const size_t count = size_t(g.debugInstCount) < room ? size_t(g.debugInstCount) : room;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        int32_t id = 0;
        uint32_t name = 0;
        if (!d.I32(g.debugInst + i * 8, &id) || !d.U32(g.debugInst + i * 8 + 4, &name)) break;
        // emplace keeps the first name when an id occurs twice.
        if (const char* text = d.String(name)) names.emplace(id, text);
    }
    return names;
}
