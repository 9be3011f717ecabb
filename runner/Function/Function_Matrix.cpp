// Matrix, frustum, matrix-stack, legacy projection and world-transform builtins.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_ScriptMatrix.h"
#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"

namespace {

// Reads argument i as a float. It does not see argc, so an optional argument must be checked
// against argc before it is read, as matrix_stack_push does.
float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

} // namespace

// Copies the chosen transform into a local array and returns its 16 values to the script. After an
// illegal type the function leaves without writing a result.
FUNCTION_BUILTIN(F_MatrixGet)
{
    // The cast to unsigned lets one comparison reject both ends: a type of -1 becomes 4294967295
    // and fails the same test as 3, leaving 0, 1 and 2.
    const uint32_t type = uint32_t(Arg_GetInt32(args, 0));
    if (type > 2) return Error_ReportRuntime("Illegal matrix type", true);
    float m[16];
    Transform_GetMatrix(int(type), m);
    ScriptMatrix_Return(result, m, 16);
}

// The type and the matrix are both checked before anything is stored, so a refused call leaves the
// current transform as it was.
FUNCTION_BUILTIN(F_MatrixSet)
{
    const uint32_t type = uint32_t(Arg_GetInt32(args, 0));
    if (type > 2) return Error_ReportRuntime("Illegal matrix type", true);
    float m[16];
    // More than 16 values: the first 16 are the matrix.
    if (ScriptMatrix_Read(&args[1], m, 16) < 16) return Error_ReportRuntime("Illegal matrix", true);
    Transform_SetMatrix(int(type), m);
    // The type doubles as the transform index. Only a change of the world matrix marks the
    // transforms dirty here; for the other two types Transform_SetMatrix is the whole of the work.
    if (type == Transform_World) Graphics_MarkTransformsDirty();
}

FUNCTION_BUILTIN(F_MatrixBuildIdentity)
{
    float m[16];
    Mat4_Identity(m);
    ScriptMatrix_Return(result, m, 16);
}

// The nine values go to Mat4_BuildTransform in script order. The count is tested first because
// args 0 to 8 are read without any further check.
FUNCTION_BUILTIN(F_MatrixBuild)
{
    if (argc != 9) return Error_ReportRuntime("Illegal argument count or type", true);
    float m[16];
    Mat4_BuildTransform(m, F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                        F(args, 7), F(args, 8));
    ScriptMatrix_Return(result, m, 16);
}

// The nine arguments are three points of three: eye from 0 to 2, target from 3 to 5 and up from 6
// to 8. Mat4_BuildLookAt takes them as arrays, so they are gathered here first.
FUNCTION_BUILTIN(F_MatrixBuildLookAt)
{
    const float eye[3] = {F(args, 0), F(args, 1), F(args, 2)};
    const float target[3] = {F(args, 3), F(args, 4), F(args, 5)};
    const float up[3] = {F(args, 6), F(args, 7), F(args, 8)};
    float m[16];
    Mat4_BuildLookAt(m, eye, target, up);
    ScriptMatrix_Return(result, m, 16);
}

// Only the four script values shape this matrix. It is returned to the script and does not become
// the current projection until the script passes it to matrix_set.
FUNCTION_BUILTIN(F_MatrixBuildProjectionOrtho)
{
    float m[16];
    Mat4_BuildOrtho(m, F(args, 0), F(args, 1), F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

FUNCTION_BUILTIN(F_MatrixBuildProjectionPerspective)
{
    // A perspective matrix divides by the width and height of the view, so zero is refused before
    // building. The comparison is exact: a negative or very small size still goes through.
    const float w = F(args, 0), h = F(args, 1);
    if (w == 0 || h == 0)
        return Error_ReportRuntime("matrix_build_projection_perspective() - can't have width or height of zero", true);
    float m[16];
    Mat4_BuildPerspective(m, w, h, F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

FUNCTION_BUILTIN(F_MatrixBuildProjectionPerspectiveFov)
{
    // Zero is refused for the same reason as in the width and height form: the matrix scales by
    // reciprocals of terms that vanish with the angle or the aspect. Negative values pass this
    // test.
    const float fov = F(args, 0), aspect = F(args, 1);
    if (fov == 0 || aspect == 0)
        return Error_ReportRuntime("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero",
                                   true);
    float m[16];
    // The script's angle is scaled in double and narrowed to float once, at the end; an argument
    // of 60 reaches the builder as about 1.0472. The aspect and the last two arguments are passed
    // unscaled.
    Mat4_BuildPerspectiveFov(m, float(double(fov) * 0.01745329238474369), aspect, F(args, 2), F(args, 3));
    ScriptMatrix_Return(result, m, 16);
}

// The operand count is tested before args[1] is touched. Errors go through Error_Runtime here
// because the first message needs a formatted number.
FUNCTION_BUILTIN(F_MatrixMultiply)
{
    if (argc != 2) return Error_Runtime("Illegal argument count expected 2 got %d", argc);
    float a[16], b[16];
    // A negative count means the argument was no array, otherwise it is the number of values
    // found. Unlike matrix_set, which takes the first 16 of a longer array, this builtin wants
    // exactly 16, so a 20-value array is refused.
    const int na = ScriptMatrix_Read(&args[0], a, 16), nb = ScriptMatrix_Read(&args[1], b, 16);
    if (na < 0 || nb < 0) return Error_Runtime("Illegal argument type expected array");
    if (na != 16 || nb != 16) return Error_Runtime("Illegal matrix expected array with 16 elements");
    float m[16];
    // Matrix products depend on order: the first script argument must stay the left operand.
    // frustum_build passes view and projection in the same positions.
    Mat4_Multiply(m, a, b);
    ScriptMatrix_Return(result, m, 16);
}

// Takes the matrix in argument 0 and a point in arguments 1 to 3, and returns a three-value array.
// An array longer than 16 is accepted and its first 16 values are used.
FUNCTION_BUILTIN(F_MatrixTransformVertex)
{
    float m[16];
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("Illegal argument type", true);
    // A short row is refused rather than read past its end.
    if (n < 16) return Error_ReportRuntime("Illegal matrix", true);
    const float x = F(args, 1), y = F(args, 2), z = F(args, 3);
    // The point is a row vector with an implied fourth component of 1, so elements 12 to 14 are
    // the translation. With an identity matrix whose m[12] is 10, the point (1, 2, 3) becomes (11,
    // 2, 3). The fourth output is not computed and nothing is divided by it, so a projection
    // matrix gives undivided coordinates.
    const float out[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                          x * m[2] + y * m[6] + z * m[10] + m[14]};
    ScriptMatrix_Return(result, out, 3);
}

// Takes the view and projection as they stand at the moment of the call. A later change to either
// does not reach the frustum until a script calls this again.
FUNCTION_BUILTIN(F_FrustumBuild)
{
    float view[16], projection[16], m[16];
    Transform_GetMatrix(Transform_View, view);
    Transform_GetMatrix(Transform_Projection, projection);
    Mat4_Multiply(m, view, projection);
    Frustum_FromMatrix(m);
    RValue_SetReal(result, 0);
}

// No matrix is passed, so the test uses the frustum kept on the graphics side. A script should
// call frustum_build after setting its camera and before relying on this answer, which is 1 or 0.
FUNCTION_BUILTIN(F_FrustumTestSphere)
{
    RValue_SetReal(result, Frustum_TestSphere(F(args, 0), F(args, 1), F(args, 2), F(args, 3)) ? 1 : 0);
}

// Pushes the given matrix, or passes null to MatrixStack_Push when the script gives no argument.
// The room check comes before the argument checks, so a full stack is reported even if the matrix
// is bad too.
FUNCTION_BUILTIN(F_MatrixStackPush)
{
    // MatrixStack_Top is an index, so its highest value is kMatrixStackSize - 1. Pushing from
    // there would go past the last slot.
    if (MatrixStack_Top() >= kMatrixStackSize - 1) return Error_ReportRuntime("matrix_stack_push() - stack is full", true);
    if (argc < 1) {
        MatrixStack_Push(nullptr);
        return;
    }
    float m[16];
    // Two failures are told apart: a negative count is an argument that is no array, and another
    // count than 16 is an array of the wrong length. Neither changes the stack.
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("matrix_stack_push() - argument must be matrix", false);
    if (n != 16) return Error_ReportRuntime("matrix_stack_multiply() - matrix not valid", true);
    MatrixStack_Push(m);
}

FUNCTION_BUILTIN(F_MatrixStackPop)
{
    MatrixStack_Pop();
}

// Needs exactly 16 values, like the push with an argument. MatrixStack_Set is reached only after
// both checks, so a bad matrix leaves the stack alone.
FUNCTION_BUILTIN(F_MatrixStackSet)
{
    float m[16];
    const int n = ScriptMatrix_Read(&args[0], m, 16);
    if (n < 0) return Error_ReportRuntime("matrix_stack_set() - expects matrix", false);
    if (n != 16) return Error_ReportRuntime("matrix_stack_set() - Illegal matrix", true);
    MatrixStack_Set(m);
}

FUNCTION_BUILTIN(F_MatrixStackClear)
{
    MatrixStack_Clear();
}

FUNCTION_BUILTIN(F_MatrixStackTop)
{
    float m[16];
    MatrixStack_Get(m);
    ScriptMatrix_Return(result, m, 16);
}

// A top index of 0 counts as empty, so whatever slot 0 holds is not seen as a pushed matrix.
FUNCTION_BUILTIN(F_MatrixStackIsEmpty)
{
    RValue_SetReal(result, MatrixStack_Top() == 0 ? 1 : 0);
}

// The legacy projection builtins pass their floats on in script order and do not test argc. The
// count in the registration row therefore has to match the highest index read here plus one.
FUNCTION_BUILTIN(F_D3DSetProjection)
{
    Projection_SetView(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                       F(args, 7), F(args, 8));
}

// Reads args 0 to 12, four more than d3d_set_projection, which is why its row in the table says
// 13.
FUNCTION_BUILTIN(F_D3DSetProjectionExt)
{
    Projection_SetExt(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                      F(args, 7), F(args, 8), F(args, 9), F(args, 10), F(args, 11), F(args, 12));
}

FUNCTION_BUILTIN(F_D3DSetProjectionOrtho)
{
    Projection_SetOrtho(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}

FUNCTION_BUILTIN(F_D3DSetProjectionPerspective)
{
    Projection_SetPerspective(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}

// The d3d_transform builtins work on one world transform kept behind the WorldTransform calls. No
// matrix passes through the script, so the result depends on the order in which the script makes
// its calls.
FUNCTION_BUILTIN(F_D3DTransformSetIdentity)
{
    WorldTransform_SetIdentity();
}

FUNCTION_BUILTIN(F_D3DTransformSetTranslation)
{
    WorldTransform_SetTranslation(F(args, 0), F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_D3DTransformSetScaling)
{
    WorldTransform_SetScaling(F(args, 0), F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_D3DTransformSetRotationX)
{
    WorldTransform_SetRotationX(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformSetRotationY)
{
    WorldTransform_SetRotationY(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformSetRotationZ)
{
    WorldTransform_SetRotationZ(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformSetRotationAxis)
{
    WorldTransform_SetRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3));
}

FUNCTION_BUILTIN(F_D3DTransformAddTranslation)
{
    WorldTransform_AddTranslation(F(args, 0), F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_D3DTransformAddScaling)
{
    WorldTransform_AddScaling(F(args, 0), F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_D3DTransformAddRotationX)
{
    WorldTransform_AddRotationX(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformAddRotationY)
{
    WorldTransform_AddRotationY(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformAddRotationZ)
{
    WorldTransform_AddRotationZ(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DTransformAddRotationAxis)
{
    WorldTransform_AddRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3));
}

FUNCTION_BUILTIN(F_D3DTransformStackClear)
{
    TransformStack_Clear();
}

FUNCTION_BUILTIN(F_D3DTransformStackEmpty)
{
    RValue_SetReal(result, TransformStack_IsEmpty() ? 1 : 0);
}

// The transform stack reports failure through its result, 1 for success and 0 for failure, where
// matrix_stack_push raises an error. A script has to look at the value to notice a failed push;
// pop, top and discard answer the same way.
FUNCTION_BUILTIN(F_D3DTransformStackPush)
{
    RValue_SetReal(result, TransformStack_Push() ? 1 : 0);
}

FUNCTION_BUILTIN(F_D3DTransformStackPop)
{
    RValue_SetReal(result, TransformStack_Pop() ? 1 : 0);
}

// Returns only a success flag. This differs from matrix_stack_top, which returns the matrix
// itself.
FUNCTION_BUILTIN(F_D3DTransformStackTop)
{
    RValue_SetReal(result, TransformStack_Top() ? 1 : 0);
}

FUNCTION_BUILTIN(F_D3DTransformStackDiscard)
{
    RValue_SetReal(result, TransformStack_Discard() ? 1 : 0);
}

FUNCTION_BUILTIN(F_D3DTransformVertex)
{
    float x = F(args, 0), y = F(args, 1), z = F(args, 2);
    // The three locals are changed in place, so they must be copied into the output array after
    // this call and not before.
    WorldTransform_Vertex(x, y, z);
    const float out[3] = {x, y, z};
    ScriptMatrix_Return(result, out, 3);
}

// Each row ties a script name to its function and gives its argument count. When a function starts
// to read another argument, its count here must change with it.
void Matrix_RegisterLegacyTransforms()
{
    Builtin_Register("d3d_set_projection", &F_D3DSetProjection, 9, 0);
    Builtin_Register("d3d_set_projection_ext", &F_D3DSetProjectionExt, 13, 0);
    Builtin_Register("d3d_set_projection_ortho", &F_D3DSetProjectionOrtho, 5, 0);
    Builtin_Register("d3d_set_projection_perspective", &F_D3DSetProjectionPerspective, 5, 0);
    Builtin_Register("d3d_transform_set_identity", &F_D3DTransformSetIdentity, 0, 0);
    Builtin_Register("d3d_transform_set_translation", &F_D3DTransformSetTranslation, 3, 0);
    Builtin_Register("d3d_transform_set_scaling", &F_D3DTransformSetScaling, 3, 0);
    Builtin_Register("d3d_transform_set_rotation_x", &F_D3DTransformSetRotationX, 1, 0);
    Builtin_Register("d3d_transform_set_rotation_y", &F_D3DTransformSetRotationY, 1, 0);
    Builtin_Register("d3d_transform_set_rotation_z", &F_D3DTransformSetRotationZ, 1, 0);
    Builtin_Register("d3d_transform_set_rotation_axis", &F_D3DTransformSetRotationAxis, 4, 0);
    Builtin_Register("d3d_transform_add_translation", &F_D3DTransformAddTranslation, 3, 0);
    Builtin_Register("d3d_transform_add_scaling", &F_D3DTransformAddScaling, 3, 0);
    Builtin_Register("d3d_transform_add_rotation_x", &F_D3DTransformAddRotationX, 1, 0);
    Builtin_Register("d3d_transform_add_rotation_y", &F_D3DTransformAddRotationY, 1, 0);
    Builtin_Register("d3d_transform_add_rotation_z", &F_D3DTransformAddRotationZ, 1, 0);
    Builtin_Register("d3d_transform_add_rotation_axis", &F_D3DTransformAddRotationAxis, 4, 0);
    Builtin_Register("d3d_transform_stack_clear", &F_D3DTransformStackClear, 0, 0);
    Builtin_Register("d3d_transform_stack_empty", &F_D3DTransformStackEmpty, 0, 0);
    Builtin_Register("d3d_transform_stack_push", &F_D3DTransformStackPush, 0, 0);
    Builtin_Register("d3d_transform_stack_pop", &F_D3DTransformStackPop, 0, 0);
    Builtin_Register("d3d_transform_stack_top", &F_D3DTransformStackTop, 0, 0);
    Builtin_Register("d3d_transform_stack_discard", &F_D3DTransformStackDiscard, 0, 0);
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
    Builtin_Register("frustum_build", &F_FrustumBuild, 0, 0);
    Builtin_Register("frustum_test_sphere", &F_FrustumTestSphere, 4, 0);
}

void Matrix_RegisterStackBuiltins()
{
    // The count is 0 because the matrix is optional; F_MatrixStackPush looks at argc to see
    // whether one was given.
    Builtin_Register("matrix_stack_push", &F_MatrixStackPush, 0, 0);
    Builtin_Register("matrix_stack_pop", &F_MatrixStackPop, 0, 0);
    Builtin_Register("matrix_stack_set", &F_MatrixStackSet, 1, 0);
    Builtin_Register("matrix_stack_clear", &F_MatrixStackClear, 0, 0);
    Builtin_Register("matrix_stack_top", &F_MatrixStackTop, 0, 0);
    Builtin_Register("matrix_stack_is_empty", &F_MatrixStackIsEmpty, 0, 0);
}
