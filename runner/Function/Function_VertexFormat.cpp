// The vertex-format builtins: a format is opened, given its elements one by
// one and ended, which gives its id. Their errors are reported, not fatal.
#include <cstdio>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/VertexFormat.h"

namespace {

// Lets scripts build vertex formats in one shared build, since no call names the format being
// built: begin opens it, the add builtins append elements, and end closes it and answers the id.
// The fixed add builtins differ only in the FixedElement they hand to AddFixed, while the custom
// one takes type and usage from the script and checks both ranges first. Failures are reported and
// the call then simply returns.
struct FixedElement {
    const char* reportName;  // the name errors carry (aliases share it)
    int type, usage;
};

// Asks for an open build first, so that a refusal from VertexFormat_AddToBuild can be reported as
// a full format.
void AddFixed(const FixedElement& e)
{
    // The longest message made here has 62 characters; snprintf would cut a longer one to fit.
    char message[128];
    if (!VertexFormat_IsBuilding()) {
        std::snprintf(message, sizeof message, "%s(): haven't started a new format.", e.reportName);
        Error_ReportRuntime(message, false);
    } else if (!VertexFormat_AddToBuild(e.type, e.usage)) {
        std::snprintf(message, sizeof message, "%s(): Too many elements", e.reportName);
        Error_ReportRuntime(message, false);
    }
}

FUNCTION_BUILTIN(F_VertexFormatBegin)
{
    // The answer is -1 even when the build opens; the id comes only from vertex_format_end.
    RValue_SetReal(result, -1);
    if (argc != 0)
        Error_ReportRuntime("vertex_format_begin(): Illegal argument count", false);
    else if (!VertexFormat_BeginBuild())
        Error_ReportRuntime("vertex_format_begin(): Can't start a new format, still creating another one.", false);
}

FUNCTION_BUILTIN(F_VertexFormatAddPosition)
{
    AddFixed({"vertex_format_add_position", VertexType_Float2, VertexUsage_Position});
}

FUNCTION_BUILTIN(F_VertexFormatAddPosition3d)
{
    AddFixed({"vertex_format_add_position_3d", VertexType_Float3, VertexUsage_Position});
}

FUNCTION_BUILTIN(F_VertexFormatAddNormal)
{
    AddFixed({"vertex_format_add_normal", VertexType_Float3, VertexUsage_Normal});
}

FUNCTION_BUILTIN(F_VertexFormatAddColour)
{
    AddFixed({"vertex_format_add_colour", VertexType_Colour, VertexUsage_Colour});
}

FUNCTION_BUILTIN(F_VertexFormatAddTexcoord)
{
    // Errors carry this spelling whichever of the two registered names the script called.
    AddFixed({"vertex_format_add_textcoord", VertexType_Float2, VertexUsage_TexCoord});
}

FUNCTION_BUILTIN(F_VertexFormatAddCustom)
{
    // Types 1 to 6 and usages 1 to 14 are accepted, ends included. Usage 0, which the vertex
    // writers use for any usage, therefore cannot enter a format this way.
    const int type = Arg_GetInt32(args, 0), usage = Arg_GetInt32(args, 1);
    if (type < 1 || type > 6)
        Error_ReportRuntime("vertex_format_add_custom(): illegal types", false);
    else if (usage < 1 || usage > 14)
        Error_ReportRuntime("vertex_format_add_custom(): illegal usage", false);
    else if (!VertexFormat_IsBuilding())
        Error_ReportRuntime("vertex_format_add_custom(): haven't started a new format.", false);
    else if (!VertexFormat_AddToBuild(type, usage))
        Error_ReportRuntime("vertex_format_add_custom(): Too many elements", false);
}

FUNCTION_BUILTIN(F_VertexFormatEnd)
{
    RValue_SetReal(result, -1);
    // The 64-bit return leaves room for a negative failure value beside every unsigned 32-bit id.
    // A double holds each such id exactly, so the conversion below loses nothing.
    const int64_t id = VertexFormat_EndBuild();
    if (id < 0)
        Error_ReportRuntime("vertex_format_end(): Can't end format, you haven't started one yet.", false);
    else
        RValue_SetReal(result, double(id));
}

FUNCTION_BUILTIN(F_VertexFormatDelete)
{
    const int64_t id = Arg_GetInt64(args, 0);
    // The range is tested before narrowing, as 4294967297 would otherwise delete format 1. An id
    // outside it, such as the -1 of a failed end, is ignored without an error.
    if (id >= 0 && id <= 0xFFFFFFFF) VertexFormat_Delete(uint32_t(id));
}

} // namespace

void VertexFormat_RegisterBuiltins()
{
    Builtin_Register("vertex_format_begin", F_VertexFormatBegin, 0, 0);
    Builtin_Register("vertex_format_add_position", F_VertexFormatAddPosition, 0, 0);
    Builtin_Register("vertex_format_add_position_3d", F_VertexFormatAddPosition3d, 0, 0);
    Builtin_Register("vertex_format_add_normal", F_VertexFormatAddNormal, 0, 0);
    Builtin_Register("vertex_format_add_colour", F_VertexFormatAddColour, 0, 0);
    // Both spellings share one handler, so errors from either name the colour form.
    Builtin_Register("vertex_format_add_color", F_VertexFormatAddColour, 0, 0);
    Builtin_Register("vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0, 0);
    Builtin_Register("vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0, 0);
    Builtin_Register("vertex_format_add_custom", F_VertexFormatAddCustom, 2, 0);
    Builtin_Register("vertex_format_end", F_VertexFormatEnd, 0, 0);
    Builtin_Register("vertex_format_delete", F_VertexFormatDelete, 1, 0);
}
