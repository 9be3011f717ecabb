// The matrix, matrix-stack, frustum and gpu_* builtins as scripts call them,
// on the recording device, in a newer-format game.
#include <cmath>

#include "Archive/GameHeader.h"
#include "BuiltinFixture.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace Function_GpuMatrix_test {

namespace {

// Puts the game in the newer format, registers the 3D builtins and routes device and debug console
// output to recorders held as members. The format and the console that were there before are saved
// and put back.
class GpuMatrixBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        m_newer = Archive_NewerFormat();
        // Set before registering, because the format decides which names are registered.
        Archive_SetNewerFormat(true);
        Builtins_RegisterGraphics3D();
        GpuDevice_Set(&m_device);
        m_savedConsole = Console_Debug();
        Console_SetDebug(&m_console);
    }
    void TearDown() override
    {
        Console_SetDebug(m_savedConsole);
        // The device is a member, so the global pointer must be gone before the fixture is
        // destroyed.
        GpuDevice_Set(nullptr);
        Archive_SetNewerFormat(m_newer);
        CBuiltinTest::TearDown();
    }

    // The first n reals of an array result.
    std::vector<double> Reals(const RValue& v, int n)
    {
        std::vector<double> out;
        // An ASSERT here would not compile, as it returns without a value from a function that has
        // to return one. A wrong kind is therefore only recorded.
        EXPECT_EQ(RValue_Kind(&v), uint32_t(VALUE_ARRAY));
        for (int i = 0; i < n; ++i) {
            RValue* item = RValue_ArrayElementPtr(&v, i);
            // A missing element becomes NaN, which equals nothing, so the caller's comparison
            // fails instead of a null pointer being read.
            out.push_back(item ? item->val : NAN);
        }
        return out;
    }
    std::vector<double> Matrix(const char* name, std::vector<RValue> args) { return Reals(Call(name, args), 16); }
    RValue Array(const std::vector<double>& values)
    {
        RValue a = vt::Make(VALUE_ARRAY);
        a.pArr = ValueArray_Create(nullptr);
        for (size_t i = 0; i < values.size(); ++i) {
            RValue n = vt::Real(values[i]);
            ValueArray_SetElement(&a, &n, int32_t(i));
        }
        // Recorded in m_owned as well, so tests can build arrays inside a call without keeping
        // track of them.
        m_owned.push_back(a);
        return a;
    }
    RValue ArrayOf(const std::vector<double>& values) { return Array(values); }
    // A matrix as a script array, from the values of an earlier result.
    RValue Keep(const std::vector<double>& values) { return Array(values); }

    CRecordingGpuDevice m_device;
    TErrStreamConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    bool m_newer = false;
};

// Matrices are flat rows of four; the translation sits at elements 12 to 14.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(GpuMatrixBuiltins, BuiltMatricesTransformPoints)
{
    struct Case {
        std::vector<double> build;  // the nine arguments of matrix_build
        double x, y, z;             // the point (x, y, z) maps to
    };
    // The nine numbers are translation, rotation in degrees and scale, three of each. They are
    // applied to the point (1, 0, 0): a quarter turn about z takes it to (0, -1, 0), a shift by
    // (5, 6, 7) to (6, 6, 7), and a turn about x leaves it where it is.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 90, 1, 1, 1}, 0, -1, 0},
        {{0, 0, 0, 0, 0, 90, 2, 1, 1}, 0, -1, 0},  // scaled along x after turning: y keeps 1
        {{0, 0, 0, 0, 0, 0, 2, 1, 1}, 2, 0, 0},
        {{5, 6, 7, 0, 0, 0, 1, 1, 1}, 6, 6, 7},
        {{0, 0, 0, 90, 0, 0, 1, 1, 1}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double d : c.build) args.push_back(R(d));
        const RValue m = Keep(Matrix("matrix_build", args));
        const std::vector<double> p = Reals(Call("matrix_transform_vertex", {m, R(1), R(0), R(0)}), 3);
        // Sines and cosines in single precision do not come out as exact zeros, hence the
        // tolerance.
        EXPECT_NEAR(p[0], c.x, 1e-5);
        EXPECT_NEAR(p[1], c.y, 1e-5);
        EXPECT_NEAR(p[2], c.z, 1e-5);
    }
    // The scale applies to the turned x: (0, 1, 0) goes to (2, 0, 0).
    const RValue scaled = Keep(Matrix("matrix_build", {R(0), R(0), R(0), R(0), R(0), R(90), R(2), R(1), R(1)}));
    const std::vector<double> p = Reals(Call("matrix_transform_vertex", {scaled, R(0), R(1), R(0)}), 3);
    EXPECT_NEAR(p[0], 2, 1e-5);
    EXPECT_NEAR(p[1], 0, 1e-5);

    // A row shorter than 16 is refused, never read past.
    Call("matrix_transform_vertex", {ArrayOf({1, 2, 3}), R(1), R(0), R(0)});
    EXPECT_TRUE(LastReportHas("Illegal matrix"));
    // Clears the error raised by the refused call so that it does not carry over into what
    // follows.
    Error_ResetState();
}

TEST_F(GpuMatrixBuiltins, DeviceMatricesAndTheirErrors)
{
    // The viewport size fixes the half-pixel shift expected below. Clip space is 2 units wide, so
    // half of one pixel in 640 is 1 / 640; y has the opposite sign because it points up there.
    Screen_SetViewport(0, 0, 640, 480);
    Call("matrix_set", {R(1), ArrayOf(kIdentity)});
    std::vector<double> m = Matrix("matrix_get", {R(1)});
    EXPECT_FLOAT_EQ(float(m[12]), -1.0f / 640);
    EXPECT_FLOAT_EQ(float(m[13]), 1.0f / 480);

    // Fifteen values, one too few.
    Call("matrix_set", {R(2), ArrayOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0})});
    EXPECT_TRUE(LastReportHas("Illegal matrix"));
    Error_ResetState();
    // One value too many is accepted: the first 16 are used and the 99 is ignored. Element 12
    // comes back as exactly 3, so this matrix gets no half-pixel shift.
    std::vector<double> seventeen = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 3, 0, 0, 1, 99};
    Call("matrix_set", {R(2), ArrayOf(seventeen)});
    m = Matrix("matrix_get", {R(2)});
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[12], 3);
    Call("matrix_get", {R(-1)});
    EXPECT_TRUE(LastReportHas("Illegal matrix type"));
    Error_ResetState();

    const RValue a = Keep(Matrix("matrix_build", {R(1), R(2), R(3), R(10), R(20), R(30), R(1), R(2), R(3)}));
    // Multiplying by the identity must return the very same values, as the vectors are compared
    // without tolerance.
    EXPECT_EQ(Matrix("matrix_multiply", {a, ArrayOf(kIdentity)}), Reals(a, 16));
    // The messages below are compared whole. Each refused call replaces the last message, so one
    // clearing at the start is enough. The three calls are wrong in argument count, argument type
    // and array length, in that order.
    Error_ClearLastRuntimeMessage();
    Call("matrix_multiply", {a, a, a});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal argument count expected 2 got 3");
    Call("matrix_multiply", {a, R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal argument type expected array");
    Call("matrix_multiply", {a, ArrayOf({1, 2})});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal matrix expected array with 16 elements");
    Error_ResetState();

    // The projection divides by the width, so zero is refused with an error.
    Call("matrix_build_projection_perspective", {R(0), R(480), R(1), R(100)});
    EXPECT_TRUE(LastReportHas("matrix_build_projection_perspective() - can't have width or height of zero"));
    Error_ResetState();
    // Equal near and far planes leave a depth range of zero to divide by; this case raises no
    // error but gives the identity.
    EXPECT_EQ(Matrix("matrix_build_projection_ortho", {R(640), R(480), R(5), R(5)}), kIdentity);
}

TEST_F(GpuMatrixBuiltins, TheScriptStackHoldsFiftyOneMatricesAndNeverEmpties)
{
    const RValue twice = Keep(Matrix("matrix_build", {R(0), R(0), R(0), R(0), R(0), R(0), R(2), R(2), R(2)}));
    // The stack starts with one identity matrix, so 50 pushes fill its 51 places.
    for (int i = 0; i < 50; ++i) Call("matrix_stack_push", {twice});
    EXPECT_FALSE(Error_GetState().aborting);
    EXPECT_EQ(Num("matrix_stack_is_empty", {}), 0);
    // A push multiplies its matrix onto the top, so 50 doublings give 2 to the power of 50, which
    // a float holds exactly.
    EXPECT_EQ(Matrix("matrix_stack_top", {})[0], std::ldexp(1.0, 50));
    // Without an argument this would be the matrix after the last place, so it is refused.
    Call("matrix_stack_push", {});
    EXPECT_TRUE(LastReportHas("matrix_stack_push() - stack is full"));
    Error_ResetState();

    Call("matrix_stack_clear", {});
    Call("matrix_stack_push", {R(5)});
    EXPECT_TRUE(LastReportHas("matrix_stack_push() - argument must be matrix"));
    EXPECT_EQ(Num("matrix_stack_is_empty", {}), 1) << "the top stays where it was";
    // Replaces the bottom matrix without pushing, so the stack still counts as empty.
    Call("matrix_stack_set", {twice});
    Call("matrix_stack_pop", {});
    // Popping at the bottom is allowed and puts the identity back there: the doubling matrix set
    // above is gone afterwards.
    Call("matrix_stack_pop", {});
    EXPECT_EQ(Num("matrix_stack_is_empty", {}), 1);
    EXPECT_EQ(Matrix("matrix_stack_top", {}), kIdentity);
}

TEST_F(GpuMatrixBuiltins, ASphereStraddlingAPlanePassesTheFrustumTest)
{
    float ortho[16];
    // A box 100 wide and high around the axis, with depth from 0 to 100, so the side planes are at
    // -50 and 50.
    Mat4_BuildOrtho(ortho, 100, 100, 0, 100);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The half-pixel shift would move the side planes slightly away from 50.
    Transform_SetHalfPixel(false);
    Transform_SetMatrix(Transform_View, identity);
    Transform_SetMatrix(Transform_Projection, ortho);
    // Takes the planes from the view and projection set just above, so it has to follow them.
    EXPECT_EQ(Num("frustum_build", {}), 0);
    struct Case {
        double x, y, z, r, inside;
    };
    // A sphere passes until its centre is further outside a plane than its radius. At x = 52 it is
    // 2 past the plane with radius 5 and passes; at x = 60 it is 10 past and fails. In depth, -3
    // with radius 4 passes and -5 fails, and 104 with radius 5 passes.
    for (const Case& c : {Case{0, 0, 50, 1, 1}, Case{52, 0, 50, 5, 1}, Case{60, 0, 50, 5, 0},
                          Case{0, 0, -3, 4, 1}, Case{0, 0, -5, 4, 0}, Case{0, 0, 104, 5, 1}})
        EXPECT_EQ(Num("frustum_test_sphere", {R(c.x), R(c.y), R(c.z), R(c.r)}), c.inside)
            << c.x << " " << c.z << " " << c.r;
}

TEST_F(GpuMatrixBuiltins, BlendModesReadBackOnlyWhenBothPairsAgree)
{
    Call("gpu_set_blendmode", {R(1)});
    EXPECT_EQ(Num("gpu_get_blendmode", {}), 1);
    // The factor pair 1 and 4 is what mode 3 stands for, so it reads back as that mode although it
    // was set as a pair.
    Call("gpu_set_blendmode_ext", {ArrayOf({1, 4})});
    EXPECT_EQ(Num("gpu_get_blendmode", {}), 3);
    Call("gpu_set_blendmode_ext_sepalpha", {R(5), R(6), R(2), R(2)});
    // Colour uses 5 and 6 but alpha 2 and 2, so no single mode describes the state and the answer
    // is -1.
    EXPECT_EQ(Num("gpu_get_blendmode", {}), -1);
    EXPECT_EQ(Reals(Call("gpu_get_blendmode_ext_sepalpha", {}), 4), (std::vector<double>{5, 6, 2, 2}));
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_SeparateAlpha), 1u);
    Call("gpu_set_blendmode_ext_sepalpha", {ArrayOf({5, 6, 2})});
    EXPECT_TRUE(LastReportHas("gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"));
    // Set under one spelling and read under the other: both work on the same state.
    Call("gpu_set_colourwriteenable", {R(1), R(0), R(1), R(1)});
    EXPECT_EQ(Reals(Call("gpu_get_colorwriteenable", {}), 4), (std::vector<double>{1, 0, 1, 1}));
}

TEST_F(GpuMatrixBuiltins, FogAndSamplerSettersCheckTheirValues)
{
    Call("gpu_set_fog", {R(1), R(0x0000FF), R(10), R(100)});
    // Red moves from the low byte of the script colour to its place below the alpha byte, and
    // alpha is filled with FF: 0x0000FF reads back as 0xFFFF0000. In the array form below, green
    // stays in the middle byte.
    EXPECT_EQ(Reals(Call("gpu_get_fog", {}), 4), (std::vector<double>{1, 0xFFFF0000u, 10, 100}));
    Call("gpu_set_fog", {ArrayOf({1, 0xFF00, 20, 200})});
    EXPECT_EQ(Reals(Call("gpu_get_fog", {}), 4), (std::vector<double>{1, 0xFF00FF00u, 20, 200}));
    Call("gpu_set_fog", {ArrayOf({1, 255, 10})});
    EXPECT_TRUE(LastReportHas("gpu_set_fog() - invalid array (must be 4 values)"));
    EXPECT_EQ(Num("gpu_set_fog", {R(1)}), -1);
    EXPECT_TRUE(LastReportHas("gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"));

    // An out-of-range value is reported on the debug console and not as a script error, and the
    // samplers keep their 16.
    Call("gpu_set_tex_max_aniso", {R(0)});
    EXPECT_STREQ(m_console.Text(), "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    for (uint32_t s = 0; s < 8; ++s) EXPECT_EQ(CGpuState::GetSamplerState(s, GpuSS_MaxAniso), 16u);
    EXPECT_EQ(Num("gpu_get_tex_max_aniso", {}), 16);

    Call("gpu_set_tex_mip_bias_ext", {R(3), R(0.5)});
    EXPECT_EQ(Num("gpu_get_tex_mip_bias_ext", {R(3)}), 0.5);
    // For a sampler that does not exist the mip bias getter answers -1, the filter getter 0.
    EXPECT_EQ(Num("gpu_get_tex_mip_bias_ext", {R(9)}), -1);
    EXPECT_EQ(Num("gpu_get_texfilter_ext", {R(9)}), 0);
    Call("gpu_set_texfilter_ext", {R(2), R(0)});
    EXPECT_EQ(Num("gpu_get_texfilter_ext", {R(2)}), 0);
    // The getter without a sampler number does not follow the change made to sampler 2 alone.
    EXPECT_EQ(Num("gpu_get_texfilter", {}), 1);
    EXPECT_TRUE(TextureFilter_GetCached()) << "the remembered flags stay";
    Call("gpu_set_ztestenable", {R(1), R(2)});
    // The message contains a form feed. The literal is split after it because the a that follows
    // is a hex digit and would otherwise become part of the escape.
    EXPECT_TRUE(LastReportHas("gpu_set_ztestenable() - wrong number of parameters (takes a single true\x0c" "alse parameter)"));
}

TEST_F(GpuMatrixBuiltins, TheStateMapHoldsEveryStateAndRestoresIt)
{
    Call("gpu_set_blendmode", {R(3)});
    // Set before saving, so that the restore has to bring back these values and not just the
    // defaults. The bias is negative and fractional, which a conversion to an unsigned or whole
    // number would lose.
    Call("gpu_set_tex_mip_bias_ext", {R(6), R(-2.5)});
    std::vector<uint32_t> before;
    for (uint32_t i = 0; i < 36; ++i) before.push_back(CGpuState::GetRenderState(i));
    // Eight samplers with ten states each: i = 37 is state 7 of sampler 3.
    for (uint32_t i = 0; i < 80; ++i) before.push_back(CGpuState::GetSamplerState(i / 10, i % 10));
    const int32_t saved = int32_t(Num("gpu_get_state", {}));
    CDS_KeyMap* map = DsMap_Get(saved);
    ASSERT_NE(map, nullptr);
    // Pins the number of keys, so a state added to the map or dropped from it shows up here.
    EXPECT_EQ(map->Size(), 98);

    // These calls disturb blending, fog, alpha test, write mask and several samplers, so the
    // comparison after the restore cannot pass by accident.
    Call("gpu_set_blendmode_ext_sepalpha", {R(2), R(3), R(4), R(7)});
    Call("gpu_set_fog", {R(1), R(255), R(1.5), R(7.25)});
    Call("gpu_set_alphatestref", {R(40)});
    Call("gpu_set_colourwriteenable", {R(0), R(0), R(0), R(0)});
    Call("gpu_set_texrepeat_ext", {R(7), R(0)});
    Call("gpu_set_tex_max_mip_ext", {R(4), R(3.5)});
    Call("gpu_set_tex_mip_bias", {R(1)});
    Call("gpu_set_state", {R(saved)});
    std::vector<uint32_t> after;
    for (uint32_t i = 0; i < 36; ++i) after.push_back(CGpuState::GetRenderState(i));
    for (uint32_t i = 0; i < 80; ++i) after.push_back(CGpuState::GetSamplerState(i / 10, i % 10));
    // Compares the raw 32-bit values, so states holding floats must come back bit for bit.
    EXPECT_EQ(after, before);
    EXPECT_EQ(Num("gpu_get_blendmode", {}), 3);

    // A key without a number is sampler 0; numbers outside 0-7 are skipped,
    // however long.
    const int32_t keys = DsMap_CreateFromPairs({{"magfilter", 0, nullptr}, {"minfilter12", 0, nullptr},
                                                {"addressu99999999999", 1, nullptr}, {"nonsense", 1, nullptr}});
    Call("gpu_set_state", {R(keys)});
    EXPECT_EQ(CGpuState::GetSamplerState(0, GpuSS_MagFilter), 0u);
    // The map asked for minfilter 0 and addressu 1 under numbers out of range, so an unchanged 1
    // and 0 on the eight samplers show that neither key was applied, not even to a sampler picked
    // by its first digit or by an overflowed number.
    for (uint32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(CGpuState::GetSamplerState(s, GpuSS_MinFilter), 1u);
        EXPECT_EQ(CGpuState::GetSamplerState(s, GpuSS_AddressU), 0u);
    }
    Call("gpu_set_state", {R(9999)});
    EXPECT_TRUE(LastReportHas("gpu_set_state() - ds_map index is invalid"));
    // Both maps belong to the test, including the one gpu_get_state created.
    DsMap_Destroy(saved);
    DsMap_Destroy(keys);
}

TEST_F(GpuMatrixBuiltins, PushAndPopFromScripts)
{
    Call("gpu_push_state", {});
    Call("gpu_set_cullmode", {R(2)});
    Call("gpu_pop_state", {});
    // The cull mode set after the push is dropped, and the value from before it is back.
    EXPECT_EQ(Num("gpu_get_cullmode", {}), 0);
    // Nothing is left to pop. This is reported on the debug console and changes no state.
    Call("gpu_pop_state", {});
    EXPECT_STREQ(m_console.Text(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(Num("gpu_get_blendmode", {}), 0) << "the state stays";
}

TEST(GpuMatrixRegistration, TheGameFormatChoosesTheNames)
{
    // No fixture restores the format here, so the test saves it and puts it back itself.
    const bool newer = Archive_NewerFormat();
    for (bool format : {false, true}) {
        Archive_SetNewerFormat(format);
        // Emptied on each pass, or the names registered for the older format would still be found
        // in the newer one.
        Code_Function_Free();
        Builtins_RegisterGraphics3D();
        int32_t id = 0;
        EXPECT_EQ(Builtin_FindByName("d3d_transform_stack_push", &id), !format);
        EXPECT_EQ(Builtin_FindByName("gpu_set_blendmode", &id), format);
        EXPECT_EQ(Builtin_FindByName("matrix_stack_push", &id), format);
        // These two names are there in both formats, unlike the three above.
        EXPECT_TRUE(Builtin_FindByName("matrix_build", &id));
        EXPECT_TRUE(Builtin_FindByName("draw_flush", &id));
    }
    Code_Function_Free();
    Archive_SetNewerFormat(newer);
}

} // namespace

}  // namespace Function_GpuMatrix_test
