// The default runtime-error path used until the full error reporter is
// linked in: it prints the message on the output console and keeps it.
#pragma once

// The last message reported through the default path ("" when none).
const char* Error_LastRuntimeMessage();
// Number of messages reported through the default path.
int Error_RuntimeMessageCount();
void Error_ClearLastRuntimeMessage();
