// Alarm, depth and layer rows, and the rows whose value belongs to the
// running event or the device rather than to the instance.
#include "Animation/EventData.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DsEntryPoints.h"
#include "Graphics/Display_Antialias.h"
#include "IAP/Purchase_DataMap.h"
#include "IO/AsyncRequest.h"
#include "Object/Instance_Queues.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Run/Run_Step.h"
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// An index outside the twelve alarms, or no index, means alarm 0.
int32_t AlarmSlot(int32_t arrayIndex)
{
    // Slot 11 stays 11, while 12 and -1 both become 0, so the instance is never handed a slot
    // outside 0 to 11.
    return arrayIndex >= 0 && arrayIndex < 12 ? arrayIndex : 0;
}

} // namespace

BUILTIN_VAR_GETTER(GV_Alarm)
{
    CInstance* inst = BuiltinVar_Instance(self);
    // The && stops before GetAlarm when there is no instance, and the read then fails.
    return inst && BuiltinVar_OutReal(out, inst->GetAlarm(AlarmSlot(arrayIndex)));
}

BUILTIN_VAR_SETTER(SV_Alarm)
{
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // Halves round to even, so writing 2.5 sets 2 and writing 3.5 sets 4.
    inst->SetAlarm(AlarmSlot(arrayIndex), BuiltinVar_ToRoundedSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_Depth)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    const float depth = BuiltinVar_ToSingle(value);
    // Compared after narrowing, so it matches the stored precision; an unchanged depth skips the
    // layer and queue work below.
    if (depth == inst->m_depth) return true;
    // Stored before the two calls, because they receive only the instance and can learn the new
    // depth from nowhere else.
    inst->m_depth = depth;
    Layer_UpdateInstanceDepth(Room_Current(), inst);
    Queue_Reorder(inst);
    return true;
}

BUILTIN_VAR_GETTER(GV_Layer)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    int32_t id = -1;
    if (inst->m_onLayer) {
        CRoomLayer* layer = Layer_FindById(Room_Current(), inst->m_layerId);
        // The id is given out only for a layer the room still has and does not manage itself;
        // otherwise the script reads -1.
        if (layer && !Layer_IsManaged(layer)) id = inst->m_layerId;
    }
    return BuiltinVar_OutReal(out, id);
}

BUILTIN_VAR_SETTER(SV_Layer)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    // Taken off the old layer while m_layerId still names it; the new id is stored only
    // afterwards.
    Layer_RemoveInstance(Room_Current(), inst);
    // Truncated, not rounded as alarms are: 2.9 gives layer 2.
    const int32_t id = Real_TruncToInt32(BuiltinVar_Number(value));
    inst->m_layerId = id;
    // An id the room lacks is still stored and the write still succeeds, but the instance is added
    // to no layer.
    if (CRoomLayer* layer = Layer_FindById(Room_Current(), id)) Layer_AddInstance(Room_Current(), layer, inst);
    return true;
}

// This row and those below ignore self, so they can be read without an instance.
BUILTIN_VAR_GETTER(GV_AsyncLoad)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, AsyncLoad_GetMapId());
}

BUILTIN_VAR_GETTER(GV_EventData)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, EventData_MapId());
}

BUILTIN_VAR_GETTER(GV_IapData)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Purchase_GetDataMapId());
}

BUILTIN_VAR_GETTER(GV_DisplayAA)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Display_GetAntialiasFlags());
}

BUILTIN_VAR_GETTER(GV_DeltaTime)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, double(Run_DeltaTime()));
}

BUILTIN_VAR_GETTER(GV_WebGLEnabled)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, 1);
}
