// The arrays and objects the game can still reach, so that an address the
// debugger sends back (commands 8 and 12) is used only when it names one of
// them: nothing at any other address is ever read.
#pragma once
#include <cstdint>
#include <unordered_set>

struct ValueArray;
class ZuObjectBase;

struct DebugLiveSet {
    std::unordered_set<const void*> arrays;
    std::unordered_set<const void*> objects;  // instances and collected objects

    ValueArray* Array(uint64_t address) const;
    ZuObjectBase* Object(uint64_t address) const;
};

// Walks every value reachable from the roots: the globals, every instance
// of the id map, the objects the collector holds, the running frames' self,
// other, arguments and locals (with their nested calls). Each array and
// object is visited once; the walk needs no recursion.
void Debug_CollectLive(DebugLiveSet* live);
