// The maths builtins, one declaration each, in the order of their ids, among
// the type, array, string (Bind_String.cpp) and geometry (Bind_Geometry.cpp)
// builtins registered with them: random numbers, rounding and powers, angles, the variadic ones
// (hand-written in Function_Math.cpp) and the comparison tolerance.
#include "Code/MathEpsilon.h"
#include "Code/ValueArray_Script.h"
#include "Code/Value_TypeTests.h"
#include "Function/Bind.h"
#include "Function/Function_Array.h"
#include "Function/Function_Geometry.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Math.h"
#include "Function/Function_String.h"
#include "Support/Geometry_Measure.h"
#include "Support/Math.h"
#include "Support/Random.h"
#include "Support/Random_Draw.h"

using namespace binding;

// Registers in id order, so the calls to other groups in the middle are part of that order and a
// new row can't simply go where it reads best. A count of -1 marks a builtin that takes a varying
// number of arguments; its function has to go by argc.
void Function_Math_Register()
{
    // The Value reader hands over the script value itself. These tests look at its kind, which
    // would be lost if the argument were first read as a number.
    Bind<Value_IsKind<VALUE_BOOL>, Always, Value>("is_bool", 1, 0);
    Bind<Value_IsKind<VALUE_REAL>, Always, Value>("is_real", 1, 0);
    Bind<Value_IsKind<VALUE_STRING>, Always, Value>("is_string", 1, 0);
    Bind<Value_IsKind<VALUE_ARRAY>, Always, Value>("is_array", 1, 0);
    Bind<Value_IsKind<VALUE_UNDEFINED>, Always, Value>("is_undefined", 1, 0);
    Bind<Value_IsKind<VALUE_INT32>, Always, Value>("is_int32", 1, 0);
    Bind<Value_IsKind<VALUE_INT64>, Always, Value>("is_int64", 1, 0);
    Bind<Value_IsKind<VALUE_PTR>, Always, Value>("is_ptr", 1, 0);
    Bind<Value_IsKind<VALUE_VEC3>, Always, Value>("is_vec3", 1, 0);
    Bind<Value_IsKind<VALUE_VEC4>, Always, Value>("is_vec4", 1, 0);
    Bind<Value_IsKind<VALUE_VEC44>, Always, Value>("is_matrix", 1, 0);
    Bind<RValue_KindName, Always, Value>("typeof", 1, 0);
    Bind<ArrayScript_Length1D, Always, Value>("array_length_1d", 1, 0);
    Bind<ArrayScript_Length2D, Always, Value, Int>("array_length_2d", 2, 0);
    Builtin_Register("array_height_2d", &F_ArrayHeight2D, 1, 0);
    Builtin_Register("array_get", &F_ArrayGet, 2, 0);
    Builtin_Register("array_set", &F_ArraySet, 3, 0);
    Builtin_Register("array_set_pre", &F_ArraySetPre, 3, 0);
    Builtin_Register("array_set_post", &F_ArraySetPost, 3, 0);
    Builtin_Register("array_get_2D", &F_ArrayGet2D, 3, 0);
    Builtin_Register("array_set_2D", &F_ArraySet2D, 4, 0);
    Builtin_Register("array_set_2D_pre", &F_ArraySet2DPre, 4, 0);
    Builtin_Register("array_set_2D_post", &F_ArraySet2DPost, 4, 0);
    Builtin_Register("array_equals", &F_ArrayEquals, 2, 0);
    // The only array builtin here with a varying count; the others state a fixed one.
    Builtin_Register("array_create", &F_ArrayCreate, -1, 0);
    Builtin_Register("array_copy", &F_ArrayCopy, 5, 0);

    // Rows that name just a function leave the guard and the argument readers to Bind's defaults.
    Bind<Random_Draw>("random", 1, 0);
    Bind<Random_DrawRange>("random_range", 2, 0);
    Bind<Random_DrawInt>("irandom", 1, 0);
    Bind<Random_DrawIntRange>("irandom_range", 2, 0);
    // AnswersZero makes the script receive 0 from this call and from random_set_seed below.
    Bind<Random_UseOldVersion, AnswersZero>("random_use_old_version", 1, 0);
    Bind<Random_Reseed, AnswersZero>("random_set_seed", 1, 0);
    Bind<Random_GetSeed>("random_get_seed", 0, 0);
    // Both spellings bind the same function, so a change to one has to be made to the other.
    Bind<Random_SeedFromClock>("randomize", 0, 0);
    Bind<Random_SeedFromClock>("randomise", 0, 0);
    Bind<Math_Abs>("abs", 1, 0);
    Bind<Math_Round>("round", 1, 0);
    Bind<Math_Floor>("floor", 1, 0);
    Bind<Math_Ceil>("ceil", 1, 0);
    Bind<Math_Sign>("sign", 1, 0);
    Bind<Math_Frac>("frac", 1, 0);
    Bind<Math_Sqrt>("sqrt", 1, 0);
    Bind<Math_Sqr>("sqr", 1, 0);
    Bind<Math_Exp>("exp", 1, 0);
    Bind<Math_Ln>("ln", 1, 0);
    Bind<Math_Log2>("log2", 1, 0);
    Bind<Math_Log10>("log10", 1, 0);
    Bind<Math_Sin>("sin", 1, 0);
    Bind<Math_Cos>("cos", 1, 0);
    Bind<Math_Tan>("tan", 1, 0);
    Bind<Math_ArcSin>("arcsin", 1, 0);
    Bind<Math_ArcCos>("arccos", 1, 0);
    Bind<Math_ArcTan>("arctan", 1, 0);
    Bind<Math_ArcTan2>("arctan2", 2, 0);
    Bind<Math_DSin>("dsin", 1, 0);
    Bind<Math_DCos>("dcos", 1, 0);
    Bind<Math_DTan>("dtan", 1, 0);
    Bind<Math_DArcSin>("darcsin", 1, 0);
    Bind<Math_DArcCos>("darccos", 1, 0);
    Bind<Math_DArcTan>("darctan", 1, 0);
    Bind<Math_DArcTan2>("darctan2", 2, 0);
    Bind<DegToRad>("degtorad", 1, 0);
    Bind<Math_RadToDeg>("radtodeg", 1, 0);
    Bind<Math_Power>("power", 2, 0);
    Bind<Math_LogN>("logn", 2, 0);
    // min and min3 share F_Min, as max and max3 share F_Max; only the registered count differs, so
    // the shared functions must handle three arguments like any other number.
    Builtin_Register("min", &F_Min, -1, 0);
    Builtin_Register("max", &F_Max, -1, 0);
    Builtin_Register("min3", &F_Min, 3, 0);
    Builtin_Register("max3", &F_Max, 3, 0);
    Builtin_Register("mean", &F_Mean, -1, 0);
    Builtin_Register("median", &F_Median, -1, 0);
    Builtin_Register("choose", &F_Choose, -1, 0);
    Bind<Math_Clamp>("clamp", 3, 1);
    Bind<Math_Lerp>("lerp", 3, 1);

    // Takes the value unread, so the conversion, including what happens to a value that is not a
    // number, belongs to Value_AsReal and not to an argument reader.
    Bind<Value_AsReal, Always, Value>("real", 1, 0);
    // The As wrapper sets the kind of the answer: with Truth the script sees true or false rather
    // than 1 or 0.
    Bind<As<Truth, Value_AsBool>::Call, Always, Value>("bool", 1, 0);
    // The direct form below attaches to the builtin registered last, so no registration may come
    // between these two statements.
    Builtin_Register("string", &F_String, 1, 0);
    // Reads its argument as it lies; a number's text is answered by the direct form.
    Builtin_SetLastDirect(&StringDirect_String);
    // Whole64 keeps the answer a 64-bit integer. As a double, whole numbers above 2^53 lose
    // exactness: 9007199254740993 would become 9007199254740992.
    Bind<As<Whole64, Value_AsInt64>::Call, Always, Value>("int64", 1, 0);
    Bind<As<Pointer, Value_AsPointer>::Call, Always, Value>("ptr", 1, 0);

    StringBuiltins_Bind();

    GeometryMeasures_Bind();

    Bind<Math_SetEpsilonChecked, AnswersUndefined>("math_set_epsilon", 1, 0);
    Bind<Math_GetEpsilon>("math_get_epsilon", 0, 0);
    // Registered here, apart from the other geometry measures, to keep its place in the id order.
    Bind<Geometry_AngleDifference>("angle_difference", 2, 0);
}
