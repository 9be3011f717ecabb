// The legacy 3D and light builtins as scripts call them, on the recording
// device: 3D mode and hidden surfaces, fog, primitives, flushes, and the
// light table with its range checks.
#include <cmath>

#include "Archive/GameHeader.h"
#include "BuiltinFixture.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Light.h"
#include "Graphics/Model3D.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace Function_D3D_test {

namespace {

// Runs each test on a recording device with the graphics state at its defaults. Batches, render
// state, lights, models and buffers are global, so both SetUp and TearDown reset them; otherwise
// one test's lights or queued vertices would show up in the next.
class D3DBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        // Has to be read before Register, which overwrites the format; TearDown puts it back.
        m_newer = Archive_NewerFormat();
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        CGpuState::Reset();
        Graphics_Reset3DMode();
        Primitive_Reset();
        Light_Reset();
        Register(false);
    }
    void TearDown() override
    {
        VertexBatch_FreeAll();
        CGpuState::Reset();
        Graphics_Reset3DMode();
        Primitive_Reset();
        Light_Reset();
        Model3D_FreeAll();
        Buffer_DeleteAll();
        // Comes after everything is freed, so the cleanup still has a device to talk to, and
        // before the fixture goes away, as the global pointer would otherwise outlive m_device.
        GpuDevice_Set(nullptr);
        Archive_SetNewerFormat(m_newer);
        CBuiltinTest::TearDown();
    }
    // The builtins of an older- or a newer-format game.
    void Register(bool newer)
    {
        Code_Function_Free();
        Archive_SetNewerFormat(newer);
        Builtins_RegisterGraphics3D();
    }
    // Flushes what is queued and counts vertices from the recorded bytes. A vertex takes 36 bytes:
    // nine fields of four bytes, three for position, three for the normal, one colour and two
    // texture coordinates. Six vertices are thus 216 bytes. The calls are cleared afterwards, so
    // each count starts at zero.
    size_t DrawnVertices()
    {
        VertexBatch_Flush();
        size_t n = 0;
        for (const GpuCall& c : m_device.Draws()) n += c.bytes.size() / 36;
        m_device.ClearCalls();
        return n;
    }
    // Reads the first n elements of an array result. A missing element becomes NAN, which equals
    // nothing, so the comparison fails instead of following a null pointer. Elements beyond n go
    // unnoticed.
    std::vector<double> Reals(const RValue& v, int n)
    {
        std::vector<double> out;
        EXPECT_EQ(RValue_Kind(&v), uint32_t(VALUE_ARRAY));
        for (int i = 0; i < n; ++i) {
            RValue* item = RValue_ArrayElementPtr(&v, i);
            out.push_back(item ? item->val : NAN);
        }
        return out;
    }

    CRecordingGpuDevice m_device;
    bool m_newer = false;
};

TEST_F(D3DBuiltins, HiddenSurfacesTestDepthOnlyIn3DMode)
{
    Call("d3d_set_hidden", {R(1)});
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 0u) << "2D draws never test depth";
    // Starting 3D mode applies the setting that was only remembered in 2D.
    EXPECT_EQ(Num("d3d_start", {}), 1);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 1u);
    Call("d3d_set_hidden", {R(0)});
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 0u);
    Call("d3d_set_hidden", {R(1)});
    // Ending 3D mode also forgets the setting itself, not just the depth test.
    EXPECT_EQ(Num("d3d_end", {}), 1);
    EXPECT_FALSE(Render_GetHidden());
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 0u);
}

TEST_F(D3DBuiltins, FogTakesSixteenBitRangesAndNeedsADeviceThatFogs)
{
    // The end is cut to 16 bits: 70000 - 65536 = 4464. The colour arrives without alpha and is
    // stored as opaque.
    Call("d3d_set_fog", {R(1), R(0xFFFFFF), R(0), R(70000)});
    EXPECT_TRUE(Fog_Get().enabled);
    EXPECT_EQ(Fog_Get().end, 4464.0f);
    EXPECT_EQ(Fog_Get().colour, 0xFFFFFFFFu);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Fog), 1u);

    // Fog is on from the call above, so the checks below show that a device without fog turns it
    // off and does not merely ignore the request.
    GpuCaps caps;
    caps.fog = false;
    m_device.SetCaps(caps);
    Call("d3d_set_fog", {R(1), R(0xFF), R(0), R(100)});
    EXPECT_FALSE(Fog_Get().enabled);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Fog), 0u);
}

TEST_F(D3DBuiltins, PrimitivesEndTwiceAndFlushesDrawWhatIsQueued)
{
    Call("d3d_primitive_begin", {R(4)});
    Call("d3d_vertex", {R(0), R(0), R(0)});
    Call("d3d_vertex_colour", {R(1), R(0), R(0), R(255), R(1)});
    Call("d3d_vertex_normal_texture_colour", {R(0), R(1), R(0), R(0), R(0), R(1), R(0), R(0), R(0), R(1)});
    Call("d3d_primitive_end", {});
    // The vertices stay after the first end, so a second end draws the same three again, which
    // makes six.
    Call("d3d_primitive_end", {});
    EXPECT_EQ(DrawnVertices(), 6u);

    Call("d3d_draw_block", {R(0), R(0), R(0), R(1), R(1), R(1), R(-1), R(1), R(1)});
    // Six faces of two triangles with three vertices each.
    EXPECT_EQ(DrawnVertices(), 36u);

    // Something queued, not yet drawn, goes out with draw_flush.
    auto* v = static_cast<Vertex3D*>(VertexBatch_Reserve(4, nullptr, 36, 3));
    for (int i = 0; i < 3; ++i) v[i] = Vertex3D{float(i), 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0, 0};
    // Reserving only queues the vertices, so the device has seen no draw before draw_flush.
    EXPECT_TRUE(m_device.Draws().empty());
    EXPECT_EQ(Num("draw_flush", {}), 0);
    EXPECT_EQ(m_device.Draws().size(), 1u);
}

TEST_F(D3DBuiltins, DirectionalLightIsStoredTowardsTheLightAndSentAlongIt)
{
    Register(true);
    // The vector (0, 0, -2) is brought to length 1 and reversed for storage, giving (0, 0, 1); the
    // fourth component 1 marks the direction as in use. The device gets it turned back, as (0, 0,
    // -1).
    Call("draw_light_define_direction", {R(0), R(0), R(0), R(-2), R(0xFFFFFF)});
    Call("draw_light_enable", {R(0), R(1)});
    const LightEntry* light = Light_Get(0);
    ASSERT_TRUE(light);
    EXPECT_EQ(std::vector<float>(light->direction, light->direction + 4), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(std::vector<float>(light->colour, light->colour + 4), (std::vector<float>{1, 1, 1, 1}));
    const std::vector<GpuCall> set = m_device.CallsNamed("SetLight");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[1], 3) << "directional";
    EXPECT_EQ(std::vector<double>(set[0].args.begin() + 6, set[0].args.begin() + 9), (std::vector<double>{0, 0, -1}));
    // The array holds the enabled flag, the kind, four components and the colour. Kind 0 gives the
    // stored direction, kind 1, below, position and range.
    EXPECT_EQ(Reals(Call("draw_light_get", {R(0)}), 7), (std::vector<double>{1, 0, 0, 0, 1, 1, 4294967295.0}));

    // Redefining as a point light clears the direction, and back again.
    Call("draw_light_define_point", {R(0), R(5), R(6), R(7), R(0), R(0xFF)});
    EXPECT_EQ(Reals(Call("draw_light_get", {R(0)}), 7), (std::vector<double>{1, 1, 5, 6, 7, 0, 0xFF0000FF}));
    EXPECT_EQ(light->direction[3], 0.0f);
    EXPECT_EQ(m_device.CallsNamed("SetLight").back().args.back(), 0) << "range 0: no linear attenuation";
    Call("draw_light_define_point", {R(0), R(5), R(6), R(7), R(50), R(0xFF)});
    // The expected value is divided in float and then widened, as 1.0 / 50.0 in double would
    // differ in the last digits.
    EXPECT_DOUBLE_EQ(m_device.CallsNamed("SetLight").back().args.back(), double(1.0f / 50.0f));
    Call("draw_light_define_direction", {R(0), R(1), R(0), R(0), R(0)});
    // The pointer fetched at the start still serves here, because redefining a light rewrites its
    // entry in place. Position and range are cleared in turn.
    EXPECT_EQ(light->posRange[3], 0.0f);
    EXPECT_EQ(light->kind, 0);
}

TEST_F(D3DBuiltins, LightIndicesOutsideTheTableReportAndChangeNothing)
{
    // Gives light 3 a known direction; the check for -1, its reversed x, later shows that the
    // refused calls left the table alone.
    Call("d3d_light_define_direction", {R(3), R(1), R(0), R(0), R(0xFFFFFF)});
    // Drops what this valid definition sent, so that the device checks below concern the refused
    // calls only.
    m_device.ClearCalls();
    struct Case {
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"d3d_light_enable", {8, 1}},
        {"d3d_light_enable", {-1, 1}},
        {"d3d_light_define_direction", {8, 0, 0, 1, 255}},
        {"d3d_light_define_point", {-1, 0, 0, 0, 10, 255}},
    };
    for (const Case& c : cases) {
        Error_ResetState();
        // Most rows expect the same text, so a message left from the row before must not count for
        // this one.
        Error_ClearLastRuntimeMessage();
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        Call(c.name, args);
        EXPECT_TRUE(LastReportHas("Light index out of range - must be between 0 and 7 (inclusive)")) << c.name;
    }
    EXPECT_TRUE(m_device.CallsNamed("SetLight").empty());
    EXPECT_TRUE(m_device.CallsNamed("EnableLight").empty());
    for (int i = 0; i < kLightCount; ++i) EXPECT_EQ(Light_Get(i)->enabled, 0.0f);
    EXPECT_EQ(Light_Get(3)->direction[0], -1.0f);

    // draw_light_get exists only under the newer names, so the format is switched before its own
    // message is checked.
    Register(true);
    Error_ResetState();
    Call("draw_light_get", {R(8)});
    EXPECT_TRUE(LastReportHas("draw_light_get() - light index out of range"));
}

TEST_F(D3DBuiltins, AmbientAndTheLightingSwitch)
{
    Call("d3d_light_define_ambient", {R(255)});
    const std::vector<GpuCall> states = m_device.CallsNamed("SetRenderState");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().args[0], 139);
    // Scripts keep red in the lowest byte, the device in the third: 255 becomes 0x00FF0000.
    EXPECT_EQ(states.back().args[1], 0x00FF0000);
    Call("d3d_set_lighting", {R(1)});
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Lighting), 1u);

    Register(true);
    EXPECT_EQ(Num("draw_light_get_ambient", {}), 255);
    EXPECT_EQ(Num("draw_get_lighting", {}), 1);
    // All bits set comes back as the unsigned 4294967295, not as -1.
    Call("draw_light_define_ambient", {R(-1)});
    EXPECT_EQ(Num("draw_light_get_ambient", {}), 4294967295.0);
    Call("draw_set_lighting", {R(0)});
    EXPECT_EQ(Num("draw_get_lighting", {}), 0);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Lighting), 0u);
}

// A model saved into a buffer comes back from it with the same commands;
// bad indices and missing buffers do nothing.
TEST_F(D3DBuiltins, ModelsRoundTripThroughBuffers)
{
    const int model = int(Num("d3d_model_create", {}));
    Call("d3d_model_cylinder", {R(model), R(0), R(0), R(0), R(10), R(10), R(10), R(1), R(1), R(1), R(24)});
    Call("d3d_model_primitive_begin", {R(model), R(5)});
    Call("d3d_model_vertex_normal_texture_colour",
         {R(model), R(1), R(2), R(3), R(0), R(0), R(1), R(0.5), R(0.25), R(0xFF00FF), R(0.75)});
    Call("d3d_model_primitive_end", {R(model)});
    // There is no model 99, so this adds nothing, and the count of four below covers the cylinder,
    // the begin, the vertex and the end.
    Call("d3d_model_block", {R(99), R(0), R(0), R(0), R(1), R(1), R(1), R(1), R(1)});
    const int buffer = Buffer_Create(4096, BUFFER_FIXED, 1);
    Call("d3d_model_save_buffer", {R(model), R(buffer)});
    // Saving leaves the position at the start, so the load below reads the model without a seek.
    EXPECT_EQ(Buffer_Get(buffer)->Position(), 0);
    const int copy = int(Num("d3d_model_create", {}));
    EXPECT_NE(copy, model);
    Call("d3d_model_load_buffer", {R(copy), R(buffer)});
    ASSERT_TRUE(Model3D_Get(copy));
    EXPECT_EQ(Model3D_Get(copy)->TextLines(false), Model3D_Get(model)->TextLines(false));
    ASSERT_EQ(Model3D_Get(copy)->Commands().size(), 4u);
    // Command 2 is the vertex. Its values leave out the model number, so after position, normal
    // and texture coordinates the colour stands at index 8.
    EXPECT_EQ(int32_t(Model3D_Get(copy)->Commands()[2].values[8]), 0xFF00FF);

    // The copy holds four commands at this point, so an empty list shows that loading clears the
    // model before it looks for data.
    Call("d3d_model_load_buffer", {R(copy), R(buffer + 1)});
    EXPECT_TRUE(Model3D_Get(copy)->Commands().empty()) << "a missing buffer leaves the model empty";
    Call("d3d_model_draw", {R(model), R(0), R(0), R(0), R(-1)});
    EXPECT_FALSE(m_device.Draws().empty());
    Call("d3d_model_destroy", {R(model)});
    EXPECT_EQ(Model3D_Get(model), nullptr);
    // Has no check of its own: drawing a destroyed model only has to return.
    Call("d3d_model_draw", {R(model), R(0), R(0), R(0), R(-1)});
}

// draw_texture_flush gives back the device copies of textures made on
// demand, which come back when used; a surface keeps what was drawn into it.
TEST_F(D3DBuiltins, TextureFlushUnloadsTexturesMadeOnDemandButNotTargets)
{
    // The switch is global, so its value is kept and put back at the end of the test.
    const bool onDemand = D3DTexture_IsOnDemand();
    D3DTexture_SetOnDemand(true);
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu};
    const int page = TextureList_CreateFromPixels(2, 2, pixels, sizeof pixels);
    TextureList_Preload(page);
    const int target = TextureList_CreateRenderTarget(8, 8, true, false, 0, false);
    ASSERT_TRUE(TextureList_GetHandle(page) && TextureList_GetHandle(target));
    // Makes the target's device texture now, so that its handle is nonzero before the flush and
    // the later check means something.
    D3DTexture_EnsureCreated(TextureList_GetHandle(target));
    ASSERT_NE(TextureList_GetHandle(page)->texture, 0u);
    ASSERT_NE(TextureList_GetHandle(target)->texture, 0u);
    EXPECT_EQ(Num("draw_texture_flush", {}), 0);
    EXPECT_EQ(TextureList_GetHandle(page)->texture, 0u);
    EXPECT_NE(TextureList_GetHandle(target)->texture, 0u);
    TextureList_Preload(page);
    EXPECT_NE(TextureList_GetHandle(page)->texture, 0u);
    // Frees the textures while the recording device is still set; TearDown does not do this for
    // the list.
    TextureList_FreeAll();
    D3DTexture_SetOnDemand(onDemand);
}

// Each format sees its own names only.
TEST_F(D3DBuiltins, OlderAndNewerFormatsRegisterTheirOwnNames)
{
    int32_t id = -1;
    EXPECT_TRUE(Builtin_FindByName("d3d_draw_block", &id));
    EXPECT_TRUE(Builtin_FindByName("d3d_model_draw", &id));
    EXPECT_FALSE(Builtin_FindByName("draw_light_get", &id));
    // Switching format replaces the older names instead of adding to them.
    Register(true);
    EXPECT_FALSE(Builtin_FindByName("d3d_draw_block", &id));
    EXPECT_FALSE(Builtin_FindByName("d3d_light_enable", &id));
    EXPECT_TRUE(Builtin_FindByName("draw_light_get", &id));
    // This name belongs to both formats: the primitive test above calls it under the older one.
    EXPECT_TRUE(Builtin_FindByName("draw_flush", &id));
}

} // namespace

}  // namespace Function_D3D_test
