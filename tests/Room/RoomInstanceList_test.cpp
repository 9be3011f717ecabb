// A room's instance list: depth order and the member array kept beside the
// links, which must follow every change of the list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Object/Instance.h"
#include "Room/RoomInstanceList.h"

namespace RoomInstanceList_test {

namespace {

std::vector<CInstance*> Linked(const RoomInstanceList& list)
{
    std::vector<CInstance*> out;
    for (CInstance* i = list.head; i; i = i->m_roomNext) out.push_back(i);
    return out;
}

} // namespace

// After each step the member array is read (so that it is kept), then the
// next step changes the list: the array must show the list as it is now.
TEST(RoomInstanceList, MembersFollowEveryChangeOfTheList)
{
    std::vector<std::unique_ptr<CInstance>> owned;
    auto make = [&](float depth) {
        owned.push_back(std::make_unique<CInstance>(0, 0, 100000 + int32_t(owned.size()), -1, false));
        owned.back()->m_depth = depth;
        return owned.back().get();
    };
    RoomInstanceList list, other;
    CInstance* a = make(10);
    CInstance* b = make(5);
    CInstance* c = make(10);
    CInstance* d = make(0);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<CInstance*> want;
    };
    const Step steps[] = {
        {"empty", [] {}, {}},
        {"a", [&] { list.InsertByDepth(a); }, {a}},
        {"b above a", [&] { list.InsertByDepth(b); }, {b, a}},
        {"c after a at its depth", [&] { list.InsertByDepth(c); }, {b, a, c}},
        {"d appended", [&] { list.Append(d); }, {b, a, c, d}},
        {"b deeper", [&] { b->m_depth = 20; list.InsertByDepth(b); }, {a, c, d, b}},
        {"a out", [&] { list.Unlink(a); }, {c, d, b}},
        {"a out again", [&] { list.Unlink(a); }, {c, d, b}},
        {"c to another list", [&] { other.Append(c); }, {d, b}},
        {"emptied", [&] {
             list.Unlink(d);
             list.Unlink(b);
         }, {}},
        {"a back", [&] { list.InsertByDepth(a); }, {a}},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(s.want, Linked(list)) << s.what;
        EXPECT_EQ(s.want, list.Members()) << s.what;
        EXPECT_EQ(s.want, list.Members()) << s.what << " (kept)";
    }
    EXPECT_EQ(std::vector<CInstance*>{c}, other.Members());
    // A list started again from nothing has no members, whatever it held.
    list.Unlink(a);
    list = RoomInstanceList{};
    EXPECT_TRUE(list.Members().empty());
    list.InsertByDepth(a);
    EXPECT_EQ(std::vector<CInstance*>{a}, list.Members());
    list.Unlink(a);
    other.Unlink(c);
}

}  // namespace RoomInstanceList_test
