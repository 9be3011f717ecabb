/*
 * Records a runtime message first, then reports it as non-fatal.
 */
#include "Graphics/Graphics_Report.h"

#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"

void Graphics_ReportError(const char* message)
{
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, false);
}
