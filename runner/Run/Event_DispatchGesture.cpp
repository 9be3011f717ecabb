/*
 * Finds the instances under a gesture's point and later sends them the event. The two halves are
 * joined by a list of instance ids, not pointers, so targets are looked up and checked again when
 * the event is sent.
 */
#include "Run/Event_DispatchGesture.h"

#include <algorithm>

#include "Animation/EventData.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Gesture.h"
#include "Object/Event_Perform.h"
#include "Object/Instance_Table.h"
#include "Run/Event_DispatchPass.h"

void Gesture_CollectInstances(int32_t subtype, int32_t windowX, int32_t windowY, std::vector<int32_t>& ids,
                              bool append)
{
    if (!append) ids.clear();
    if (ObjectLists_Count(Gesture_EventType, subtype) == 0) return;
    int rx = 0, ry = 0;
    Window_PointToRoom(windowX, windowY, -1, rx, ry);
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(Gesture_EventType, subtype, stamp, [&](CInstance* inst) {
        if (!inst->CollidePoint(float(rx), float(ry), true)) return;
        // Ids from earlier calls may already be listed; a second entry would send the instance the
        // event twice.
        if (append && std::find(ids.begin(), ids.end(), inst->m_id) != ids.end()) return;
        ids.push_back(inst->m_id);
    });
}

void Gesture_SendToInstances(int32_t kind, int32_t mapId, const std::vector<int32_t>& targets)
{
    const int32_t subtype = Gesture_EventSubtype(kind);
    if (subtype < 0) return;
    EventData_SetMapId(mapId);
    const uint64_t stamp = Run_BeginDispatchPass();
    for (int32_t id : targets) {
        CInstance* inst = Instance_Find(id);
        if (!inst || !inst->IsEligible(stamp) || !inst->m_object) continue;
        if (!inst->m_object->FindEvent(Gesture_EventType, subtype)) continue;
        Event_PerformSelf(inst, inst, Gesture_EventType, subtype);
    }
    // The targets' stamp is reused, so instances made by their handlers miss the global form too.
    // A target that handles both forms gets both.
    const int32_t global = subtype + Gesture_GlobalOffset;
    Event_ForEachEligible(Gesture_EventType, global, stamp,
                          [&](CInstance* inst) { Event_PerformSelf(inst, inst, Gesture_EventType, global); });
    EventData_SetMapId(-1);
}
