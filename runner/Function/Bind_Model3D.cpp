// The d3d_model_* builtins (Graphics/Model3D, Graphics/Graphics3D_Script):
// recording commands into a model, drawing it, and its text form in files
// and buffers. A missing model does nothing, its other arguments unread.
#include <array>

#include "Debug/Console.h"
#include "Function/Bind.h"
#include "Graphics/Graphics3D_Script.h"
#include "Graphics/Model3D.h"

namespace {

using namespace binding;

// The guard reads only argument 0, the model index. It never writes the result, so a refused call
// leaves the result as it was.
struct OnModel {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Model3D_Exists(Arg_GetInt32(args, 0)); }
};

// Loading from a buffer tells the console first, whatever the model.
struct LoadingBuffer {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        Console_Debug()->Output("Calling d3d_model_load_buffer\n");
        // The index test stays in OnModel, so this entry refuses the same models as the other
        // guarded ones.
        return OnModel::Runs(result, argc, args);
    }
};

// A command's N values from the argument on: integers where the kind holds
// them, the closed flag as a bool, everything else as floats.
template <int32_t Kind, int N>
struct Values {
    static constexpr bool kTakesArgument = true;
    // The array has ten places and the loop has no bounds check, so N must not exceed 10. Places
    // from N on stay 0.0.
    static std::array<double, 10> Read(const RValue* args, int index, int32_t)
    {
        std::array<double, 10> values{};
        // Bit i of the mask stands for value i, counted from the first value after the model and
        // not from argument 0.
        const uint32_t integers = Model3D_IntegerValues(Kind);
        for (int i = 0; i < N; ++i) {
            // The flag is tested before the mask, so it wins for value 8 of a cylinder or cone,
            // which is script argument 9. An ellipsoid also has a value 8, but it is read as a
            // number.
            const bool closedFlag = (Kind == Model3D_Cylinder || Kind == Model3D_Cone) && i == 8;
            if (closedFlag)
                values[size_t(i)] = Arg_GetBool(args, index + i) ? 1.0 : 0.0;
            else if ((integers & (1u << i)) || Kind == Model3D_Begin)
                values[size_t(i)] = Arg_GetInt32(args, index + i);
            else
                values[size_t(i)] = Arg_GetFloat(args, index + i);
        }
        return values;
    }
};

// N counts only the values after the model index, so the builtin is registered with N + 1
// arguments.
template <int32_t Kind, int N>
void Record(const char* name)
{
    // Fixed supplies the kind from the template and uses up no script argument, so the values
    // start at argument 1. For d3d_model_vertex, N is 3: arguments 1 to 3 are read and the count
    // is 4.
    Bind<Model3D_Record, OnModel, Int, Fixed<Kind>, Values<Kind, N>>(name, N + 1, 0);
}

} // namespace

void Model3D_RegisterBuiltins()
{
    Bind<Model3D_Create>("d3d_model_create", 0, 0);
    // No OnModel is named here, so the index reaches Model3D_Destroy without the check made in
    // this file.
    Bind<Model3D_Destroy>("d3d_model_destroy", 1, 0);
    Bind<Model3D_ClearIndex, OnModel>("d3d_model_clear", 1, 0);
    Bind<Model3D_LoadIndex>("d3d_model_load", 2, 0);
    Bind<Model3D_LoadBufferIndex, LoadingBuffer>("d3d_model_load_buffer", 2, 0);
    Bind<Model3D_SaveIndex>("d3d_model_save", 2, 0);
    Bind<Model3D_SaveBufferIndex, OnModel>("d3d_model_save_buffer", 2, 0);
    Bind<Model3D_DrawIndex, OnModel, Int, Float, Float, Float, PointerOrInt>("d3d_model_draw", 5, 0);
    Record<Model3D_Begin, 1>("d3d_model_primitive_begin");
    // With N at 0 the loop in Values::Read does not run, and the model index is the only argument.
    Record<Model3D_End, 0>("d3d_model_primitive_end");
    Record<Model3D_Vertex, 3>("d3d_model_vertex");
    Record<Model3D_VertexColour, 5>("d3d_model_vertex_colour");
    Record<Model3D_VertexColour, 5>("d3d_model_vertex_color");
    Record<Model3D_VertexTexture, 5>("d3d_model_vertex_texture");
    Record<Model3D_VertexTextureColour, 7>("d3d_model_vertex_texture_colour");
    Record<Model3D_VertexTextureColour, 7>("d3d_model_vertex_texture_color");
    Record<Model3D_VertexNormal, 6>("d3d_model_vertex_normal");
    Record<Model3D_VertexNormalColour, 8>("d3d_model_vertex_normal_colour");
    Record<Model3D_VertexNormalColour, 8>("d3d_model_vertex_normal_color");
    Record<Model3D_VertexNormalTexture, 8>("d3d_model_vertex_normal_texture");
    // Ten values fill the array exactly; a kind with more would need a larger array in Values and
    // in Model3D_Record.
    Record<Model3D_VertexNormalTextureColour, 10>("d3d_model_vertex_normal_texture_colour");
    Record<Model3D_VertexNormalTextureColour, 10>("d3d_model_vertex_normal_texture_color");
    Record<Model3D_Block, 8>("d3d_model_block");
    Record<Model3D_Cylinder, 10>("d3d_model_cylinder");
    Record<Model3D_Cone, 10>("d3d_model_cone");
    Record<Model3D_Ellipsoid, 9>("d3d_model_ellipsoid");
    Record<Model3D_Wall, 8>("d3d_model_wall");
    Record<Model3D_Floor, 8>("d3d_model_floor");
}
