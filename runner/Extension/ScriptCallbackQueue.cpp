#include "Extension/ScriptCallbackQueue.h"

#include <algorithm>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Platform/Mutex.h"
#include "Script/Script_Table.h"

namespace {

CMutex* s_lock = nullptr;
int32_t s_queueId = -1;

// Releases the lock however the drain leaves.
struct CHeld {
    CHeld() { ScriptCallbackQueue_Lock(); }
    ~CHeld() { ScriptCallbackQueue_Unlock(); }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
};

int32_t Truncated(const RValue& value)
{
    const double d = RValue_Kind(&value) == VALUE_REAL ? value.val : 0.0;
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return d > 0 ? INT32_MAX : 0;
    return int32_t(d);
}

void RunRecord(int32_t script)
{
    RValue countValue;
    RValue_SetUndefined(&countValue);
    DsQueue_Dequeue(s_queueId, &countValue);
    // A record that announces more values than the queue holds takes what
    // is there.
    const int32_t count = std::clamp(Truncated(countValue), 0, DsQueue_Size(s_queueId));
    RValue_Release(&countValue);
    std::vector<RValue> arguments(static_cast<size_t>(count));
    for (RValue& a : arguments) {
        RValue_SetUndefined(&a);
        DsQueue_Dequeue(s_queueId, &a);
    }
    RValue result;
    RValue_SetReal(&result, 0.0);
    Error_ClearLastRuntimeMessage();
    if (!Script_RunByIndex(script, nullptr, nullptr, count, &result, arguments.data())) {
        const char* message = Error_LastRuntimeMessage();
        if (message && *message) Error_ReportRuntime(message, false);
    }
    RValue_Release(&result);
    for (RValue& a : arguments) RValue_Release(&a);
}

} // namespace

void ScriptCallbackQueue_CreateLock()
{
    if (!s_lock) s_lock = new CMutex("comsbrlcallbacks");
}

void ScriptCallbackQueue_Lock()
{
    ScriptCallbackQueue_CreateLock();
    s_lock->Lock();
}

void ScriptCallbackQueue_Unlock()
{
    if (s_lock) s_lock->Unlock();
}

int32_t ScriptCallbackQueue_GetId()
{
    return s_queueId;
}

void ScriptCallbackQueue_SetId(int32_t queueId)
{
    CHeld held;
    s_queueId = queueId;
}

void ScriptCallbackQueue_Drain()
{
    CHeld held;
    if (s_queueId == -1) return;
    while (DsQueue_Size(s_queueId) >= 1) {
        RValue first;
        RValue_SetUndefined(&first);
        DsQueue_Dequeue(s_queueId, &first);
        // Anything but a real of 0 or more is dropped alone, and the next
        // value is read as the start of a record.
        const bool start = RValue_Kind(&first) == VALUE_REAL && first.val >= 0.0;
        const int32_t script = start ? Truncated(first) : -1;
        RValue_Release(&first);
        if (start) RunRecord(script);
    }
}
