// The script-callback queue: a producer on any thread appends call records
// (script index, argument count, arguments) to one ds_queue under the lock
// "comsbrlcallbacks", and the main thread runs them once per step. No
// component of this runner creates the queue, so its id stays -1 unless one
// is set.
#pragma once
#include <cstdint>

// Creates the lock (builtin registration); kept for the whole process.
void ScriptCallbackQueue_CreateLock();
// Takes / releases the lock: producers hold it while they append a record.
void ScriptCallbackQueue_Lock();
void ScriptCallbackQueue_Unlock();
// The queue's ds_queue id, -1 for none.
int32_t ScriptCallbackQueue_GetId();
void ScriptCallbackQueue_SetId(int32_t queueId);
// Runs every record in the queue, holding the lock throughout.
void ScriptCallbackQueue_Drain();
