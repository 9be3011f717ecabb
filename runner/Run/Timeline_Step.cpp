// The timeline phase of the step.
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Room/GameRoom.h"
#include "Run/Event_Dispatch.h"
#include "Timeline/TimeLine.h"

namespace {

void StepInstance(CInstance* inst)
{
    const int32_t index = inst->m_timelineIndex;
    CTimeLine* t = TimeLine_Get(index);
    if (!t || t->GetMomentCount() == 0) return;
    const float p = inst->m_timelinePosition;
    const float s = inst->m_timelineSpeed;
    const float q = inst->m_timelinePrevious;
    float next = p;
    auto run = [&](int32_t moment) {
        // A handler may delete the timeline.
        if (TimeLine_Get(index)) Event_PerformTimelineMoment(inst, inst, index, moment);
    };
    // At speed 0 the position moves only when something else sets it; the moments from the
    // previous position up to, but not including, the new one run. With q 5 and p 10, moments 5
    // and 9 run and 10 does not.
    if (s == 0) {
        const int32_t end = t->FirstMomentAtOrAfter(p);
        for (int32_t i = t->FirstMomentAtOrAfter(q); i < end; ++i) run(i);
    } else if (s > 0) {
        // Covers p up to but not including p + s, so a moment on the boundary runs in the next
        // step, not twice.
        next = p + s;
        const int32_t end = t->FirstMomentAtOrAfter(next);
        for (int32_t i = t->FirstMomentAtOrAfter(p); i < end; ++i) run(i);
    } else {
        next = p + s;
        const int32_t end = t->FirstMomentAtOrAfter(next);
        for (int32_t i = t->LastMomentAtOrBefore(p); i > end; --i) run(i);
    }
    // A position set by a handler wins over the normal advance.
    if (inst->m_timelinePosition == p) inst->m_timelinePosition = next;
    inst->m_timelinePrevious = p;
    if (!inst->m_timelineLoop) return;
    // Looked up again because the handlers may have deleted the timeline.
    t = TimeLine_Get(index);
    if (!t || t->GetMomentCount() == 0) return;
    const float last = float(t->GetMomentTime(t->GetMomentCount() - 1));
    // Wraps only beyond the last moment: with last 30 and speed 1, position 30 stays so that its
    // moment runs next step, then 31 becomes 0.
    if (s >= 0 && inst->m_timelinePosition > last) inst->m_timelinePosition = 0;
    else if (s < 0 && inst->m_timelinePosition < 0) inst->m_timelinePosition = last;
}

} // namespace

void Timeline_StepInstances()
{
    if (!Room_Current()) return;
    const uint64_t stamp = Run_BeginDispatchPass();
    for (CInstance* inst = Room_Current()->activeInstances.head; inst;) {
        // Read before the handlers run, so the walk does not depend on the link afterwards.
        CInstance* next = inst->m_roomNext;
        if (inst->IsEligible(stamp) && inst->m_timelineRunning && inst->m_timelineIndex >= 0) StepInstance(inst);
        inst = next;
    }
}
