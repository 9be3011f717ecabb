// The message of the last runtime error raised through Error_Runtime or
// VM_Error, before it was dressed as a report; the tests of every module that
// raises errors read it.
#pragma once

const char* Error_LastRuntimeMessage();
// Number of messages raised since the last clear.
int Error_RuntimeMessageCount();
void Error_ClearLastRuntimeMessage();
// Called by the error path with each formatted message.
void Error_RecordRuntimeMessage(const char* message);
