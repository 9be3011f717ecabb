// The PATH chunk read into the path table, and the polyline each path is
// followed along.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Path/MotionPath.h"
#include "Path/Path.h"
#include "Path/Path_Table.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/ArchiveRooms.h"

namespace Path_Table_test {

using archive::PathDesc;
using archive::PathPointDesc;

namespace {

// Goes through the real archive writer and reader instead of filling the table by hand. An absent
// entry writes an empty slot, so a path's index in the list is its id in the table.
std::unique_ptr<CLoadedArchive> LoadPaths(const std::vector<std::optional<PathDesc>>& paths)
{
    archive::CArchiveWriter w = archive::MinimalArchive();
    archive::WritePaths(w, paths);
    return std::make_unique<CLoadedArchive>(w.Build());
}

struct Point {
    float x, y, speed;
};

Point At(const CMotionPath* p, float t)
{
    Point r{};
    p->GetPosition(t, &r.x, &r.y, &r.speed);
    return r;
}

// The path table is global. Emptying it after each test lets the next one count its ids from 0.
class PathTable : public ::testing::Test {
protected:
    void TearDown() override { Path_ResetAll(); }
};

} // namespace

TEST_F(PathTable, RecordsFillTheirSlotsAndKeepTheirNames)
{
    auto loaded = LoadPaths({PathDesc{.name = "pa", .points = {{0, 0}, {10, 0}}}, std::nullopt,
                             PathDesc{.name = "pc", .kind = 1, .closed = true, .precision = 2}});
    ASSERT_TRUE(loaded->result) << loaded->debug.text;
    // The empty slot 1 still counts, which keeps pc at id 2. Ids 3 and -1 lie just outside the
    // table and answer null in the same way as the empty slot.
    EXPECT_EQ(Path_GetCount(), 3);
    EXPECT_NE(Path_Get(0), nullptr);
    EXPECT_EQ(Path_Get(1), nullptr);
    EXPECT_EQ(Path_Get(3), nullptr);
    EXPECT_EQ(Path_Get(-1), nullptr);
    EXPECT_EQ(Path_Find("pc"), 2);
    // Names are compared with their case.
    EXPECT_EQ(Path_Find("PC"), -1);
    EXPECT_EQ(Path_Get(2)->GetKind(), 1u);
    EXPECT_TRUE(Path_Get(2)->GetClosed());
    EXPECT_EQ(Path_Get(2)->GetPrecision(), 2);
    EXPECT_EQ(Path_Get(2)->GetInternalCount(), 0);
}

TEST_F(PathTable, StraightAndSmoothPolylines)
{
    const std::vector<PathPointDesc> triangle{{0, 0, 100}, {30, 0, 100}, {30, 40, 100}};
    auto loaded = LoadPaths({
        PathDesc{.name = "closed", .closed = true, .points = triangle},
        PathDesc{.name = "open", .closed = false, .points = triangle},
        PathDesc{.name = "smooth1", .kind = 1, .precision = 1, .points = {{0, 0}, {40, 0}, {40, 40}}},
        PathDesc{.name = "smooth2pt", .kind = 1, .points = {{0, 0}, {10, 0}}},
        PathDesc{.name = "slow", .points = {{0, 0, 50}, {10, 0, 50}}},
        PathDesc{.name = "kind7", .kind = 7, .points = {{0, 0}, {3, 4}}},
    });
    ASSERT_TRUE(loaded->result) << loaded->debug.text;
    // A closed straight path returns to its first point: 30 + 40 + 50.
    EXPECT_EQ(Path_Get(0)->GetInternalCount(), 4);
    // The open path below lacks the closing side of 50, the hypotenuse of 30 and 40, and so
    // measures 70.
    EXPECT_FLOAT_EQ(Path_Get(0)->GetLength(), 120);
    EXPECT_FLOAT_EQ(Path_Get(1)->GetLength(), 70);
    // Three points, precision 1: the ends and (P0 + 6 P1 + P2) / 8.
    const CMotionPath* smooth = Path_Get(2);
    ASSERT_EQ(smooth->GetInternalCount(), 3);
    const float len = smooth->GetLength();
    // The middle point is (0 + 240 + 40) / 8 = 35 and (0 + 0 + 40) / 8 = 5. Dividing the length of
    // the first leg by the total gives the exact position at which the path passes through it.
    const Point mid = At(smooth, std::hypot(35.0f, 5.0f) / len);
    EXPECT_NEAR(mid.x, 35, 1e-3);
    EXPECT_NEAR(mid.y, 5, 1e-3);
    // Two points are too few for a curve, so the smooth path keeps just its ends, 10 apart.
    EXPECT_FLOAT_EQ(Path_Get(3)->GetLength(), 10);
    // Half speed everywhere: twice the time.
    EXPECT_FLOAT_EQ(Path_Get(4)->GetTimeLength(), 20);
    // Any kind but 1 is straight.
    EXPECT_FLOAT_EQ(Path_Get(5)->GetLength(), 5);
}

TEST_F(PathTable, PositionsAlongThePath)
{
    auto loaded = LoadPaths({PathDesc{.name = "line", .points = {{0, 0, 100}, {10, 0, 50}, {10, 10, 50}}},
                             PathDesc{.name = "empty"},
                             PathDesc{.name = "repeat", .points = {{5, 5, 100}, {5, 5, 100}, {5, 5, 20}}}});
    ASSERT_TRUE(loaded->result);
    const CMotionPath* line = Path_Get(0);
    const struct {
        float t;
        Point expected;
    } cases[] = {
        {-1, {0, 0, 100}}, {0, {0, 0, 100}}, {0.25f, {5, 0, 75}}, {0.5f, {10, 0, 50}},
        {0.75f, {10, 5, 50}}, {1, {10, 10, 50}}, {3, {10, 10, 50}},
    };
    for (const auto& c : cases) {
        const Point p = At(line, c.t);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.t;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.t;
        EXPECT_FLOAT_EQ(p.speed, c.expected.speed) << c.t;
    }
    // A path without points answers the origin at full speed.
    const Point none = At(Path_Get(1), 0.5f);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.speed, 100);
    // Points in one place: no division by zero, the first point.
    const Point same = At(Path_Get(2), 0.5f);
    EXPECT_EQ(same.x, 5);
    EXPECT_EQ(same.speed, 100);
}

// A record whose points run past the archive is refused, with its slot
// left empty; the table never reads outside.
TEST_F(PathTable, DamagedRecordsAreRefused)
{
    archive::CArchiveWriter w = archive::MinimalArchive();
    archive::WritePaths(w, {PathDesc{.name = "ok", .points = {{0, 0}, {1, 0}}}, PathDesc{.name = "bad", .points = {{0, 0}}}});
    std::vector<uint8_t> bytes = w.Build();
    // The second record's point count (after name, kind, closed, precision).
    const size_t chunk = w.OffsetOf(w.Chunk("PATH").At(0));
    uint32_t record = 0;
    std::memcpy(&record, bytes.data() + chunk + 8, 4);
    const uint32_t huge = 0x10000000;
    std::memcpy(bytes.data() + record + 16, &huge, 4);
    CLoadedArchive loaded(bytes);
    // One damaged record fails the load as a whole, yet the good record read before it stays in
    // the table.
    EXPECT_FALSE(loaded.result);
    EXPECT_NE(loaded.debug.text.find("Path record 1 is damaged"), std::string::npos) << loaded.debug.text;
    EXPECT_NE(Path_Get(0), nullptr);
    EXPECT_EQ(Path_Get(1), nullptr);
}

}  // namespace Path_Table_test
