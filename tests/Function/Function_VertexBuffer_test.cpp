/*
 * Drives the vertex builder through its built-ins, from writing vertices to drawing them and
 * copying them to and from script buffers. vertex_begin ties a buffer to a format, the writers
 * fill in elements until a vertex is whole, and vertex_end makes the buffer ready to submit or
 * freeze. Tests look at the VertexBuffer itself, at the last runtime message and at the draws the
 * recording device kept. Because the message stays until it is cleared, tests clear it before a
 * step whose message or message count they check.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/Error_LastMessage.h"
#include "Function/VertexBuilderFixture.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"

namespace Function_VertexBuffer_test {

namespace {

// Most tests use the Pct format, whose vertex has the position at byte 0, the colour at 12 and the
// texture coordinates at 16. Vertex n starts at n * 24, which is where the offsets in the tests
// come from.
class VertexBuffers : public CVertexBuilderTest {
protected:
    // position_3d, colour, texcoord: 24 bytes.
    double Pct() { return Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"}); }
    double NewBuffer() { return Num("vertex_create_buffer", {}); }
    // A null message becomes an empty string, so it can be compared and printed.
    std::string Message() const { return Error_LastRuntimeMessage() ? Error_LastRuntimeMessage() : ""; }
    // Copies the bytes out rather than casting the pointer, so the offset needs no alignment. The
    // buffer must exist and still have its data block, which a frozen one has not.
    template <typename T>
    T At(double buffer, size_t offset)
    {
        T v;
        std::memcpy(&v, VertexBuffer_Get(int64_t(buffer))->data + offset, sizeof v);
        return v;
    }
};

TEST_F(VertexBuffers, ElementsOfAVertexGoToTheirPlacesInAnyOrder)
{
    const double f = Pct();
    const double b = NewBuffer();
    Call("vertex_begin", {R(b), R(f)});
    // Colour is the second element of the format but is written first; it must still land at byte
    // 12.
    Call("vertex_colour", {R(b), R(0x00FF8040), R(0.5)});
    Call("vertex_position_3d", {R(b), R(1), R(2), R(3)});
    // Two of three elements are written, so the vertex does not count yet.
    EXPECT_EQ(Num("vertex_get_number", {R(b)}), 0);
    Call("vertex_texcoord", {R(b), R(0.25), R(0.75)});
    EXPECT_EQ(Num("vertex_get_number", {R(b)}), 1);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0) << Message();
    EXPECT_EQ(At<float>(b, 0), 1.0f);
    EXPECT_EQ(At<float>(b, 8), 3.0f);
    // 0x00BBGGRR and alpha 0.5 (127) become 0xAARRGGBB.
    EXPECT_EQ(At<uint32_t>(b, 12), 0x7F4080FFu);
    // Second texture coordinate: 16 + 4.
    EXPECT_EQ(At<float>(b, 20), 0.75f);
    EXPECT_EQ(VertexBuffer_Get(int64_t(b))->writeOffset, 24u);

    // Alpha is truncated and clamped.
    Call("vertex_colour", {R(b), R(0), R(3.0)});
    Call("vertex_colour", {R(b), R(0), R(0)});  // the element is taken: an error, nothing written
    EXPECT_EQ(Message(), "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    // The second vertex starts at 24. Alpha 3.0 was clamped to 255; had the refused call written
    // its alpha 0, this would read 0.
    EXPECT_EQ(At<uint32_t>(b, 24 + 12), 0xFF000000u);
}

TEST_F(VertexBuffers, TwoElementsOfOneKindFillInElementOrder)
{
    Call("vertex_format_begin", {});
    // The two elements are identical, so nothing but their order in the format tells them apart.
    // Each takes two floats, which makes a vertex 16 bytes.
    Call("vertex_format_add_custom", {R(2), R(4)});
    Call("vertex_format_add_custom", {R(2), R(4)});
    const double f = Num("vertex_format_end", {});
    const double b = NewBuffer();
    Call("vertex_begin", {R(b), R(f)});
    Call("vertex_texcoord", {R(b), R(1), R(2)});
    Call("vertex_texcoord", {R(b), R(3), R(4)});
    EXPECT_EQ(Num("vertex_get_number", {R(b)}), 1);
    EXPECT_EQ(At<float>(b, 8), 3.0f);
    // float2 by type alone finds the same elements.
    Call("vertex_float2", {R(b), R(5), R(6)});
    Call("vertex_float2", {R(b), R(7), R(8)});
    EXPECT_EQ(Num("vertex_get_number", {R(b)}), 2);
    // Second vertex at 16, its second element at 24, the second float of that at 28.
    EXPECT_EQ(At<float>(b, 28), 8.0f);
}

TEST_F(VertexBuffers, WriterMisuseIsFatalAndWritesNothing)
{
    const double f = Pct();
    const double b = NewBuffer();
    // The order of the rows matters: the first two run before vertex_begin and the last two after
    // it.
    const struct {
        const char* call;
        std::vector<double> args;
        const char* message;
    } cases[] = {
        {"vertex_position_3d", {b, 1, 2, 3}, "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"vertex_position_3d", {b + 5, 1, 2, 3}, "VERTEX BUILDER: Illegal vertex buffer specified."},
        {"vertex_position_3d", {b, 1, 2}, "VERTEX BUILDER: Illegal argument count"},
        {"vertex_normal", {b, 1, 2, 3}, "VERTEX BUILDER: Vertex format does not contain selected type.\n\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // From here on the buffer is building, so the remaining cases get past the vertex_begin
        // check and fail on the argument count and on the missing normal.
        if (i == 2) Call("vertex_begin", {R(b), R(f)});
        Error_ClearLastRuntimeMessage();
        std::vector<RValue> args;
        for (double d : cases[i].args) args.push_back(R(d));
        Call(cases[i].call, args);
        EXPECT_EQ(Message(), cases[i].message) << cases[i].call;
    }
    // None of the refused calls marked an element as written, so the next vertex starts clean.
    EXPECT_EQ(VertexBuffer_Get(int64_t(b))->writtenMask, 0u);

    // Position twice in one vertex.
    Call("vertex_position_3d", {R(b), R(1), R(2), R(3)});
    Error_ClearLastRuntimeMessage();
    Call("vertex_position_3d", {R(b), R(4), R(5), R(6)});
    EXPECT_EQ(Message(), "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    // The refused second position left the first one in place.
    EXPECT_EQ(At<float>(b, 0), 1.0f);

    // Ending on a half vertex keeps the buffer building.
    Error_ClearLastRuntimeMessage();
    Call("vertex_end", {R(b)});
    EXPECT_EQ(Message(), "Must finish writing vertex before end.");
    // The buffer still holds its building format, so the missing colour and texture coordinates
    // can be added and vertex_end called again.
    EXPECT_EQ(VertexBuffer_Get(int64_t(b))->buildingFormatId, int64_t(f));
    // A packed colour fills the same element as vertex_colour would.
    Call("vertex_argb", {R(b), R(0xFF00FF00)});
    Call("vertex_texcoord", {R(b), R(0), R(0)});
    Error_ClearLastRuntimeMessage();
    Call("vertex_end", {R(b)});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0) << Message();
    // A successful end records the format in formatId, the field a submit depends on.
    EXPECT_EQ(VertexBuffer_Get(int64_t(b))->formatId, int64_t(f));
}

TEST_F(VertexBuffers, BlocksGrowByHalfPlusAVertex)
{
    const double f = Pct();
    const double b = Num("vertex_create_buffer_ext", {R(100)});
    // The 100 bytes asked for become a block of 256.
    EXPECT_EQ(Num("vertex_get_buffer_size", {R(b)}), 256);
    Call("vertex_begin", {R(b), R(f)});
    for (int i = 0; i < 11; ++i) {
        Call("vertex_position_3d", {R(b), R(i), R(0), R(0)});
        Call("vertex_argb", {R(b), R(0)});
        Call("vertex_texcoord", {R(b), R(0), R(0)});
    }
    // 10 vertices fill 240 of 256 bytes; the 11th grows it to 256 + 128 + 24.
    EXPECT_EQ(Num("vertex_get_buffer_size", {R(b)}), 408);
    // The 11th vertex starts at 10 * 24 = 240 and has x = 10, so its data is in the grown block.
    EXPECT_EQ(At<float>(b, 240), 10.0f);
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Num("vertex_get_buffer_size", {R(99)}), -1);
    EXPECT_EQ(Message(), "Vertex Buffer index is out of range");
}

TEST_F(VertexBuffers, BuffersFromScriptBuffers)
{
    const double f = Pct();
    const int source = Buffer_Create(100, BUFFER_FIXED, 1);
    // Each byte holds its own index, so a copied byte tells where it came from.
    for (int i = 0; i < 100; ++i) Buffer_Get(source)->GetData()[i] = uint8_t(i);
    const double b = Num("vertex_create_buffer_from_buffer", {R(source), R(f)});
    const VertexBuffer* v = VertexBuffer_Get(int64_t(b));
    ASSERT_NE(v, nullptr);
    // 100 / 24 gives 4 whole vertices. The 4 bytes left over are copied as well, so the write
    // offset is 100 and not 96.
    EXPECT_EQ(v->vertexCount, 4u);
    EXPECT_EQ(v->writeOffset, 100u);
    EXPECT_EQ(v->capacity, 256u);
    EXPECT_EQ(v->data[99], 99);

    // A format without elements holds no vertices.
    const double empty = Format({});
    // The stride is 0 here, so the vertex count cannot come from dividing by it.
    const double z = Num("vertex_create_buffer_from_buffer", {R(source), R(empty)});
    EXPECT_EQ(VertexBuffer_Get(int64_t(z))->vertexCount, 0u);

    // The ext form copies count vertices from an offset, clamped to the source.
    const double e = Num("vertex_create_buffer_from_buffer_ext", {R(source), R(f), R(90), R(2)});
    const VertexBuffer* ev = VertexBuffer_Get(int64_t(e));
    ASSERT_NE(ev, nullptr);
    // Exactly 2 * 24 bytes, without the 256 seen above.
    EXPECT_EQ(ev->capacity, 48u);
    EXPECT_EQ(ev->vertexCount, 2u);
    EXPECT_EQ(ev->data[0], 90);
    // From offset 90 the source has 10 bytes left, which fill data[0] to data[9]. The rest of the
    // 48 is zero, and the count stays at the 2 asked for.
    EXPECT_EQ(ev->data[10], 0);

    // Zero, a negative count and one too large: 4e9 vertices of 24 bytes are far more than 32 bits
    // can count.
    for (double count : {0.0, -3.0, 4e9}) {
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(Num("vertex_create_buffer_from_buffer_ext", {R(source), R(f), R(0), R(count)}), -1) << count;
        EXPECT_EQ(Message(), "vertex_create_buffer_from_buffer_ext: could not create vertex buffer") << count;
    }
    Error_ClearLastRuntimeMessage();
    Num("vertex_create_buffer_from_buffer", {R(source + 7), R(f)});
    EXPECT_EQ(Message(), "vertex_create_buffer_from_buffer: specified buffer doesn't exists");
    Error_ClearLastRuntimeMessage();
    Num("vertex_create_buffer_from_buffer", {R(source), R(5)});
    EXPECT_EQ(Message(), "vertex_create_buffer_from_buffer: specified vertex format doesn't exist");
    Buffer_DeleteAll();
}


TEST_F(VertexBuffers, LargeSubmissionsSplitIntoWholePrimitives)
{
    const double f = Format({"vertex_format_add_position_3d", "vertex_format_add_normal", "vertex_format_add_colour",
                             "vertex_format_add_texcoord"});
    // 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates.
    ASSERT_EQ(VertexFormat_Find(uint32_t(f))->stride, 36u);
    const double b = Num("vertex_create_buffer_ext", {R(70000 * 36)});
    VertexBuffer* v = VertexBuffer_Get(int64_t(b));
    // Filling in the fields directly gives the state of an ended buffer with 70000 vertices. What
    // the vertices contain does not matter, as the test looks at how they are split.
    v->formatId = int64_t(f);
    v->vertexCount = 70000;
    v->writeOffset = 70000 * 36;

    Call("vertex_submit", {R(b), R(4), R(-1)});
    // These vertices go through the batch, so the draws are not complete until it is flushed.
    VertexBatch_Flush();
    std::vector<GpuCall> draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    // 65535 is divisible by 3, so the first draw ends on a whole triangle: 21845 of them. The
    // remaining 4465 vertices give 1488 triangles, with one vertex left over.
    EXPECT_EQ(draws[0].args[2], 65535 / 3);
    EXPECT_EQ(draws[1].args[2], 4465 / 3);

    m_device.ClearCalls();
    Call("vertex_submit", {R(b), R(5), R(-1)});
    VertexBatch_Flush();
    // With primitive type 5 a buffer of this size is dropped: no draw and no message.
    EXPECT_TRUE(m_device.Draws().empty());
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(VertexBuffers, FrozenBuffersDrawFromTheirDeviceBuffer)
{
    const double f = Pct();
    const double b = NewBuffer();
    Call("vertex_begin", {R(b), R(f)});
    Error_ClearLastRuntimeMessage();
    // Refused because the builder is still open; the buffer goes on building and takes the three
    // vertices below.
    Call("vertex_freeze", {R(b)});
    EXPECT_EQ(Message(), "vertex_freeze: must end the vertex builder first");
    for (int i = 0; i < 3; ++i) {
        Call("vertex_position_3d", {R(b), R(i), R(0), R(0)});
        Call("vertex_argb", {R(b), R(0xFFFFFFFF)});
        Call("vertex_texcoord", {R(b), R(0), R(0)});
    }
    Call("vertex_end", {R(b)});
    Call("vertex_freeze", {R(b)});
    const VertexBuffer* v = VertexBuffer_Get(int64_t(b));
    ASSERT_TRUE(v->frozen);
    // Freezing gives up the block in memory, so from here the vertices can be checked only through
    // what the device drew.
    EXPECT_EQ(v->data, nullptr);
    m_device.ClearCalls();
    Call("vertex_submit", {R(b), R(4), R(-1)});
    // No flush is needed here: a frozen buffer is drawn directly instead of through the batch.
    std::vector<GpuCall> draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].op, "DrawPrimitive");
    // 3 * 24 bytes. The assert also guards the copy below, which reads the x of the third vertex
    // at byte 48.
    ASSERT_EQ(draws[0].bytes.size(), 72u);
    float x;
    std::memcpy(&x, draws[0].bytes.data() + 48, 4);
    EXPECT_EQ(x, 2.0f);

    const struct {
        std::vector<double> args;
        const char* message;
    } refused[] = {
        {{b, 6, -1}, "vertex_submit: Primitive type error."},
        {{b, 0, -1}, "vertex_submit: Primitive type error."},
        {{b + 3, 4, -1}, "vertex_submit: Illegal vertex buffer specified."},
    };
    for (const auto& c : refused) {
        Error_ClearLastRuntimeMessage();
        // Clearing the calls in each round ties the empty draw list to this refusal and not to an
        // earlier submit.
        m_device.ClearCalls();
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        Call("vertex_submit", args);
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(m_device.Draws().empty());
    }
    Error_ClearLastRuntimeMessage();
    // A frozen buffer cannot be built again.
    Call("vertex_begin", {R(b), R(f)});
    EXPECT_EQ(Message(), "Illegal vertex buffer specified");
    // A new buffer has not been through vertex_end, so it is refused for that reason although its
    // index is valid.
    const double fresh = NewBuffer();
    Error_ClearLastRuntimeMessage();
    Call("vertex_submit", {R(fresh), R(4), R(-1)});
    EXPECT_EQ(Message(), "vertex_submit: Must finish with vertex_end() before submitting.");
}

TEST_F(VertexBuffers, ReleaseModeWritersAppendInCallOrder)
{
    const double f = Pct();
    const double b = NewBuffer();
    // This switch is global and not part of the buffer, so it has to be turned back on before the
    // test ends. The fast writers append at the write offset without looking for the element's
    // place, so the calls must follow the order of the format.
    VertexBuffer_SetValidatingWriters(false);
    // Not building: the fast writer's one test refuses it.
    Call("vertex_position_3d", {R(b), R(9), R(9), R(9)});
    Call("vertex_position_3d", {R(b + 40), R(9), R(9), R(9)});
    // Neither the buffer that is not building nor the index without a buffer leads to a write, and
    // the message count checked later shows that both are refused silently.
    EXPECT_EQ(VertexBuffer_Get(int64_t(b))->writeOffset, 0u);
    Call("vertex_begin", {R(b), R(f)});
    for (int i = 0; i < 2; ++i) {
        Call("vertex_position_3d", {R(b), R(i), R(0), R(0)});
        Call("vertex_colour", {R(b), R(0xFF), R(1)});
        Call("vertex_texcoord", {R(b), R(0), R(1)});
    }
    VertexBuffer_SetValidatingWriters(true);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Num("vertex_get_number", {R(b)}), 2);
    EXPECT_EQ(At<float>(b, 24), 1.0f);
    // The second vertex's colour is at 24 + 12. The red 0xFF in the low byte moves to bits 16 to
    // 23, below the full alpha.
    EXPECT_EQ(At<uint32_t>(b, 36), 0xFFFF0000u);
    // Validating again: a second position is refused.
    Call("vertex_position_3d", {R(b), R(0), R(0), R(0)});
    // The call before this one starts a third vertex after the two the fast writers made, so it is
    // accepted; this one repeats its position.
    Call("vertex_position_3d", {R(b), R(0), R(0), R(0)});
    EXPECT_EQ(Message(), "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
}

TEST_F(VertexBuffers, DeletingAFormatLeavesItsBuffersUnsubmittable)
{
    const double f = Pct();
    const double b = NewBuffer();
    Call("vertex_begin", {R(b), R(f)});
    // An empty buffer may be ended, since no vertex is half written.
    Call("vertex_end", {R(b)});
    Call("vertex_format_delete", {R(f)});
    // The buffer keeps the id of its format, and the submit finds no format behind it any more.
    Call("vertex_submit", {R(b), R(4), R(-1)});
    EXPECT_EQ(Message(), "vertex_submit: vertex format invalid");
    Error_ClearLastRuntimeMessage();
    // Deleting does not need the format. The second delete below finds the slot empty and reports
    // it.
    Call("vertex_delete_buffer", {R(b)});
    EXPECT_EQ(VertexBuffer_Get(int64_t(b)), nullptr);
    Call("vertex_delete_buffer", {R(b)});
    EXPECT_EQ(Message(), "vertex_delete_buffer: Invalid vertex buffer specified");
    // The freed slot is taken again.
    EXPECT_EQ(NewBuffer(), b);
}

// Script buffers made from and filled with vertex data: whole vertices, the
// range cut to what the vertex buffer holds, and each misuse reported.
TEST_F(VertexBuffers, ScriptBuffersFromVertexData)
{
    Buffer_RegisterBuiltins();
    // Starts from an empty buffer table, so the index 99 used below stands for no buffer.
    Buffer_DeleteAll();
    const double f = Pct();
    const double b = NewBuffer();
    Call("vertex_begin", {R(b), R(f)});
    for (int i = 0; i < 3; ++i) {
        // x is 1, 2 and 3, so a float read back names the vertex it came from and cannot be
        // mistaken for zeroed memory.
        Call("vertex_position_3d", {R(b), R(i + 1), R(0), R(0)});
        Call("vertex_argb", {R(b), R(0xFF000000 + i)});
        Call("vertex_texcoord", {R(b), R(0), R(0)});
    }
    Call("vertex_end", {R(b)});
    // Copies the bytes, because the offset 10 used below is not aligned for a float.
    auto floatAt = [](int id, int offset) {
        float v = 0;
        std::memcpy(&v, Buffer_Get(id)->GetData() + offset, sizeof v);
        return v;
    };

    const int whole = int(Num("buffer_create_from_vertex_buffer", {R(b), R(BUFFER_GROW), R(4)}));
    ASSERT_GE(whole, 0) << Message();
    EXPECT_EQ(Buffer_Get(whole)->Size(), 72);
    EXPECT_EQ(std::memcmp(Buffer_Get(whole)->GetData(), VertexBuffer_Get(int64_t(b))->data, 72), 0);

    // From vertex 1, five asked for, two left.
    const int part = int(Num("buffer_create_from_vertex_buffer_ext", {R(b), R(BUFFER_FIXED), R(1), R(1), R(5)}));
    ASSERT_GE(part, 0) << Message();
    // Vertices 1 and 2 make 2 * 24 bytes, and their x values are 2 and 3.
    EXPECT_EQ(Buffer_Get(part)->Size(), 48);
    EXPECT_EQ(floatAt(part, 0), 2.0f);
    EXPECT_EQ(floatAt(part, 24), 3.0f);

    // Into a fixed buffer at an offset, clipped to it; a growing one grows.
    const int fixed = Buffer_Create(30, BUFFER_FIXED, 1);
    // 20 bytes remain after offset 10, so the 24 byte vertex is cut short; its x still fits.
    Call("buffer_copy_from_vertex_buffer", {R(b), R(2), R(1), R(fixed), R(10)});
    EXPECT_EQ(floatAt(fixed, 10), 3.0f);
    const int grow = Buffer_Create(4, BUFFER_GROW, 1);
    Call("buffer_copy_from_vertex_buffer", {R(b), R(0), R(3), R(grow), R(8)});
    // The offset 8 plus 3 * 24 bytes. The third vertex then starts at 8 + 48.
    EXPECT_EQ(Buffer_Get(grow)->Size(), 80);
    EXPECT_EQ(floatAt(grow, 8 + 48), 3.0f);

    const double empty = NewBuffer();
    // Each row has one thing wrong. A start of 3 is the first one past the three vertices, and 0
    // and 2048 are refused as alignments.
    const struct {
        const char* call;
        std::vector<double> args;
        const char* message;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {b + 40, 1, 1}, "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {empty, 1, 1}, "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {b, 1, 0}, "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {b, 1, 2048, 0, 1}, "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {b, 1, 1, 0, 0}, "Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {b, 1, 1, 3, 1}, "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {b + 40, 0, 1, double(fixed), 0}, "Illegal Vertex Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {empty, 0, 1, double(fixed), 0}, "Can't copy from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {b, -1, 1, double(fixed), 0}, "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {b, 0, 1, 99, 0}, "Illegal Destination Buffer Index"},
    };
    for (const auto& c : cases) {
        Error_ClearLastRuntimeMessage();
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        RValue& r = Call(c.call, args);
        // Each message begins with the name of the built-in that was called, so the table holds
        // just the part after it.
        EXPECT_EQ(Message(), std::string(c.call) + ": " + c.message);
        // The copy makes no buffer, so the -1 is expected from the two create calls alone.
        if (std::string(c.call) != "buffer_copy_from_vertex_buffer") {
            EXPECT_EQ(r.val, -1) << c.call;
        }
    }

    // Freezing comes last because the cases above need the vertex data in memory.
    Call("vertex_freeze", {R(b)});
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Num("buffer_create_from_vertex_buffer", {R(b), R(1), R(1)}), -1);
    EXPECT_EQ(Message(), "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer.");
    // The message is not cleared in between, but the built-in's name in front keeps the previous
    // one from matching.
    Call("buffer_copy_from_vertex_buffer", {R(b), R(0), R(1), R(fixed), R(0)});
    EXPECT_EQ(Message(), "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer.");
    Buffer_DeleteAll();
}

} // namespace

}  // namespace Function_VertexBuffer_test
