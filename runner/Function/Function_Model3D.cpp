// The d3d_model_* builtins: recording commands into a model, drawing it,
// and its text form in files and buffers. A bad model index does nothing.
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Graphics/Model3D.h"

namespace {

// Gives null for a bad index, so callers must test the result before using the model.
Model3D* ModelArg(RValue* args)
{
    return Model3D_Get(Arg_GetInt32(args, 0));
}

// Reads the command's values after the index: integers where the kind holds
// them, the closed flag as a bool, everything else as floats.
template <int32_t Kind, int N>
FUNCTION_BUILTIN(F_ModelRecord)
{
    // Argument 0 is the model index, so value i of the command comes from argument i + 1.
    Model3D* model = ModelArg(args);
    if (!model) return;
    // AddCommand is given the whole array whatever the kind, so slots from N on stay 0. N must not
    // exceed 10, the size of the array; the largest registered commands use it fully.
    double values[10] = {};
    // Bit i of this mask says that value i is an integer. Reading those as int32 keeps digits that
    // a float would lose, since a float is exact only up to 2^24.
    const uint32_t integers = Model3D_IntegerValues(Kind);
    for (int i = 0; i < N; ++i) {
        // Only cylinders and cones have the flag, at value 8, which is script argument 9. It is
        // stored as 1.0 or 0.0 because the values are all doubles.
        const bool closedFlag = (Kind == Model3D_Cylinder || Kind == Model3D_Cone) && i == 8;
        if (closedFlag)
            values[i] = Arg_GetBool(args, i + 1) ? 1.0 : 0.0;
        else if ((integers & (1u << i)) || Kind == Model3D_Begin)
            values[i] = Arg_GetInt32(args, i + 1);
        else
            values[i] = Arg_GetFloat(args, i + 1);
    }
    model->AddCommand(Kind, values);
}

} // namespace

// The returned index is what the other d3d_model builtins expect as their first argument.
FUNCTION_BUILTIN(F_ModelCreate)
{
    RValue_SetReal(result, Model3D_Create());
}

FUNCTION_BUILTIN(F_ModelDestroy)
{
    Model3D_Destroy(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_ModelClear)
{
    if (Model3D* model = ModelArg(args)) model->Clear();
}

// The && chain stops at the first failure, so Model3D_LoadFile never gets a null model or name.
// The script sees 0 for a bad index, a missing name and a failed load alike.
FUNCTION_BUILTIN(F_ModelLoad)
{
    Model3D* model = ModelArg(args);
    const char* name = Arg_GetString(args, 1);
    RValue_SetReal(result, model && name && Model3D_LoadFile(model, name) ? 1.0 : 0.0);
}

// The two missing cases differ: a bad model index does nothing, while a bad buffer index empties
// the model. Neither case, nor a successful load, writes a result.
FUNCTION_BUILTIN(F_ModelLoadBuffer)
{
    g_DebugConsole->Output("Calling d3d_model_load_buffer\n");
    Model3D* model = ModelArg(args);
    if (!model) return;
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 1));
    if (!buffer) {
        model->Clear();
        return;
    }
    // The length is passed along with the data, so the text need not end in a zero. A negative
    // size is raised to 0 first, because converting -1 to size_t would give an enormous length.
    model->LoadText(reinterpret_cast<const char*>(buffer->GetData()), size_t(std::max(buffer->Size(), 0)));
}

// Nothing is returned, so unlike d3d_model_load this gives the script no sign of whether the file
// was written.
FUNCTION_BUILTIN(F_ModelSave)
{
    const Model3D* model = ModelArg(args);
    const char* name = Arg_GetString(args, 1);
    if (model && name) Model3D_SaveFile(model, name);
}

FUNCTION_BUILTIN(F_ModelSaveBuffer)
{
    const Model3D* model = ModelArg(args);
    if (!model) return;
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 1));
    if (!buffer) return;
    // Each line is its own zero-terminated string.
    for (const std::string& line : model->TextLines(false)) {
        // The buffer takes its values as RValues, so each line is wrapped in a temporary one. It
        // is released in the same pass, after the write has used it, or the string would leak once
        // per line.
        RValue text;
        RValue_SetString(&text, line.c_str());
        buffer->Write(11, &text);
        RValue_Release(&text);
    }
    // Moves the buffer back to its start, so that reading can begin there without a seek by the
    // script.
    buffer->Seek(0, 0);
}

FUNCTION_BUILTIN(F_ModelDraw)
{
    Model3D* model = ModelArg(args);
    if (!model) return;
    // Argument 4 may arrive as a pointer or as a number, hence the separate reader; the three
    // before it are plain floats.
    model->Draw(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetPtrOrInt(args, 4));
}

void Model3D_RegisterBuiltins()
{
    Builtin_Register("d3d_model_create", &F_ModelCreate, 0, 0);
    Builtin_Register("d3d_model_destroy", &F_ModelDestroy, 1, 0);
    Builtin_Register("d3d_model_clear", &F_ModelClear, 1, 0);
    Builtin_Register("d3d_model_load", &F_ModelLoad, 2, 0);
    Builtin_Register("d3d_model_load_buffer", &F_ModelLoadBuffer, 2, 0);
    Builtin_Register("d3d_model_save", &F_ModelSave, 2, 0);
    Builtin_Register("d3d_model_save_buffer", &F_ModelSaveBuffer, 2, 0);
    Builtin_Register("d3d_model_draw", &F_ModelDraw, 5, 0);
    // In the recording rows the argument count is the template's N plus one for the model index: a
    // vertex has 3 values and 4 arguments. The colour and color spellings share one instantiation
    // and so record the same command.
    Builtin_Register("d3d_model_primitive_begin", &F_ModelRecord<Model3D_Begin, 1>, 2, 0);
    Builtin_Register("d3d_model_primitive_end", &F_ModelRecord<Model3D_End, 0>, 1, 0);
    Builtin_Register("d3d_model_vertex", &F_ModelRecord<Model3D_Vertex, 3>, 4, 0);
    Builtin_Register("d3d_model_vertex_colour", &F_ModelRecord<Model3D_VertexColour, 5>, 6, 0);
    Builtin_Register("d3d_model_vertex_color", &F_ModelRecord<Model3D_VertexColour, 5>, 6, 0);
    Builtin_Register("d3d_model_vertex_texture", &F_ModelRecord<Model3D_VertexTexture, 5>, 6, 0);
    Builtin_Register("d3d_model_vertex_texture_colour", &F_ModelRecord<Model3D_VertexTextureColour, 7>, 8, 0);
    Builtin_Register("d3d_model_vertex_texture_color", &F_ModelRecord<Model3D_VertexTextureColour, 7>, 8, 0);
    Builtin_Register("d3d_model_vertex_normal", &F_ModelRecord<Model3D_VertexNormal, 6>, 7, 0);
    Builtin_Register("d3d_model_vertex_normal_colour", &F_ModelRecord<Model3D_VertexNormalColour, 8>, 9, 0);
    Builtin_Register("d3d_model_vertex_normal_color", &F_ModelRecord<Model3D_VertexNormalColour, 8>, 9, 0);
    Builtin_Register("d3d_model_vertex_normal_texture", &F_ModelRecord<Model3D_VertexNormalTexture, 8>, 9, 0);
    Builtin_Register("d3d_model_vertex_normal_texture_colour", &F_ModelRecord<Model3D_VertexNormalTextureColour, 10>,
                     11, 0);
    Builtin_Register("d3d_model_vertex_normal_texture_color", &F_ModelRecord<Model3D_VertexNormalTextureColour, 10>,
                     11, 0);
    Builtin_Register("d3d_model_block", &F_ModelRecord<Model3D_Block, 8>, 9, 0);
    Builtin_Register("d3d_model_cylinder", &F_ModelRecord<Model3D_Cylinder, 10>, 11, 0);
    Builtin_Register("d3d_model_cone", &F_ModelRecord<Model3D_Cone, 10>, 11, 0);
    Builtin_Register("d3d_model_ellipsoid", &F_ModelRecord<Model3D_Ellipsoid, 9>, 10, 0);
    Builtin_Register("d3d_model_wall", &F_ModelRecord<Model3D_Wall, 8>, 9, 0);
    Builtin_Register("d3d_model_floor", &F_ModelRecord<Model3D_Floor, 8>, 9, 0);
}
