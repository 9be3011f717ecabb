#include "Extension/ScriptCallbackQueue.h"

#include <algorithm>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Platform/Mutex.h"
#include "Script/Script_Table.h"

namespace {

// The lock producers and the main thread take around the queue (made once,
// kept for the whole process), and the queue's id (-1 unless one is set).
struct CallbackQueue_State {
    CMutex* lock = nullptr;
    int32_t queueId = -1;
};

CallbackQueue_State s_callbacks;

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
    DsQueue_Dequeue(s_callbacks.queueId, &countValue);
    // A record that announces more values than the queue holds takes what
    // is there.
    const int32_t count = std::clamp(Truncated(countValue), 0, DsQueue_Size(s_callbacks.queueId));
    RValue_Release(&countValue);
    std::vector<RValue> arguments(static_cast<size_t>(count));
    for (RValue& a : arguments) {
        RValue_SetUndefined(&a);
        DsQueue_Dequeue(s_callbacks.queueId, &a);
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
    if (!s_callbacks.lock) s_callbacks.lock = new CMutex("comsbrlcallbacks");
}

void ScriptCallbackQueue_Lock()
{
    ScriptCallbackQueue_CreateLock();
    s_callbacks.lock->Lock();
}

void ScriptCallbackQueue_Unlock()
{
    if (s_callbacks.lock) s_callbacks.lock->Unlock();
}

int32_t ScriptCallbackQueue_GetId()
{
    return s_callbacks.queueId;
}

void ScriptCallbackQueue_SetId(int32_t queueId)
{
    CHeld held;
    s_callbacks.queueId = queueId;
}

void ScriptCallbackQueue_Drain()
{
    CHeld held;
    if (s_callbacks.queueId == -1) return;
    while (DsQueue_Size(s_callbacks.queueId) >= 1) {
        RValue first;
        RValue_SetUndefined(&first);
        DsQueue_Dequeue(s_callbacks.queueId, &first);
        // Anything but a real of 0 or more is dropped alone, and the next
        // value is read as the start of a record.
        const bool start = RValue_Kind(&first) == VALUE_REAL && first.val >= 0.0;
        const int32_t script = start ? Truncated(first) : -1;
        RValue_Release(&first);
        if (start) RunRecord(script);
    }
}
