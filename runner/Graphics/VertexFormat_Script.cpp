/*
 * Passes each script step to the format builder and turns a refused one into a runtime error
 * report.
 */
#include "Graphics/VertexFormat_Script.h"

#include <cstdio>

#include "Debug/Error_Report.h"
#include "Graphics/VertexFormat.h"

void VertexFormat_BeginReported()
{
    if (!VertexFormat_BeginBuild())
        Error_ReportRuntime("vertex_format_begin(): Can't start a new format, still creating another one.", false);
}

void VertexFormat_AddReported(const char* name, int32_t type, int32_t usage)
{
    char message[128];
    // Asked first because VertexFormat_AddToBuild returns false both for no open format and for a
    // full one, and the messages differ.
    if (!VertexFormat_IsBuilding()) {
        std::snprintf(message, sizeof message, "%s(): haven't started a new format.", name);
        Error_ReportRuntime(message, false);
    } else if (!VertexFormat_AddToBuild(type, usage)) {
        std::snprintf(message, sizeof message, "%s(): Too many elements", name);
        Error_ReportRuntime(message, false);
    }
}

void VertexFormat_AddCustomReported(int32_t type, int32_t usage)
{
    // The type is judged before the usage, so when both are wrong only the type is reported.
    if (type < 1 || type > 6)
        Error_ReportRuntime("vertex_format_add_custom(): illegal types", false);
    else if (usage < 1 || usage > 14)
        Error_ReportRuntime("vertex_format_add_custom(): illegal usage", false);
    else
        VertexFormat_AddReported("vertex_format_add_custom", type, usage);
}

int64_t VertexFormat_EndReported()
{
    const int64_t id = VertexFormat_EndBuild();
    if (id >= 0) return id;
    Error_ReportRuntime("vertex_format_end(): Can't end format, you haven't started one yet.", false);
    return -1;
}

void VertexFormat_DeleteId(int64_t id)
{
    // Without the range check the cast could cut a wider id down to that of an existing format and
    // delete it.
    if (id >= 0 && id <= 0xFFFFFFFF) VertexFormat_Delete(uint32_t(id));
}
