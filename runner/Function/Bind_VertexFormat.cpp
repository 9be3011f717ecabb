// The vertex-format builtins (Graphics/VertexFormat_Script): a format is
// opened, given its elements one by one and ended, which gives its id.
// Their errors are reported, not fatal.
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Graphics/VertexFormat.h"
#include "Graphics/VertexFormat_Script.h"

using namespace binding;

namespace {

// vertex_format_begin answers -1 and takes no argument: any is reported and
// opens nothing.
struct BeginsWithNone {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        RValue_SetReal(result, -1);
        if (argc == 0) return true;
        Error_ReportRuntime("vertex_format_begin(): Illegal argument count", false);
        return false;
    }
};

// The name each fixed element's reports carry (an alias shares its name).
constexpr char kPosition[] = "vertex_format_add_position", kPosition3d[] = "vertex_format_add_position_3d",
               kNormal[] = "vertex_format_add_normal", kColour[] = "vertex_format_add_colour",
               kTexcoord[] = "vertex_format_add_textcoord";

} // namespace

void VertexFormat_RegisterBuiltins()
{
    Bind<VertexFormat_BeginReported, BeginsWithNone>("vertex_format_begin", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kPosition>, Fixed<VertexType_Float2>, Fixed<VertexUsage_Position>>(
        "vertex_format_add_position", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kPosition3d>, Fixed<VertexType_Float3>, Fixed<VertexUsage_Position>>(
        "vertex_format_add_position_3d", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kNormal>, Fixed<VertexType_Float3>, Fixed<VertexUsage_Normal>>(
        "vertex_format_add_normal", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kColour>, Fixed<VertexType_Colour>, Fixed<VertexUsage_Colour>>(
        "vertex_format_add_colour", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kColour>, Fixed<VertexType_Colour>, Fixed<VertexUsage_Colour>>(
        "vertex_format_add_color", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kTexcoord>, Fixed<VertexType_Float2>, Fixed<VertexUsage_TexCoord>>(
        "vertex_format_add_textcoord", 0, 0);
    Bind<VertexFormat_AddReported, Always, Fixed<kTexcoord>, Fixed<VertexType_Float2>, Fixed<VertexUsage_TexCoord>>(
        "vertex_format_add_texcoord", 0, 0);
    Bind<VertexFormat_AddCustomReported>("vertex_format_add_custom", 2, 0);
    Bind<VertexFormat_EndReported>("vertex_format_end", 0, 0);
    Bind<VertexFormat_DeleteId>("vertex_format_delete", 1, 0);
}
