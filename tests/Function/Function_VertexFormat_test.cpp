/*
 * Runs the vertex format builtins against a recording GPU device and checks the stored
 * VertexFormat records, the declarations sent to the device and the error reports. A format is
 * opened with begin, filled by the add calls and closed by end, which returns the id that
 * VertexFormat_Find resolves to a record. Whether a format is open carries over from call to call,
 * so the order of calls within a test matters.
 */
#include "Debug/Error_LastMessage.h"
#include "Function/VertexBuilderFixture.h"
#include "Graphics/VertexFormat.h"

namespace Function_VertexFormat_test {

namespace {

using VertexFormats = CVertexBuilderTest;

TEST_F(VertexFormats, FixedElementsLieBackToBackWithTheirDeclaration)
{
    const double id =
        Format({"vertex_format_add_position_3d", "vertex_format_add_colour", "vertex_format_add_texcoord"});
    // 16777216 is 1 << 24, the id expected for the first format made here; later ids count up from
    // it by one.
    EXPECT_EQ(int64_t(id), 16777216);
    const VertexFormat* f = VertexFormat_Find(uint32_t(id));
    ASSERT_NE(f, nullptr);
    // The stride is the sum of the element sizes: 12 bytes for three floats, 4 for the colour and
    // 8 for two floats. The offsets are the running sums 0, 12 and 16.
    EXPECT_EQ(f->stride, 24u);
    ASSERT_EQ(f->elementCount, 3);
    EXPECT_EQ(f->elements[0].offset, 0u);
    EXPECT_EQ(f->elements[1].offset, 12u);
    EXPECT_EQ(f->elements[2].offset, 16u);
    // One bit per element, so three elements give binary 111.
    EXPECT_EQ(f->fullMask, 7u);

    // count, stride, then offset, type, usage, usage index per element.
    const std::vector<GpuCall> made = m_device.CallsNamed("CreateVertexDeclaration");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].args, (std::vector<double>{3, 24, 0, int(GpuElementType::Float3), int(GpuElementUsage::Position), 0,
                                                 12, int(GpuElementType::Colour), int(GpuElementUsage::Colour), 0,
                                                 16, int(GpuElementType::Float2), int(GpuElementUsage::TexCoord), 0}));
    // Ids are never reused.
    EXPECT_EQ(Format({"vertex_format_add_position"}), 16777217.0);
    // Deleting the first format does not give its number back: the next id is 16777218, not
    // 16777216.
    Call("vertex_format_delete", {R(id)});
    EXPECT_EQ(VertexFormat_Find(uint32_t(id)), nullptr);
    EXPECT_EQ(Format({"vertex_format_add_position"}), 16777218.0);
}

TEST_F(VertexFormats, RepeatedUsagesCountTheirUsageIndex)
{
    Call("vertex_format_begin", {});
    // Both elements have the same type and usage, so only the usage index can tell them apart.
    Call("vertex_format_add_custom", {R(2), R(4)});
    Call("vertex_format_add_custom", {R(2), R(4)});
    Num("vertex_format_end", {});
    const std::vector<double> args = m_device.CallsNamed("CreateVertexDeclaration").at(0).args;
    ASSERT_EQ(args.size(), 10u);
    // Each element takes four numbers after count and stride, so the usage index of element i is
    // at 2 + 4 * i + 3: 5 for the first and 9 for the second.
    EXPECT_EQ(args[5], 0);
    EXPECT_EQ(args[9], 1);
}

TEST_F(VertexFormats, ThirtyTwoElementsFitAndTheNextIsRefused)
{
    Call("vertex_format_begin", {});
    for (int i = 0; i < 32; ++i) Call("vertex_format_add_normal", {});
    EXPECT_FALSE(LastReportHas("Too many elements"));
    Call("vertex_format_add_normal", {});
    EXPECT_TRUE(LastReportHas("vertex_format_add_normal(): Too many elements"));
    // Cleared so that the next check sees only the report of its own call. The color spelling
    // reports under the colour name.
    Error_ResetState();
    Call("vertex_format_add_color", {});
    EXPECT_TRUE(LastReportHas("vertex_format_add_colour(): Too many elements"));
    // The refused adds leave the format open and intact, so it still ends with 32 elements of 12
    // bytes and a mask with all 32 bits set.
    const VertexFormat* f = VertexFormat_Find(uint32_t(Num("vertex_format_end", {})));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->elementCount, 32);
    EXPECT_EQ(f->stride, 32u * 12u);
    EXPECT_EQ(f->fullMask, 0xFFFFFFFFu);
}

TEST_F(VertexFormats, MisuseIsReportedAndChangesNothing)
{
    // No format is open while these run. The custom rows therefore also show that bad types and
    // usages are reported ahead of the missing begin, and the last row that a begin with a wrong
    // argument count opens nothing.
    const struct {
        const char* call;
        std::vector<double> args;
        const char* message;
    } cases[] = {
        {"vertex_format_add_texcoord", {}, "vertex_format_add_textcoord(): haven't started a new format."},
        {"vertex_format_end", {}, "vertex_format_end(): Can't end format, you haven't started one yet."},
        {"vertex_format_add_custom", {7, 1}, "vertex_format_add_custom(): illegal types"},
        {"vertex_format_add_custom", {1, 15}, "vertex_format_add_custom(): illegal usage"},
        {"vertex_format_begin", {1}, "vertex_format_begin(): Illegal argument count"},
    };
    for (const auto& c : cases) {
        Error_ResetState();
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        RValue& r = Call(c.call, args);
        EXPECT_TRUE(LastReportHas(c.message)) << c.call;
        // Only begin and end are held to a result of -1; for the add calls the report alone is
        // checked.
        if (std::string(c.call) != "vertex_format_add_custom" && std::string(c.call) != "vertex_format_add_texcoord") {
            EXPECT_EQ(r.val, -1.0) << c.call;
        }
    }
    EXPECT_FALSE(VertexFormat_IsBuilding());
    Call("vertex_format_begin", {});
    Error_ResetState();
    EXPECT_EQ(Num("vertex_format_begin", {}), -1.0);
    EXPECT_TRUE(LastReportHas("vertex_format_begin(): Can't start a new format, still creating another one."));
    // Reports are not fatal.
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

} // namespace

}  // namespace Function_VertexFormat_test
