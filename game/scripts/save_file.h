// The saved game "continue.ini": the keys that save_game writes and
// load_game reads, kept in one place so that both scripts and the check of
// a file agree on them.
#pragma once
#include <string>

#include "kit/Kit.h"

namespace savefile {

using namespace kit;

constexpr const char* kFile = "continue.ini";
// The new save is written here first and replaces kFile only once it has
// been read back whole.
constexpr const char* kPending = "continue.new.ini";
// A file that load_game refuses is kept under this name.
constexpr const char* kRefused = "continue.refused.ini";

// A saved value of one object: target is an object index.
struct ObjectKey {
    const char* section;
    const char* key;
    int32_t target;
    int slot;
    bool builtin;  // slot is a bvar (x, y, ...) rather than a var
};

// The facilities, the monolith and the control panel, in the order written
// and read.
extern const ObjectKey kFacilityKeys[];
extern const int kFacilityKeyCount;

// One field of a crew member; section "people ..." with the member's
// number as the key.
enum class CrewKind { Real, Builtin, Text, Work };
struct CrewKey {
    const char* section;
    CrewKind kind;
    int slot;  // var, bvar, or for Work the combined index row * 32000 + column
};
extern const CrewKey kCrewKeys[];
extern const int kCrewKeyCount;
// The order in which load_game assigns the crew fields (indices into
// kCrewKeys; the position is not assigned but given at creation).
extern const int kCrewLoadOrder[];
extern const int kCrewLoadCount;

constexpr int kEventFlags = 7;  // elements 0 to 6 of obj_story's event
// "story event0" ... "story event6".
std::string EventKey(int k);

// The most crew members a file may hold: the story's eight characters with
// room to spare for members made by the debugging tools.
constexpr double kCrewLimit = 16;

// Element k of an object's array variable; undefined when the variable
// holds no array or the array is shorter (an object that has not made or
// filled it yet).
Val ElementOfObject(int32_t target, int slot, int k);
Val ElementIfAny(const RValue& holder, int k);

struct Limits {
    double crew, forest, wastes;
};

// True when the ini file open in the ini service holds a whole saved game:
// every key that save_game always writes is there and holds a number (the
// names, animations and skins any text of up to 256 bytes), the counts are whole and within
// the limits, and every counted entry is complete. Every number is one the
// game can have written there: none beyond any reachable magnitude, a day,
// hour, job, story line or facing in its range, a crew member's sprite one
// of the crew's and a site's sprite one that a site of the room shows. The optional keys (the
// difficulty, the capsules, the modules, the event flags) must hold numbers
// when present, and a module saved as existing must have its four values.
bool Whole(Ctx& c, const Limits& limits);

} // namespace savefile
