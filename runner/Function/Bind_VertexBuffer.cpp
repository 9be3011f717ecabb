// The vertex-buffer builtins (Graphics/VertexBuffer_Script). The element
// writers, vertex_submit and vertex_freeze each have two handlers made from
// one declaration: checked (the start), which refuses any misuse with a
// runtime error, and fast (release mode), which gives up silently on a
// buffer it cannot use and writes values in call order.
#include "Debug/Error_Runtime.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexBuffer_Script.h"

using namespace binding;

namespace {

// Answers Start and lets only Count arguments through, else the runtime
// error "<Name>: Illegal argument count".
template <const char* Name, int32_t Count, int Start>
struct Counted {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        RValue_SetReal(result, Start);
        if (argc == Count) return true;
        Error_Runtime("%s: Illegal argument count", Name);
        return false;
    }
};

bool Refused(const char* refusal)
{
    if (refusal) Error_Runtime("%s", refusal);
    return refusal != nullptr;
}

// The checked writers answer 0 and take exactly Count arguments, for a
// buffer that is building.
template <int32_t Count>
struct CheckedWriter {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        RValue_SetReal(result, 0);
        if (argc != Count) {
            Error_Runtime("VERTEX BUILDER: Illegal argument count");
            return false;
        }
        return !Refused(VertexBuffer_WriterRefusal(Arg_GetInt32(args, 0)));
    }
};
// The fast writers answer 0 and write nothing to a buffer that is not
// building or with fewer than Count arguments.
template <int32_t Count>
struct FastWriter {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        RValue_SetReal(result, 0);
        return VertexBuffer_IsBuilding(Arg_GetInt32(args, 0)) && argc >= Count;
    }
};

constexpr char kSubmit[] = "vertex_submit", kFreeze[] = "vertex_freeze", kCreate[] = "vertex_create_buffer",
               kDelete[] = "vertex_delete_buffer", kNumber[] = "vertex_get_number",
               kFromBuffer[] = "vertex_create_buffer_from_buffer",
               kFromBufferExt[] = "vertex_create_buffer_from_buffer_ext";

// vertex_submit, checked: a buffer that is there and ended, and a primitive
// type it can draw, read in that order.
struct CheckedSubmit {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        if (!Counted<kSubmit, 3, -1>::Runs(result, argc, args)) return false;
        const int32_t buffer = Arg_GetInt32(args, 0);
        if (Refused(VertexBuffer_SubmitRefusal(buffer))) return false;
        if (VertexBuffer_TakesPrimitive(buffer, Arg_GetInt32(args, 1))) return true;
        Error_Runtime("vertex_submit: Primitive type error.");
        return false;
    }
};
// vertex_submit, fast: any buffer that is there, with its three arguments.
struct FastSubmit {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        RValue_SetReal(result, -1);
        return VertexBuffer_Exists(Arg_GetInt32(args, 0)) && argc >= 3;
    }
};
struct CheckedFreeze {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        return Counted<kFreeze, 1, -1>::Runs(result, argc, args) &&
               !Refused(VertexBuffer_FreezeRefusal(Arg_GetInt32(args, 0)));
    }
};
struct AnswersMinusOne {
    static bool Runs(RValue* result)
    {
        RValue_SetReal(result, -1);
        return true;
    }
};

// The copies from a script buffer: Count arguments, then the buffer and the
// format, each looked for before the next argument is read.
template <const char* Name, int32_t Count>
struct FromSource {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        if (!Counted<Name, Count, -1>::Runs(result, argc, args)) return false;
        if (!VertexBuffer_ScriptBufferExists(Arg_GetInt32(args, 0))) {
            Error_Runtime("%s: specified buffer doesn't exists", Name);
            return false;
        }
        if (VertexBuffer_FormatExists(Arg_GetInt64(args, 1))) return true;
        Error_Runtime("%s: specified vertex format doesn't exist", Name);
        return false;
    }
};

// One declaration, two handlers: the checked writer puts each element in its
// place, the fast one appends.
template <auto Fn, int32_t Count, class... Kinds>
struct Writer {
    static constexpr BuiltinHandler kChecked = Handler<Fn, CheckedWriter<Count>, Fixed<false>, Int, Kinds...>;
    static constexpr BuiltinHandler kFast = Handler<Fn, FastWriter<Count>, Fixed<true>, Int, Kinds...>;
};

struct SwappedRow {
    const char* name;
    BuiltinHandler checked, fast;
    int32_t argc;
};

template <class W>
constexpr SwappedRow Row(const char* name, int32_t argc)
{
    return {name, W::kChecked, W::kFast, argc};
}

using Position = Writer<VertexBuffer_WritePosition, 3, Float, Float>;
using Position3d = Writer<VertexBuffer_WritePosition3d, 4, Float, Float, Float>;
using Colour = Writer<VertexBuffer_WriteColour, 3, Int, Real>;
using Argb = Writer<VertexBuffer_WriteArgb, 2, UInt>;
using Texcoord = Writer<VertexBuffer_WriteTexcoord, 3, Float, Float>;
using Normal = Writer<VertexBuffer_WriteNormal, 4, Float, Float, Float>;
using Float1 = Writer<VertexBuffer_WriteFloat1, 2, Float>;
using Float2 = Writer<VertexBuffer_WriteFloat2, 3, Float, Float>;
using Float3 = Writer<VertexBuffer_WriteFloat3, 4, Float, Float, Float>;
using Float4 = Writer<VertexBuffer_WriteFloat4, 5, Float, Float, Float, Float>;
using UByte4 = Writer<VertexBuffer_WriteUByte4, 5, UInt, UInt, UInt, UInt>;

const SwappedRow kSwapped[] = {
    Row<Position>("vertex_position", 3),
    Row<Position3d>("vertex_position_3d", 4),
    Row<Colour>("vertex_colour", 3),
    Row<Colour>("vertex_color", 3),
    Row<Argb>("vertex_argb", 2),
    Row<Texcoord>("vertex_texcoord", 3),
    Row<Normal>("vertex_normal", 4),
    Row<Float1>("vertex_float1", 2),
    Row<Float2>("vertex_float2", 3),
    Row<Float3>("vertex_float3", 4),
    Row<Float4>("vertex_float4", 5),
    Row<UByte4>("vertex_ubyte4", 5),
    {kSubmit, Handler<VertexBuffer_SubmitWith, CheckedSubmit, Int, Int, PointerOrInt>,
     Handler<VertexBuffer_SubmitWith, FastSubmit, Int, Int, PointerOrInt>, 3},
    {kFreeze, Handler<VertexBuffer_FreezeIfThawed, CheckedFreeze, Int>,
     Handler<VertexBuffer_FreezeIfThawed, AnswersMinusOne, Int>, 1},
};

} // namespace

void VertexBuffer_SetValidatingWriters(bool validating)
{
    for (const SwappedRow& w : kSwapped) Function_Replace(w.name, validating ? w.checked : w.fast);
}

void VertexBuffer_RegisterBuiltins()
{
    Bind<VertexBuffer_Create, Counted<kCreate, 0, -1>, Fixed<32768u>>(kCreate, 0, 0);
    Bind<VertexBuffer_CreateSized>("vertex_create_buffer_ext", 1, 0);
    Bind<VertexBuffer_DeleteReported, Counted<kDelete, 1, -1>>(kDelete, 1, 0);
    Bind<VertexBuffer_BeginForScript>("vertex_begin", 2, 0);
    Bind<VertexBuffer_EndForScript>("vertex_end", 1, 0);
    for (const SwappedRow& w : kSwapped) Builtin_Register(w.name, w.checked, w.argc, 0);
    Bind<VertexBuffer_CountReported, Counted<kNumber, 1, 0>>(kNumber, 1, 0);
    Bind<VertexBuffer_CapacityReported>("vertex_get_buffer_size", 1, 0);
    Bind<VertexBuffer_FromScriptBuffer, FromSource<kFromBuffer, 2>>(kFromBuffer, 2, 0);
    Bind<VertexBuffer_FromScriptBufferPart, FromSource<kFromBufferExt, 4>>(kFromBufferExt, 4, 0);
}
