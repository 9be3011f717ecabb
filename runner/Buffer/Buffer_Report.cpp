/*
 * Records each buffer error first, then reports it as non-fatal.
 */
#include "Buffer/Buffer_Report.h"

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"

void Buffer_Report(const char* message)
{
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, false);
}
