// Writing the saved-game image: game globals, global variables, cameras,
// rooms, virtual keys.
#include "Archive/GameHeader.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/IBuffer.h"
#include "Buffer/RValue_Serialise.h"
#include "Code/Code_Variable.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_GlobalFlags.h"
#include "Code/ZuObjectBase.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "IO/Input_VirtualButtons.h"
#include "Object/Instance_Table.h"
#include "Room/GameRoom.h"
#include "Run/GameSave_Image.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"

namespace {

// The fields carry no names or tags here, so their order and widths are the layout. Adding,
// dropping or moving one shifts everything written after it.
void WriteGlobals(CSaveWriter& out)
{
    const RunState& r = RunState_Get();
    out.S32(GAMESAVE_FORMAT);
    out.S32(GameHeader_Get().gameId);
    out.S32(Run_CurrentRoomIndex());
    out.S32(Room_Pending());
    out.S32(r.transitionKind);
    // Score and lives are saved as whole numbers, which fits the rounding RunAction_SetScore and
    // RunAction_SetLife apply. Health may hold a fraction and is saved as a 64-bit real below.
    out.S32FromReal(r.score);
    out.Bool(r.showScore);
    out.Bool(r.captionManaged);
    out.String(r.captionScore.c_str());
    out.S32FromReal(r.lives);
    out.Bool(r.showLives);
    out.String(r.captionLives.c_str());
    out.F64(r.health);
    out.Bool(r.showHealth);
    out.String(r.captionHealth.c_str());
    out.S32(r.cursorSprite);
    out.S32(int32_t(r.stepCounter));
    out.Bool(r.drawEventEnabled);
}

void WriteGlobalVariables(CSaveWriter& out)
{
    const int32_t count = Code_Variable_GlobalCount();
    out.S32(count);
    RValue unset{};
    unset.kind = VALUE_UNSET;
    const ZuObjectBase* g = GlobalScriptObject();
    for (int32_t i = 0; i < count; ++i) {
        // Exactly count values must follow the count, so a missing global object or a short slot
        // array is padded with unset values. With a count of 5 and 3 slots, entries 3 and 4 are
        // written as unset.
        const RValue* v = g && g->m_slots && i < g->m_slotCount ? &g->m_slots[i] : &unset;
        RValue_WriteToBuffer(v, out.Buffer());
    }
    const int32_t flags = Variable_GlobalFlagCount();
    out.S32(flags);
    // The flags are addressed from VARIABLE_SLOT_BASE, while the values above are addressed from
    // 0.
    for (int32_t i = 0; i < flags; ++i) out.S32(Variable_GetGlobalFlag(VARIABLE_SLOT_BASE + i));
}

void WriteRooms(CSaveWriter& out)
{
    const int32_t slots = RoomArray_GetLength();
    out.S32(slots);
    out.S32(Object_LastInstanceId());
    out.S32(Room_LastTileId());
    for (int32_t i = 0; i < slots; ++i) {
        const CGameRoom* room = RoomArray_Get(i);
        // The presence flag keeps entries aligned with room indices: an empty slot costs one flag
        // and nothing else.
        out.Bool(room != nullptr);
        if (!room) continue;
        // The message does not end the save; the room is still written after it.
        if (room->physicsWorld) Error_Display("ERROR: game_save unavailable for rooms using physics", false);
        room->WriteToBuffer(out);
    }
}

// The virtual-button table: every slot, used or not (a game without the
// table saves 128 unused slots).
void WriteVirtualKeys(CSaveWriter& out)
{
    const int32_t count = IO_VirtualButtonCount();
    out.S32(GAMESAVE_FORMAT);
    out.S32(count > 0 ? count : GAMESAVE_VIRTUAL_KEY_SLOTS);
    for (int32_t i = 0; i < (count > 0 ? count : GAMESAVE_VIRTUAL_KEY_SLOTS); ++i) {
        const VirtualButton* b = IO_VirtualButtonSlot(i);
        // A missing slot is written as zeros apart from its own number i, so each slot takes the
        // same space.
        const VirtualButton none{0, int16_t(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const VirtualButton& v = b ? *b : none;
        out.S16(v.flags);
        out.S16(v.slotIndex);
        for (int32_t field : {v.x, v.y, v.right, v.bottom, v.width, v.height, v.u, v.v, v.key, v.mouseButton})
            out.S32(field);
    }
}

} // namespace

// Writes the sections one after another into the buffer. No section records its length here, so
// their order is part of the format. A null buffer writes nothing.
void GameSave_WriteImage(IBuffer* buffer)
{
    if (!buffer) return;
    CSaveWriter out(buffer);
    WriteGlobals(out);
    WriteGlobalVariables(out);
    CCameraManager::Serialise(out);
    WriteRooms(out);
    WriteVirtualKeys(out);
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Save game", 2);
}
