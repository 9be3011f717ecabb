/*
 * Passes runtime error text to the debug console, null printing as empty.
 */
#include "Animation/SkeletonError.h"

#include "Debug/Console.h"

void Skeleton_ReportError(const char* text)
{
    DebugConsoleOutput("Spine Error:%s\n", text ? text : "");
}
