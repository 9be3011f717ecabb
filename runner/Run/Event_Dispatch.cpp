/*
 * Runs the step, alarm, asynchronous and joystick events over the instances that handle them. A
 * dispatcher takes a stamp, then Event_ForEachEligible calls its lambda on each instance that
 * passes the stamp. Async_ProcessRequests hands Event_DispatchPurchase over as a callback before
 * it serves the other queues. Joysticks go through Mouse_FireSubtype instead, with their detection
 * results held in g_RunLoop.joysticks between steps.
 */
#include "Run/Event_Dispatch.h"

#include "Debug/Profiler.h"
#include "Extension/ScriptCallbackQueue.h"
#include "IAP/Purchase_Events.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"
#include "IO/Input_Events.h"
#include "Run/Event_DispatchInput.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Run/Event_DispatchPass.h"
#include "Run/RunLoop_State.h"

namespace {

// Profiler marker around a phase.
struct PhaseMarker {
    explicit PhaseMarker(int32_t id)
    {
        if (g_Profiler.profilingFrame) g_Profiler.Begin(6, id);
    }
    ~PhaseMarker()
    {
        if (g_Profiler.profilingFrame) g_Profiler.End();
    }
};


} // namespace

void Event_DispatchStep(int32_t subtype)
{
    PhaseMarker marker(4);
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(3, subtype, stamp, [&](CInstance* inst) { Event_PerformSelf(inst, inst, 3, subtype); });
}

void Event_DispatchAlarms()
{
    PhaseMarker marker(8);
    const uint64_t stamp = Run_BeginDispatchPass();
    for (int32_t n = 0; n < 12; ++n) {
        Event_ForEachEligible(2, n, stamp, [&](CInstance* inst) {
            if (inst->m_alarm[n] < 0) return;
            // An alarm of 1 drops to 0 and fires; the next step takes it from 0 to -1 silently,
            // and then it rests. As n rises, a handler of alarm 0 that sets a handled alarm 3 to 1
            // makes it fire in this same phase.
            if (--inst->m_alarm[n] == 0) Event_PerformSelf(inst, inst, 2, n);
        });
    }
}

void Event_DispatchAsync(int32_t subtype)
{
    // 65, 66 and 68 are dropped here; 66 and 68 have dispatchers of their own.
    const bool dispatched = (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 75);
    if (!dispatched) return;
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(7, subtype, stamp,
                    [&](CInstance* inst) { PerformEvent(inst, inst, inst->m_objectIndex, 7, subtype); });
}

void Event_DispatchNetworking()
{
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(7, 68, stamp, [&](CInstance* inst) { PerformEvent(inst, inst, inst->m_objectIndex, 7, 68); });
}

void Event_DispatchPurchase()
{
    const uint64_t stamp = Run_BeginDispatchPass();
    Event_ForEachEligible(7, 66, stamp, [&](CInstance* inst) { Event_PerformSelf(inst, inst, 7, 66); });
}

void Async_ProcessRequests()
{
    Purchase_ProcessEvents(&Event_DispatchPurchase);
    ScriptCallbackQueue_Drain();
    Http_PollThreads();
    AsyncRequests_Pump();
}

void Joystick_ResetState()
{
    // Without this the anyObject answer found for one game would be kept for the next, as worked
    // stays set.
    g_RunLoop.joysticks = JoystickDispatch{};
}

void Event_DispatchJoysticks()
{
    if (Switches_Get().noDirectInput) return;
    JoystickDispatch& j = g_RunLoop.joysticks;
    if (!j.worked) {
        j.worked = true;
        for (int32_t sub = 16; sub <= 43 && !j.anyObject; ++sub) j.anyObject = ObjectLists_Count(6, sub) > 0;
    }
    if (!j.anyObject) return;
    if (j.redetect) {
        j.redetect = false;
        j.answering = Joystick_Detect();
    }
    for (int index = 0; index < 2; ++index) {
        if (!(j.answering & (1u << index))) continue;
        JoystickReading r{};
        if (!Joystick_Read(index, &r)) continue;
        // The first joystick uses 16 to 19 for directions and 21 to 28 for buttons, the second 31
        // to 34 and 36 to 43. Readings from 20000 to 44000 count as centred; x and y are tested
        // apart, so a diagonal fires two events.
        const int32_t base = index == 0 ? 16 : 31;
        if (r.x < 20000) Mouse_FireSubtype(base);
        if (r.x > 44000) Mouse_FireSubtype(base + 1);
        if (r.y < 20000) Mouse_FireSubtype(base + 2);
        if (r.y > 44000) Mouse_FireSubtype(base + 3);
        for (int k = 1; k <= 8; ++k)
            if (r.buttons & (1u << (k - 1))) Mouse_FireSubtype((index == 0 ? 20 : 35) + k);
    }
}
