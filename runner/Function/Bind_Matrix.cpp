// The matrix builtins, one declaration each, in the order of their ids: the
// legacy projection and world-transform builtins of older games, the matrix
// and frustum builtins, and the matrix stack of newer games. A builtin that
// reads or answers a matrix as an array stays hand-written.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Debug/Error_Runtime.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_ScriptMatrix.h"
#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"

using namespace binding;

namespace
{

float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

// Stays hand-written: it checks the matrix type and answers the matrix as an array.
FUNCTION_BUILTIN(F_MatrixGet)
{
    const uint32_t type = uint32_t(Arg_GetInt32(args, 0));
    if (type > 2) return Error_ReportRuntime("Illegal matrix type", true);
    float m[16];
    Transform_GetMatrix(int(type), m);
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it checks the matrix type and reads the matrix from an array.
FUNCTION_BUILTIN(F_MatrixSet)
{
    const uint32_t type = uint32_t(Arg_GetInt32(args, 0));
    if (type > 2) return Error_ReportRuntime("Illegal matrix type", true);
    float m[16];
    // More than 16 values: the first 16 are the matrix.
    if (ScriptMatrix_Read(&args[1], m, 16) < 16) return Error_ReportRuntime("Illegal matrix", true);
    Transform_SetMatrix(int(type), m);
    if (type == Transform_World) Graphics_MarkTransformsDirty();
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_MatrixBuildIdentity)
{
    float m[16];
    Mat4_Identity(m);
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it checks its argument count and answers an array.
FUNCTION_BUILTIN(F_MatrixBuild)
{
    if (argc != 9) return Error_ReportRuntime("Illegal argument count or type", true);
    float m[16];
    Mat4_BuildTransform(m, F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                        F(args, 7), F(args, 8));
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_MatrixBuildLookAt)
{
    const float eye[3] = {F(args, 0), F(args, 1), F(args, 2)};
    const float target[3] = {F(args, 3), F(args, 4), F(args, 5)};
    const float up[3] = {F(args, 6), F(args, 7), F(args, 8)};
    float m[16];
    Mat4_BuildLookAt(m, eye, target, up);
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_MatrixBuildProjectionOrtho)
{
    float m[16];
    Mat4_BuildOrtho(m, F(args, 0), F(args, 1), F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it refuses a zero size and answers an array.
FUNCTION_BUILTIN(F_MatrixBuildProjectionPerspective)
{
    const float w = F(args, 0), h = F(args, 1);
    if (w == 0 || h == 0)
        return Error_ReportRuntime("matrix_build_projection_perspective() - can't have width or height of zero", true);
    float m[16];
    Mat4_BuildPerspective(m, w, h, F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it refuses a zero angle or aspect and answers an array.
FUNCTION_BUILTIN(F_MatrixBuildProjectionPerspectiveFov)
{
    const float fov = F(args, 0), aspect = F(args, 1);
    if (fov == 0 || aspect == 0)
        return Error_ReportRuntime("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero",
                                   true);
    float m[16];
    Mat4_BuildPerspectiveFov(m, float(double(fov) * 0.01745329238474369), aspect, F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it checks its argument count, reads two arrays and answers an array.
FUNCTION_BUILTIN(F_MatrixMultiply)
{
    if (argc != 2) return Error_Runtime("Illegal argument count expected 2 got %d", argc);
    float a[16], b[16];
    const int na = ScriptMatrix_Read(&args[0], a, 16), nb = ScriptMatrix_Read(&args[1], b, 16);
    if (na < 0 || nb < 0) return Error_Runtime("Illegal argument type expected array");
    if (na != 16 || nb != 16) return Error_Runtime("Illegal matrix expected array with 16 elements");
    float m[16];
    Mat4_Multiply(m, a, b);
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it reads a matrix from an array and answers an array.
FUNCTION_BUILTIN(F_MatrixTransformVertex)
{
    float m[16];
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("Illegal argument type", true);
    // A short row is refused rather than read past its end.
    if (n < 16) return Error_ReportRuntime("Illegal matrix", true);
    const float x = F(args, 1), y = F(args, 2), z = F(args, 3);
    const float out[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                          x * m[2] + y * m[6] + z * m[10] + m[14]};
    ScriptMatrix_Return(result, out, 3);
}

// Stays hand-written: it reads an optional matrix from an array, depending on the argument count.
FUNCTION_BUILTIN(F_MatrixStackPush)
{
    if (MatrixStack_Top() >= kMatrixStackSize - 1)
        return Error_ReportRuntime("matrix_stack_push() - stack is full", true);
    if (argc < 1) {
        MatrixStack_Push(nullptr);
        return;
    }
    float m[16];
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("matrix_stack_push() - argument must be matrix", false);
    if (n != 16) return Error_ReportRuntime("matrix_stack_multiply() - matrix not valid", true);
    MatrixStack_Push(m);
}

// Stays hand-written: it reads a matrix from an array.
FUNCTION_BUILTIN(F_MatrixStackSet)
{
    float m[16];
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("matrix_stack_set() - expects matrix", false);
    if (n != 16) return Error_ReportRuntime("matrix_stack_set() - Illegal matrix", true);
    MatrixStack_Set(m);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_MatrixStackTop)
{
    float m[16];
    MatrixStack_Get(m);
    ScriptMatrix_Return(result, m, 16);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_D3DTransformVertex)
{
    float x = F(args, 0), y = F(args, 1), z = F(args, 2);
    WorldTransform_Vertex(x, y, z);
    const float out[3] = {x, y, z};
    ScriptMatrix_Return(result, out, 3);
}

} // namespace

void Matrix_RegisterLegacyTransforms()
{
    Bind<Projection_SetView>("d3d_set_projection", 9, 0);
    Bind<Projection_SetExt>("d3d_set_projection_ext", 13, 0);
    Bind<Projection_SetOrtho>("d3d_set_projection_ortho", 5, 0);
    Bind<Projection_SetPerspective>("d3d_set_projection_perspective", 5, 0);
    Bind<WorldTransform_SetIdentity>("d3d_transform_set_identity", 0, 0);
    Bind<WorldTransform_SetTranslation>("d3d_transform_set_translation", 3, 0);
    Bind<WorldTransform_SetScaling>("d3d_transform_set_scaling", 3, 0);
    Bind<WorldTransform_SetRotationX>("d3d_transform_set_rotation_x", 1, 0);
    Bind<WorldTransform_SetRotationY>("d3d_transform_set_rotation_y", 1, 0);
    Bind<WorldTransform_SetRotationZ>("d3d_transform_set_rotation_z", 1, 0);
    Bind<WorldTransform_SetRotationAxis>("d3d_transform_set_rotation_axis", 4, 0);
    Bind<WorldTransform_AddTranslation>("d3d_transform_add_translation", 3, 0);
    Bind<WorldTransform_AddScaling>("d3d_transform_add_scaling", 3, 0);
    Bind<WorldTransform_AddRotationX>("d3d_transform_add_rotation_x", 1, 0);
    Bind<WorldTransform_AddRotationY>("d3d_transform_add_rotation_y", 1, 0);
    Bind<WorldTransform_AddRotationZ>("d3d_transform_add_rotation_z", 1, 0);
    Bind<WorldTransform_AddRotationAxis>("d3d_transform_add_rotation_axis", 4, 0);
    Bind<TransformStack_Clear>("d3d_transform_stack_clear", 0, 0);
    Bind<TransformStack_IsEmpty>("d3d_transform_stack_empty", 0, 0);
    Bind<TransformStack_Push>("d3d_transform_stack_push", 0, 0);
    Bind<TransformStack_Pop>("d3d_transform_stack_pop", 0, 0);
    Bind<TransformStack_Top>("d3d_transform_stack_top", 0, 0);
    Bind<TransformStack_Discard>("d3d_transform_stack_discard", 0, 0);
    Builtin_Register("d3d_transform_vertex", &F_D3DTransformVertex, 3, 0);
}

void Matrix_RegisterBuiltins()
{
    Builtin_Register("matrix_get", &F_MatrixGet, 1, 0);
    Builtin_Register("matrix_set", &F_MatrixSet, 2, 0);
    Builtin_Register("matrix_build_identity", &F_MatrixBuildIdentity, 0, 0);
    Builtin_Register("matrix_build", &F_MatrixBuild, 9, 0);
    Builtin_Register("matrix_build_lookat", &F_MatrixBuildLookAt, 9, 0);
    Builtin_Register("matrix_build_projection_ortho", &F_MatrixBuildProjectionOrtho, 4, 0);
    Builtin_Register("matrix_build_projection_perspective", &F_MatrixBuildProjectionPerspective, 4, 0);
    Builtin_Register("matrix_build_projection_perspective_fov", &F_MatrixBuildProjectionPerspectiveFov, 4, 0);
    Builtin_Register("matrix_multiply", &F_MatrixMultiply, 2, 0);
    Builtin_Register("matrix_transform_vertex", &F_MatrixTransformVertex, 4, 0);
    Bind<Frustum_FromView, AnswersZero>("frustum_build", 0, 0);
    Bind<Frustum_TestSphere>("frustum_test_sphere", 4, 0);
}

void Matrix_RegisterStackBuiltins()
{
    Builtin_Register("matrix_stack_push", &F_MatrixStackPush, 0, 0);
    Bind<MatrixStack_Pop>("matrix_stack_pop", 0, 0);
    Builtin_Register("matrix_stack_set", &F_MatrixStackSet, 1, 0);
    Bind<MatrixStack_Clear>("matrix_stack_clear", 0, 0);
    Builtin_Register("matrix_stack_top", &F_MatrixStackTop, 0, 0);
    Bind<MatrixStack_IsEmpty>("matrix_stack_is_empty", 0, 0);
}
