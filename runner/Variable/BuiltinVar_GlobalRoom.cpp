// The current room: its index, size, caption, speed and colour, its
// instances, and the room transition that is not supported.
#include <cstring>

#include "Archive/GameHeader.h"
#include "Code/ValueConvert.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Object/Instance.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Room/View.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"
#include "Run/Run_State.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// The answer of GV_InstanceId when the index names no instance, so a script gets a marker to
// compare with and not a failed read.
constexpr int32_t kNoone = -4;

} // namespace

BUILTIN_VAR_GETTER(GV_Room)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Run_CurrentRoomIndex());
}

// The change happens at the end of the frame.
BUILTIN_VAR_SETTER(SV_Room)
{
    (void)self, (void)arrayIndex;
    // Halves go to the even neighbour, so 2.5 asks for room 2 and 3.5 for room 4. The index is not
    // checked against the room table here.
    Run_GotoRoom(BuiltinVar_RoundHalfEven(BuiltinVar_Number(value)));
    return true;
}

BUILTIN_VAR_GETTER(GV_RoomFirst)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Room_First());
}

BUILTIN_VAR_GETTER(GV_RoomLast)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Room_Last());
}

BUILTIN_VAR_GETTER(GV_TransitionKind)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, RunState_Get().transitionKind);
}

BUILTIN_VAR_SETTER(SV_TransitionKind)
{
    (void)self, (void)arrayIndex;
    // The assigned number is stored and then replaced by 0 two lines down, so a later read through
    // GV_TransitionKind gives 0 whatever was assigned.
    RunState_SetTransitionKind(BuiltinVar_RoundHalfEven(BuiltinVar_Number(value)));
    Console_Debug()->Output("Room transitions are not supported: transition_kind is set to 0\n");
    RunState_SetTransitionKind(0);
    return true;
}

BUILTIN_VAR_GETTER(GV_TransitionSteps)
{
    (void)self, (void)arrayIndex;
    // A constant that pairs with the setter below, which drops its value and still returns true.
    // Scripts that use the variable keep running without effect.
    return BuiltinVar_OutReal(out, 0);
}

BUILTIN_VAR_SETTER(SV_TransitionSteps)
{
    (void)self, (void)arrayIndex, (void)value;
    return true;
}

// Every instance of the active list, destroyed ones awaiting the sweep too.
BUILTIN_VAR_GETTER(GV_InstanceCount)
{
    (void)self, (void)arrayIndex;
    // Without a room the count is 0 and the read succeeds, unlike the size and caption rows, which
    // return false.
    return BuiltinVar_OutReal(out, Room_Current() ? Room_Current()->activeInstances.count : 0);
}

BUILTIN_VAR_GETTER(GV_InstanceId)
{
    (void)self;
    int32_t id = kNoone;
    // The index is checked against the list's count before any walking, so negative and too large
    // indices fall through to kNoone.
    if (Room_Current() && arrayIndex >= 0 && arrayIndex < Room_Current()->activeInstances.count) {
        CInstance* inst = Room_Current()->activeInstances.head;
        // The list is linked, so index 0 takes the head and index 2 follows m_roomNext twice. A
        // script reading every index walks the list again each time: four instances cost 0 + 1 + 2
        // + 3 = 6 steps. The test of inst ends the walk if the chain is shorter than the count.
        for (int32_t i = 0; inst && i < arrayIndex; ++i) inst = inst->m_roomNext;
        if (inst) id = inst->m_id;
    }
    return BuiltinVar_OutReal(out, id);
}

BUILTIN_VAR_GETTER(GV_RoomWidth)
{
    (void)self, (void)arrayIndex;
    // The && stops at a missing room, so the getter returns false and out keeps its content. The
    // other getters written this way rely on the same order.
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->width);
}

BUILTIN_VAR_SETTER(SV_RoomWidth)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    Room_Current()->width = BuiltinVar_ToRounded(value);
    return true;
}

BUILTIN_VAR_GETTER(GV_RoomHeight)
{
    (void)self, (void)arrayIndex;
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->height);
}

BUILTIN_VAR_SETTER(SV_RoomHeight)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    Room_Current()->height = BuiltinVar_ToRounded(value);
    return true;
}

BUILTIN_VAR_GETTER(GV_RoomCaption)
{
    (void)self, (void)arrayIndex;
    // This test has to precede the release, so that a failed read leaves out as it was.
    if (!Room_Current()) return false;
    RValue_Release(out);
    out->flags = 0;
    RValue_InitString(out, Room_Current()->caption);
    return true;
}

// A value that is not a string leaves the room without a caption.
BUILTIN_VAR_SETTER(SV_RoomCaption)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    const char* text = RValue_GetText(value);
    char* copy = nullptr;
    if (text) {
        // The extra byte holds the terminator, so "Hall" takes 5 bytes and memcpy brings the
        // terminator along.
        const size_t n = std::strlen(text) + 1;
        copy = static_cast<char*>(MM_Alloc(n, false));
        std::memcpy(copy, text, n);
    }
    // The old caption is freed after the copy has been made, so a text that pointed into it would
    // still have been readable. The room owns its caption: whatever is stored here must come from
    // MM_Alloc, as the next assignment frees it with MemoryManager_Free.
    if (Room_Current()->caption) MemoryManager_Free(Room_Current()->caption);
    Room_Current()->caption = copy;
    return true;
}

BUILTIN_VAR_GETTER(GV_RoomSpeed)
{
    (void)self, (void)arrayIndex;
    // Archives of the newer format keep the speed on the game timer, so there it belongs to the
    // game and can be read without a current room. Older ones keep it in each room.
    if (Archive_NewerFormat()) return BuiltinVar_OutReal(out, Frame_GameTimer().GetFps());
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->speed);
}

BUILTIN_VAR_SETTER(SV_RoomSpeed)
{
    (void)self, (void)arrayIndex;
    const double number = BuiltinVar_Number(value);
    // The test looks at the rounded number, while the unrounded one is stored below. 0.5 rounds to
    // the even 0 and is refused, as are 0 and negative numbers.
    if (BuiltinVar_RoundHalfEven(number) < 1) {
        Error_ReportRuntime("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (Archive_NewerFormat()) {
        // The timer receives the number unrounded, so a fractional rate such as 59.94 is passed on
        // as it is.
        Frame_GameTimer().SetFps(number);
        return true;
    }
    if (!Room_Current()) return false;
    // A number between 0.5 and 1 passes the test above and stores 0.
    Room_Current()->speed = Real_TruncToInt32(number);
    return true;
}

BUILTIN_VAR_GETTER(GV_RoomPersistent)
{
    (void)self, (void)arrayIndex;
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->persistent ? 1 : 0);
}

BUILTIN_VAR_SETTER(SV_RoomPersistent)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    // The switch conversion needs a rounded number of at least 1, so assigning -1 turns
    // persistence off. The colour and view switches below follow the same rule.
    Room_Current()->persistent = BuiltinVar_ToSwitch(value) != 0;
    return true;
}

BUILTIN_VAR_GETTER(GV_BackgroundColour)
{
    (void)self, (void)arrayIndex;
    return Room_Current() && BuiltinVar_OutReal(out, double(Room_Current()->colour));
}

BUILTIN_VAR_SETTER(SV_BackgroundColour)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    // The number is rounded as a signed integer and then converted, so a negative one wraps: -1 is
    // stored as 4294967295 and reads back as that number.
    Room_Current()->colour = uint32_t(BuiltinVar_ToRounded(value));
    return true;
}

BUILTIN_VAR_GETTER(GV_BackgroundShowColour)
{
    (void)self, (void)arrayIndex;
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->showColour ? 1 : 0);
}

BUILTIN_VAR_SETTER(SV_BackgroundShowColour)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    Room_Current()->showColour = BuiltinVar_ToSwitch(value) != 0;
    return true;
}

BUILTIN_VAR_GETTER(GV_ViewEnabled)
{
    (void)self, (void)arrayIndex;
    return Room_Current() && BuiltinVar_OutReal(out, Room_Current()->viewsEnabled ? 1 : 0);
}

BUILTIN_VAR_SETTER(SV_ViewEnabled)
{
    (void)self, (void)arrayIndex;
    if (!Room_Current()) return false;
    Room_Current()->viewsEnabled = BuiltinVar_ToSwitch(value) != 0;
    return true;
}

BUILTIN_VAR_GETTER(GV_ViewCurrent)
{
    (void)self, (void)arrayIndex;
    // The view number does not come from the room record, so this read works without a current
    // room.
    return BuiltinVar_OutReal(out, View_GetCurrent());
}
