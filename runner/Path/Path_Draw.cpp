/*
 * Looks a path up for drawing; a missing one is reported, then returned null.
 */
#include "Path/Path_Draw.h"

#include "Debug/Error_Report.h"
#include "Path/Path_Table.h"

const CMotionPath* Path_GetToDraw(int32_t index)
{
    const CMotionPath* path = Path_Get(index);
    if (!path) Error_ReportRuntime("Trying to drawn non-existing path.", false);
    return path;
}
