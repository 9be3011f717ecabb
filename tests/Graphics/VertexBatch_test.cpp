/*
 * Checks how vertex reservations are gathered into batches and reach the device as draws. Tests
 * reserve room, write vertices into it, flush, and then read the calls and bytes that a recording
 * device kept. Two parameterised tests run the same expectations over the ring, pool and
 * user-pointer methods; the others look at ring growth, buffer reuse, the choice of method,
 * refused maps, frozen buffers and skipped quads. The batcher, the render states and the call log
 * carry over between steps, so tests flush and clear the log before the calls they want to count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Graphics/DeviceVertexBuffer.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GraphicsFixture.h"
#include "IO/IniFile.h"
#include "Main/CommandLine.h"
#include "Run/Options.h"

namespace VertexBatch_test {

namespace {

// The last field is the device's texture handle, the number by which the recorded binds tell the
// two apart.
PlatformTexture s_textureA{6, 8, 8, 0, 101};
PlatformTexture s_textureB{6, 8, 8, 0, 102};

// One action in a case's script. A reservation uses every field, an unreserve only the count, and
// a flush none of them.
struct Step {
    enum Op { Reserve, Flush, Unreserve } op;
    int type = 4;
    const PlatformTexture* texture = &s_textureA;
    uint32_t format = 24;
    uint32_t count = 6;
};

Step Res(int type, const PlatformTexture* t, uint32_t format, uint32_t count)
{
    return Step{Step::Reserve, type, t, format, count};
}
Step Unres(uint32_t n)
{
    return Step{Step::Unreserve, 0, nullptr, 0, n};
}

// An expected draw, counted in primitives and not in vertices: two reservations of 6 vertices
// joined into one triangle list make 12 / 3 = 4.
struct Draw {
    int type;
    uint32_t primitives;
    GpuTexture texture;
};

struct BatchCase {
    const char* name;
    std::vector<Step> steps;  // a final flush follows
    std::vector<Draw> draws;
};

// Primitive counts follow from the type: type 1 draws a point per vertex, type 2 a line per pair,
// type 4 a triangle per three, and types 5 and 6, strips and fans, draw two fewer than their
// vertices, so 4 give 2. Formats 24 and 0x142 both fill 24 bytes a vertex in this test, yet they
// are different keys and split the batch. Giving back 100 after two reservations of 6 removes only
// the latest 6, which leaves 6 points.
const BatchCase kBatchCases[] = {
    {"same key continues", {Res(4, &s_textureA, 24, 6), Res(4, &s_textureA, 24, 6)}, {{4, 4, 101}}},
    {"new texture draws the pending batch first",
     {Res(4, &s_textureA, 24, 6), Res(4, &s_textureA, 24, 6), Res(4, &s_textureB, 24, 6)},
     {{4, 4, 101}, {4, 2, 102}}},
    {"size code and layout code do not continue",
     {Res(4, &s_textureA, 24, 6), Res(4, &s_textureA, 0x142, 6)}, {{4, 2, 101}, {4, 2, 101}}},
    {"strips never continue", {Res(5, &s_textureA, 24, 4), Res(5, &s_textureA, 24, 4)},
     {{5, 2, 101}, {5, 2, 101}}},
    {"fans never continue", {Res(6, nullptr, 16, 4), Res(6, nullptr, 16, 4)}, {{6, 2, 0}, {6, 2, 0}}},
    {"zero vertices draw nothing", {Res(4, &s_textureA, 24, 0)}, {}},
    {"one vertex of a line list draws nothing", {Res(2, &s_textureA, 24, 1)}, {}},
    {"flush with nothing pending", {Step{Step::Flush}}, {}},
    {"unreserve gives back vertices", {Res(1, &s_textureA, 24, 6), Unres(2)}, {{1, 4, 101}}},
    {"unreserve takes no more than the latest reservation",
     {Res(1, &s_textureA, 24, 6), Res(1, &s_textureA, 24, 6), Unres(100)}, {{1, 6, 101}}},
};

class VertexBatchTest : public CGraphicsTest, public ::testing::WithParamInterface<int> {};

// Every case in every buffer method: the draws, the texture bound for each,
// the draw-call count, and the bytes drawn equal to those written.
TEST_P(VertexBatchTest, BatchKeysDecideTheDrawCalls)
{
    const int method = GetParam();
    for (const BatchCase& c : kBatchCases) {
        SCOPED_TRACE(c.name);
        // The checks below compare whole totals, so each case starts with its storage freed, the
        // draw count at zero and an empty call log.
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(method);
        VertexBatch_ResetDrawCalls();
        m_device.ClearCalls();

        // The bytes of each reservation, each block filled with its own pattern.
        std::vector<std::vector<uint8_t>> blocks;
        uint8_t fill = 1;
        for (const Step& s : c.steps) {
            if (s.op == Step::Flush) {
                VertexBatch_Flush();
            } else if (s.op == Step::Unreserve) {
                VertexBatch_Unreserve(s.count);
                std::vector<uint8_t>& last = blocks.back();
                // Mirrors the give-back on the expected bytes, at 24 bytes a vertex as in the
                // cases that use it. A request for 100 vertices is 2400 bytes, more than the 144
                // of the last block, so the block becomes empty and stays in the list.
                last.erase(last.end() - std::ptrdiff_t(std::min<size_t>(s.count * 24, last.size())), last.end());
            } else {
                auto* p = static_cast<uint8_t*>(VertexBatch_Reserve(s.type, s.texture, s.format, s.count));
                ASSERT_NE(p, nullptr);
                std::vector<uint8_t> data(size_t(s.count) * (s.format == 16 ? 16 : 24));
                // The high half of a byte names the block and the low half runs from 0 to 12, so
                // blocks never share a value and each starts with its own multiple of 16. Since 13
                // does not divide 24, data shifted by one vertex would not match either.
                for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(fill * 16 + i % 13);
                ++fill;
                // A reservation of zero vertices still returns a pointer, but the empty vector may
                // hold a null one, which memcpy must not be given.
                if (!data.empty()) std::memcpy(p, data.data(), data.size());
                blocks.push_back(data);
            }
        }
        VertexBatch_Flush();

        const std::vector<GpuCall> draws = m_device.Draws();
        ASSERT_EQ(draws.size(), c.draws.size());
        EXPECT_EQ(VertexBatch_DrawCalls(), c.draws.size());
        // Each draw is preceded by the bind of its texture.
        std::vector<GpuTexture> boundAtDraw;
        // Carried from one draw to the next, because a bind stays in force until another replaces
        // it and need not be repeated for every draw.
        GpuTexture bound = 0;
        for (const GpuCall& call : m_device.Calls()) {
            if (call.op == "BindTexture" && call.args[0] == 0) bound = GpuTexture(call.args[1]);
            if (call.op == "DrawPrimitive" || call.op == "DrawPrimitiveUp") boundAtDraw.push_back(bound);
        }
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].args[0], c.draws[i].type);
            // The two draw calls record their arguments differently: the primitive count is the
            // second for a user-pointer draw and the third for a buffer draw.
            const double primitives = method == VertexBufferMethod_UserPointer ? draws[i].args[1] : draws[i].args[2];
            EXPECT_EQ(primitives, c.draws[i].primitives);
            EXPECT_EQ(boundAtDraw[i], c.draws[i].texture);
            // The draw carries the reservations it began with, byte for byte.
            const std::vector<uint8_t>& drawn = draws[i].bytes;
            ASSERT_FALSE(drawn.empty());
            // Collection starts at the block whose first byte matches the draw's and takes in
            // every later block, then is cut to the draw's length. In the new-texture case the
            // first draw starts with 16 and keeps 288 of the 432 bytes gathered; the second starts
            // with 48, so it matches the third block alone.
            std::vector<uint8_t> expected;
            for (const auto& b : blocks)
                if (!expected.empty() || (!b.empty() && b[0] == drawn[0])) expected.insert(expected.end(), b.begin(), b.end());
            ASSERT_GE(expected.size(), drawn.size());
            expected.resize(drawn.size());
            EXPECT_EQ(drawn, expected);
        }
    }
}

// Quads keep four vertices each in the batch and reach the device as the
// triangle list of six vertices a quad (TL TR BR, BR BL TL) in every method;
// a triangle reservation or another texture between quads ends their batch.
TEST_P(VertexBatchTest, QuadsHoldFourVerticesAndDrawAsTheirTriangles)
{
    const int method = GetParam();
    VertexBatch_FreeAll();
    VertexBatch_SetMethod(method);
    VertexBatch_ResetDrawCalls();
    m_device.ClearCalls();

    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    // The ring check and the byte-wise reading below both count on a stride of 24 bytes without
    // padding.
    static_assert(sizeof(Vertex) == 24);
    // Vertex k of quad q: its own x, every corner told apart by u.
    auto fill = [](void* p, int q) {
        auto* v = static_cast<Vertex*>(p);
        // The x alone names both quad and corner: quad 2 has 20 to 23, so 21 is its second corner.
        for (int k = 0; k < 4; ++k) v[k] = Vertex{float(q * 10 + k), float(q), 0.5f, 0xFF000000u + uint32_t(k), float(k), 0};
    };
    // Returns the x of each vertex in a draw, in drawing order. Each vertex is copied out because
    // the byte array has no alignment promise for the struct.
    auto corners = [](const GpuCall& draw) {
        std::vector<float> xs;
        for (size_t at = 0; at + sizeof(Vertex) <= draw.bytes.size(); at += sizeof(Vertex)) {
            Vertex v;
            std::memcpy(&v, draw.bytes.data() + at, sizeof v);
            xs.push_back(v.x);
        }
        return xs;
    };
    for (int q = 0; q < 3; ++q) fill(VertexBatch_ReserveQuads(&s_textureA, 1), q);
    if (method == VertexBufferMethod_Ring) {
        // Three quads hold twelve vertices, not eighteen.
        ASSERT_NE(VertexBatch_RingBuffer(), nullptr);
        // Nothing has been flushed yet, so the distance from the start of the lock is what the
        // pending quads occupy: 288 bytes, where expanded triangles would take 432.
        EXPECT_EQ(VertexBatch_RingBuffer()->writePosition - VertexBatch_RingBuffer()->lockStart, 3u * 4 * 24);
    }
    // These triangles share the quads' texture, and quads are drawn as type 4 too, yet they must
    // not join the quad batch, whose vertices still need expanding.
    std::memset(VertexBatch_Reserve(4, &s_textureA, 24, 6), 0, 6 * 24);
    fill(VertexBatch_ReserveQuads(&s_textureB, 1), 7);
    VertexBatch_Flush();

    const std::vector<GpuCall> draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(VertexBatch_DrawCalls(), 3u);
    const size_t primitivesArg = method == VertexBufferMethod_UserPointer ? 1 : 2;
    for (const GpuCall& d : draws) EXPECT_EQ(d.args[0], 4);
    // Three quads become 18 vertices, which is 6 triangles.
    EXPECT_EQ(draws[0].args[primitivesArg], 6);
    EXPECT_EQ(draws[1].args[primitivesArg], 2);
    EXPECT_EQ(draws[2].args[primitivesArg], 2);
    // Each quad's corners 0 to 3 come out as 0 1 2, 2 3 0, so the two triangles share the diagonal
    // from corner 0 to corner 2.
    EXPECT_EQ(corners(draws[0]), (std::vector<float>{0, 1, 2, 2, 3, 0, 10, 11, 12, 12, 13, 10, 20, 21, 22, 22, 23, 20}));
    EXPECT_EQ(corners(draws[2]), (std::vector<float>{70, 71, 72, 72, 73, 70}));
}

std::string MethodName(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the parameter itself, so the names must stay in the order of the method values.
    // They end up in test names, where gtest accepts only letters, digits and underscores.
    const char* names[] = {"Ring", "Pool", "UserPointer"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Methods, VertexBatchTest,
                         ::testing::Values(VertexBufferMethod_Ring, VertexBufferMethod_Pool,
                                           VertexBufferMethod_UserPointer),
                         MethodName);
using VertexBatchStorageTest = CGraphicsTest;

TEST_F(VertexBatchStorageTest, StateChangeBetweenReservationsEndsTheBatchWithTheOldState)
{
    VertexBatch_Flush();  // the states Reset left pending
    m_device.ClearCalls();
    VertexBatch_Reserve(4, &s_textureA, 24, 6);
    // The second reservation has the same key as the first and would continue its batch but for
    // this change. The state has to wait until the first six vertices are drawn, or they would be
    // drawn with the new blend setting.
    CGpuState::SetRenderState(GpuRS_Blend, 0);
    VertexBatch_Reserve(4, &s_textureA, 24, 6);
    VertexBatch_Flush();
    std::vector<std::string> ops;
    for (const GpuCall& c : m_device.Calls())
        if (c.op == "DrawPrimitive" || c.op == "SetRenderState") ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"DrawPrimitive", "SetRenderState", "DrawPrimitive"}));

    // A flush with nothing pending still applies pending state.
    m_device.ClearCalls();
    // Blending was left at 0 above, so setting 1 is a real change for the flush to send.
    CGpuState::SetRenderState(GpuRS_Blend, 1);
    VertexBatch_Flush();
    EXPECT_EQ(m_device.CallsNamed("SetRenderState").size(), 1u);
    EXPECT_TRUE(m_device.Draws().empty());
}

TEST_F(VertexBatchStorageTest, RingGrowsByDoublingAndWrapsWithDiscard)
{
    VertexBatch_Reserve(4, &s_textureA, 24, 6);
    ASSERT_NE(VertexBatch_RingBuffer(), nullptr);
    EXPECT_EQ(VertexBatch_RingBuffer()->capacity, 294912u);
    const GpuBuffer first = VertexBatch_RingBuffer()->buffer;
    EXPECT_EQ(m_device.BufferSize(first), 294912u);

    // One vertex more than the ring holds: the ring is replaced by one twice the size.
    VertexBatch_Reserve(4, &s_textureB, 24, 294912 / 24 + 1);
    // The first ring holds 294912 / 24 = 12288 vertices. Asking for 12289 needs 294936 bytes, and
    // one doubling covers that.
    EXPECT_EQ(VertexBatch_RingCapacity(), 589824u);
    EXPECT_EQ(VertexBatch_RingBuffer()->capacity, 589824u);
    EXPECT_EQ(m_device.BufferSize(first), 0u) << "the old ring is released";
    EXPECT_EQ(m_device.BufferSize(VertexBatch_RingBuffer()->buffer), 589824u);
    VertexBatch_Flush();

    // Fill the ring almost to the end, then ask for more than is left.
    m_device.ClearCalls();
    const size_t used = VertexBatch_RingBuffer()->writePosition;
    // Leaves room for two whole vertices, 48 bytes and perhaps a few more, which is too little for
    // the 144 bytes of the next reservation. That one uses another texture, so it also starts a
    // batch and a map of its own.
    const uint32_t fill = uint32_t((589824 - used) / 24) - 2;
    VertexBatch_Reserve(4, &s_textureA, 24, fill);
    VertexBatch_Reserve(4, &s_textureB, 24, 6);
    VertexBatch_Flush();
    const std::vector<GpuCall> maps = m_device.CallsNamed("MapVertexBuffer");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].args[1], double(used));
    // An append promises not to touch bytes that earlier draws may still be reading. Going back to
    // offset 0 would overwrite such bytes, so that map discards the old contents instead.
    EXPECT_EQ(maps[0].args[3], double(GpuMap_NoOverwrite));
    EXPECT_EQ(maps[1].args[1], 0.0);
    EXPECT_EQ(maps[1].args[3], double(GpuMap_Discard));
    // The wrapped batch is drawn from offset 0.
    const std::vector<GpuCall> streams = m_device.CallsNamed("SetStreamSource");
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[1].args[1], 0.0);
}

TEST_F(VertexBatchStorageTest, PoolBufferRestsFiveFramesAndHoldsAtLeastTheMinimum)
{
    VertexBatch_SetMethod(VertexBufferMethod_Pool);
    std::vector<GpuBuffer> used;
    // One small batch a frame, with the frame ended each time, so the list holds the buffer that
    // each of six consecutive frames drew from.
    for (int frame = 0; frame < 6; ++frame) {
        m_device.ClearCalls();
        VertexBatch_Reserve(4, &s_textureA, 24, 6);
        VertexBatch_Flush();
        const auto streams = m_device.CallsNamed("SetStreamSource");
        ASSERT_EQ(streams.size(), 1u);
        used.push_back(GpuBuffer(streams[0].args[0]));
        VertexBatch_EndFrame();
    }
    // Frames F .. F+4 each need a buffer of their own; F+5 takes F's again.
    for (int i = 1; i < 5; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(used[i], used[j]) << i << " " << j;
    EXPECT_EQ(used[5], used[0]);
    // Six vertices need only 144 bytes, but the buffer has room for 16384 vertices, or 393216
    // bytes.
    EXPECT_EQ(m_device.BufferSize(used[0]), 16384u * 24);

    // A reservation larger than the minimum gets a buffer of its own size.
    m_device.ClearCalls();
    // One buffer of the minimum size cannot hold 20001 vertices, so exactly one new buffer is
    // created, of 480024 bytes.
    VertexBatch_Reserve(4, &s_textureA, 24, 20001);
    VertexBatch_Flush();
    const auto created = m_device.CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].args[0], 20001.0 * 24);
}

TEST_F(VertexBatchStorageTest, SwitchesAndOptionsChooseTheMethod)
{
    struct Case {
        std::vector<std::string> args;
        const char* ini;
        int method;
    };
    // A switch beats the options file, so -multivb wins over a file value of 2, and -novb wins
    // over -multivb. A file value of 7 names no method and falls back to the ring.
    const Case cases[] = {
        {{"prog"}, "", VertexBufferMethod_Ring},
        {{"prog", "-novb"}, "", VertexBufferMethod_UserPointer},
        {{"prog", "-multivb"}, "", VertexBufferMethod_Pool},
        {{"prog", "-multivb", "-novb"}, "", VertexBufferMethod_UserPointer},
        {{"prog"}, "[Windows]\nVertexBufferMethod=1\n", VertexBufferMethod_Pool},
        {{"prog"}, "[Windows]\nVertexBufferMethod=2\n", VertexBufferMethod_UserPointer},
        {{"prog"}, "[Windows]\nVertexBufferMethod=7\n", VertexBufferMethod_Ring},
        {{"prog", "-multivb"}, "[Windows]\nVertexBufferMethod=2\n", VertexBufferMethod_Pool},
        {{"prog", "-novb"}, "[Windows]\nVertexBufferMethod=0\n", VertexBufferMethod_UserPointer},
    };
    for (const Case& c : cases) {
        // Starts from default switches, so that a -novb from one case cannot decide the next.
        Switches_Get() = CommandLineSwitches{};
        CommandLine_Parse(c.args);
        IniFile options;
        options.OpenFromText(c.ini, std::strlen(c.ini));
        Options_ReadWindowsSection(&options);
        // The choice weighs both sources, so it comes after the command line and the options have
        // been read.
        VertexBatch_ChooseMethod();
        EXPECT_EQ(VertexBatch_GetMethod(), c.method) << c.args.size() << " " << c.ini;
    }
}

TEST_F(VertexBatchStorageTest, RefusedMapStillGivesRoomSkipsTheDrawAndReportsOnce)
{
    for (int method : {VertexBufferMethod_Ring, VertexBufferMethod_Pool}) {
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(method);
        Error_ClearLastRuntimeMessage();
        VertexBatch_ResetDrawCalls();
        m_device.ClearCalls();
        m_device.RefuseMaps(true);
        // Two batches of three reservations meet the refusal again and again, yet only one message
        // may come of it.
        for (int batch = 0; batch < 2; ++batch) {
            for (int q = 0; q < 3; ++q) {
                auto* p = static_cast<uint8_t*>(VertexBatch_Reserve(4, &s_textureA, 24, 6));
                ASSERT_NE(p, nullptr);
                // Writing all 144 bytes checks that the pointer given out under refusal has real
                // room behind it, since callers fill it without knowing that the map failed.
                std::memset(p, 0xAB, 6 * 24);
            }
            VertexBatch_Flush();
        }
        EXPECT_TRUE(m_device.Draws().empty());
        EXPECT_EQ(VertexBatch_DrawCalls(), 0u);
        EXPECT_EQ(Error_RuntimeMessageCount(), 1);
        EXPECT_STREQ(Error_LastRuntimeMessage(), "Error: Could not lock vertex buffer; the batch was not drawn");

        // Once the device maps again, drawing resumes.
        m_device.RefuseMaps(false);
        VertexBatch_EndFrame();
        VertexBatch_Reserve(4, &s_textureA, 24, 6);
        VertexBatch_Flush();
        // The log was not cleared after the refused batches, so a total of one also shows that
        // none of them was drawn late.
        EXPECT_EQ(m_device.Draws().size(), 1u);
    }
}

TEST_F(VertexBatchStorageTest, FrozenBufferDrawsItsBytesAfterThePendingBatch)
{
    DeviceVertexBuffer frozen;
    frozen.Create(24, 3, 0);
    std::vector<uint8_t> bytes(72);
    // The largest value is 71 * 3 = 213, which fits a byte, so all 72 bytes differ and any shift
    // would show.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 3);
    frozen.Upload(bytes.data(), 1000);  // clamped to the buffer
    VertexBatch_Reserve(4, &s_textureA, 24, 6);
    DeviceVertexBuffer_Draw(4, 3, &s_textureB, &frozen);
    // A count of zero and a null buffer both draw nothing and leave the draw count alone, so the
    // total stays at two: the pending batch and the frozen buffer.
    DeviceVertexBuffer_Draw(4, 0, &s_textureB, &frozen);
    DeviceVertexBuffer_Draw(4, 3, &s_textureB, nullptr);
    const auto draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].bytes, bytes);
    EXPECT_EQ(m_device.BoundTexture(0), 102u);
    EXPECT_EQ(VertexBatch_DrawCalls(), 2u);
}

} // namespace

}  // namespace VertexBatch_test

namespace VertexBatch_test {

// Quads of no opacity are left out where the blend keeps what is under them
// and nothing else is written; anywhere else they are drawn.
TEST_F(VertexBatchStorageTest, InvisibleQuadsAreLeftOutOnlyWhereTheyLeaveEveryPixel)
{
    // Rows give the fields in order, with the expected result last. With an alpha of 0, normal and
    // additive blending leave the pixel as it was. The other rows each change one thing that could
    // still leave a mark, such as a depth write, or turn the skipping off.
    struct Case {
        const char* name;
        uint32_t src, dst;
        bool blend = true, depth = false, stencil = false, modulate = true, switchOn = true;
        bool drawn;
    };
    const Case cases[] = {
        {"normal blend", 5, 6, true, false, false, true, true, false},
        {"additive blend", 5, 2, true, false, false, true, true, false},
        {"source factor one adds the colour", 2, 6, true, false, false, true, true, true},
        {"no blending writes the colour", 5, 6, false, false, false, true, true, true},
        {"depth writes", 5, 6, true, true, false, true, true, true},
        {"stencil", 5, 6, true, false, true, true, true, true},
        {"the texture's own alpha", 5, 6, true, false, false, false, true, true},
        {"switched off", 5, 6, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGpuState::SetRenderState(GpuRS_Blend, c.blend);
        CGpuState::SetRenderState(GpuRS_SrcBlend, c.src);
        CGpuState::SetRenderState(GpuRS_DestBlend, c.dst);
        CGpuState::SetRenderState(GpuRS_DepthTest, c.depth);
        CGpuState::SetRenderState(GpuRS_DepthWrite, c.depth);
        CGpuState::SetRenderState(GpuRS_Stencil, c.stencil);
        D3DTexture_SetStageCombine(c.modulate);
        VertexBatch_SetSkipInvisible(c.switchOn);
        // Sends the states just set, so that the log cleared next holds only what the invisible
        // quads cause.
        VertexBatch_Flush();
        m_device.ClearCalls();
        // The skip count is a running total, so each case compares the difference.
        const uint64_t skipped = VertexBatch_SkippedQuads();
        VertexBatch_ReserveQuads(&s_textureA, 2, QuadCover_Invisible);
        VertexBatch_Flush();
        EXPECT_EQ(m_device.Draws().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(VertexBatch_SkippedQuads() - skipped, c.drawn ? 0u : 2u);
    }
    // The last case leaves skipping switched off, and both settings outlast this test, so they are
    // put back for the checks below and for later tests.
    D3DTexture_SetStageCombine(true);
    VertexBatch_SetSkipInvisible(true);

    // Between visible quads of one texture an invisible one ends their batch.
    CGpuState::SetRenderState(GpuRS_DepthTest, 0);
    CGpuState::SetRenderState(GpuRS_Stencil, 0);
    CGpuState::SetRenderState(GpuRS_Blend, 1);
    CGpuState::SetRenderState(GpuRS_SrcBlend, 5);
    CGpuState::SetRenderState(GpuRS_DestBlend, 6);
    VertexBatch_Flush();
    m_device.ClearCalls();
    VertexBatch_ReserveQuads(&s_textureA, 1);
    VertexBatch_ReserveQuads(&s_textureA, 1, QuadCover_Invisible);
    VertexBatch_ReserveQuads(&s_textureA, 1);
    VertexBatch_Flush();
    // The visible quads share every part of their key and would otherwise make a single draw.
    EXPECT_EQ(m_device.Draws().size(), 2u);

    // Alpha is the top byte. One corner with an alpha of 1 out of 255 is enough to count as
    // blended, while colour without alpha, as in 0x00FFFFFF, counts for nothing.
    const uint32_t seen[4] = {0x00FFFFFF, 0x01000000, 0x00000000, 0x00123456};
    const uint32_t unseen[4] = {0x00FFFFFF, 0x00000000, 0x00000000, 0x00123456};
    EXPECT_EQ(Quad_CoverOf(seen), QuadCover_Blended);
    EXPECT_EQ(Quad_CoverOf(unseen), QuadCover_Invisible);
}

} // namespace VertexBatch_test
