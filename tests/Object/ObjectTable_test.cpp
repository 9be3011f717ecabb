#include "Object/ObjectFixture.h"

#include "Object/Event.h"

namespace ObjectTable_test {

using archive::ObjectDesc;
using archive::ObjectEventDesc;

namespace {

constexpr char kParentCreate[] = "parent_create";
constexpr char kAwithB[] = "a_with_b";
constexpr char kAwithC[] = "a_with_c";
constexpr char kBaseWithC[] = "base_with_c";
constexpr char kOther[] = "other";

class ObjectTable : public CObjectGame {};

} // namespace

TEST_F(ObjectTable, ParentsNamesAndTheCreateListOfAChild)
{
    // 0 parent (Create), 1 child of 0 without Create, 2 hole, 3 with parent
    // -100, 4 with a parent index that names nothing.
    ObjectDesc parent{.name = "obj_parent", .sprite = int32_t(0x80000005), .depth = -10,
                      .events = {{0, 0, 0}}};
    ObjectDesc child{.name = "obj_child", .solid = true, .parent = 0};
    ObjectDesc alone{.name = "obj_alone", .sprite = -1, .parent = -100};
    ObjectDesc orphan{.name = "obj_orphan", .parent = 77};
    Load({parent, child, std::nullopt, alone, orphan}, {{"brl_Object_obj_parent_Create_0", Entry<kParentCreate>}});

    EXPECT_EQ(Object_GetCount(), 5);
    EXPECT_FALSE(Object_Exists(2));
    EXPECT_STREQ(Object_GetName(2), "<undefined>");
    EXPECT_STREQ(Object_GetName(1), "obj_child");
    EXPECT_EQ(Object_FindByName("obj_alone"), 3);
    EXPECT_EQ(Object_FindByName("OBJ_ALONE"), -1);

    CObjectType* p = ObjectType_Find(0);
    CObjectType* c = ObjectType_Find(1);
    // Bit 31 of the sprite word is dropped while bits 28-30 are clear.
    EXPECT_EQ(p->m_spriteIndex, 5);
    EXPECT_EQ(ObjectType_Find(3)->m_spriteIndex, -1);
    EXPECT_EQ(p->m_depth, -10);
    EXPECT_EQ(c->m_flags, OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_COLLISIONS);
    EXPECT_EQ(c->m_parent, p);
    EXPECT_EQ(ObjectType_Find(3)->m_parent, nullptr);
    EXPECT_EQ(ObjectType_Find(4)->m_parent, nullptr);
    EXPECT_TRUE(c->IsDescendantOf(0));
    EXPECT_FALSE(p->IsDescendantOf(0));
    EXPECT_FALSE(ObjectType_Find(3)->IsDescendantOf(0));

    // The child has no Create of its own but inherits its parent's.
    EXPECT_EQ(c->GetEvent(0, 0), nullptr);
    EXPECT_EQ(c->GetEventInherited(0, 0), p->GetEvent(0, 0));
    ASSERT_EQ(ObjectLists_Count(0, 0), 2);
    EXPECT_EQ(ObjectLists_Items(0, 0)[0], 0);
    EXPECT_EQ(ObjectLists_Items(0, 0)[1], 1);

    // Running the child's Create runs the parent's code as the parent's event.
    CInstance* inst = Make(1);
    Event_PerformSelf(inst, inst, 0, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].code, kParentCreate);
    EXPECT_EQ(Log()[0].object, 0);
    EXPECT_EQ(Log()[0].self, inst->m_id);

    // object_add names the new object after its index.
    const int32_t added = Object_Add();
    EXPECT_EQ(added, 5);
    EXPECT_STREQ(Object_GetName(5), "__newobject5");
    EXPECT_EQ(Object_GetCount(), 6);
    EXPECT_EQ(ObjectType_Find(5)->m_flags, OBJECT_VISIBLE | OBJECT_COLLISIONS);
}

TEST_F(ObjectTable, CollisionHandlersServeTheDescendantsOfTheOtherObject)
{
    // 0 A (with B, with C), 1 Base (A's parent in the second case), 2 B,
    // 3 C (child of B), 4 D (child of C), 5 E (A2: child of Base, with B
    // only), 6 F (handles nothing).
    ObjectDesc a{.name = "A", .events = {{4, 2, 0}, {4, 3, 1}}};
    ObjectDesc base{.name = "Base", .events = {{4, 3, 2}}};
    ObjectDesc b{.name = "B"};
    ObjectDesc c{.name = "C", .parent = 2};
    ObjectDesc d{.name = "D", .parent = 3};
    ObjectDesc e{.name = "E", .parent = 1, .events = {{4, 2, 3}, {4, 6, 3}}};
    ObjectDesc f{.name = "F", .events = {{4, 0, 4}}};
    Load({a, base, b, c, d, e, f},
         {{"a_with_b", Entry<kAwithB>}, {"a_with_c", Entry<kAwithC>}, {"base_with_c", Entry<kBaseWithC>},
          {"e_with_b", Entry<kOther>}, {"f_with_a", Entry<kOther>}});

    struct Case {
        int32_t object, with;
        const char* expected;  // trace name of the handler, null for none
    } cases[] = {
        {0, 2, "a_with_b"},
        {0, 3, "a_with_c"},     // A's own handler for the child wins over the one for B
        {0, 4, "a_with_c"},     // D's nearest ancestor C comes before B
        {5, 3, "base_with_c"},  // E's ancestor's handler for C before E's own for B
        {5, 4, "base_with_c"},
        {0, 1, nullptr},
        {6, 5, nullptr},        // F handles A, not E
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.object << " with " << k.with);
        CEvent* ev = ObjectType_Find(k.object)->GetEventInherited(4, k.with);
        if (!k.expected) {
            EXPECT_EQ(ev, nullptr);
            continue;
        }
        ASSERT_NE(ev, nullptr);
        EXPECT_STREQ(ev->m_code->m_name, k.expected);
    }
    // FindEvent does not widen to the other object's ancestors.
    EXPECT_FALSE(ObjectType_Find(0)->FindEvent(4, 4));
    EXPECT_TRUE(ObjectType_Find(5)->FindEvent(4, 3));

    // One pair per couple with a handler, in the order (object, other).
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < ObjectLists_CollisionPairs().count; ++i)
        pairs.push_back({ObjectLists_CollisionPairs().items[i].a, ObjectLists_CollisionPairs().items[i].b});
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 2}, {0, 3}, {0, 4}, {1, 3}, {1, 4},
                                                               {5, 2}, {5, 3}, {5, 4}, {5, 6}, {6, 0}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(ObjectTable, ReversedHandlersMakeOnePairAndUnsortedSubtypesGrowTheTable)
{
    ObjectDesc a{.name = "A", .events = {{7, 200, 0}, {7, 3, 0}, {4, 1, 0}}};
    ObjectDesc b{.name = "B", .events = {{4, 0, 0}}};
    Load({a, b}, {{"any", Entry<kOther>}});
    ASSERT_EQ(ObjectLists_CollisionPairs().count, 1);
    EXPECT_EQ(ObjectLists_CollisionPairs().items[0].a, 0);
    EXPECT_EQ(ObjectLists_CollisionPairs().items[0].b, 1);
    EXPECT_EQ(ObjectType_Find(0)->m_events[7].count, 201);
    EXPECT_NE(ObjectType_Find(0)->GetEvent(7, 200), nullptr);
    EXPECT_NE(ObjectType_Find(0)->GetEvent(7, 3), nullptr);
    EXPECT_EQ(ObjectType_Find(0)->GetEvent(7, 4), nullptr);
}

TEST_F(ObjectTable, InvalidEventArgumentsAreReportedAndFindNothing)
{
    Load({ObjectDesc{.name = "A", .events = {{0, 0, 0}}}}, {{"any", Entry<kOther>}});
    struct Case { int32_t type, subtype; } cases[] = {{15, 0}, {0, -1}};
    for (const Case& k : cases) {
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(ObjectType_Find(0)->GetEvent(k.type, k.subtype), nullptr);
        EXPECT_STREQ(Error_LastRuntimeMessage(), "Invalid event argument");
    }
}

TEST_F(ObjectTable, PhysicsBlockFollowsTheFormatVersion)
{
    ObjectDesc a{.name = "A", .physics = true, .shape = 0, .density = 2.0f, .friction = 0.7f, .awake = false,
                 .kinematic = true, .points = {{1, 2}, {8, 0}}};
    Load({a}, {}, 8);
    CObjectType* o = ObjectType_Find(0);
    EXPECT_TRUE(o->m_physicsEnabled);
    EXPECT_FLOAT_EQ(o->m_density, 2.0f);
    // Before version 9 the record has no friction, awake or kinematic.
    EXPECT_FLOAT_EQ(o->m_friction, 0.2f);
    EXPECT_EQ(o->m_awake, 1);
    EXPECT_EQ(o->m_kinematic, 0);
    ASSERT_EQ(o->m_shapePointCount, 2);
    EXPECT_FLOAT_EQ(o->m_shapePoints[1].x, 8);
}

TEST_F(ObjectTable, DamagedRecordsFailTheLoadWithoutReadingOutside)
{
    link.Install();
    struct Case {
        const char* what;
        std::function<void(archive::CChunk&)> write;
    } cases[] = {
        {"record offset past the archive", [](archive::CChunk& c) { c.U32(1).U32(0x7FFFFFF0); }},
        {"sixteen event types",
         [](archive::CChunk& c) {
             c.U32(1);
             c.Ref(c.Here() + 4);
             for (int i = 0; i < 20; ++i) c.U32(0);  // fixed fields of a version 16 record
             c.U32(16);
             for (int i = 0; i < 16; ++i) c.U32(0);
         }},
        {"event list past the end",
         [](archive::CChunk& c) {
             c.U32(1);
             c.Ref(c.Here() + 4);
             for (int i = 0; i < 20; ++i) c.U32(0);  // fixed fields of a version 16 record
             c.U32(1);
             c.U32(0x7FFFFFF0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        archive::HeaderDesc header;
        archive::CArchiveWriter w = archive::MinimalArchive(header);
        w.Chunk("OBJT").Data().clear();
        k.write(w.Chunk("OBJT"));
        CLoadedArchive l(w.Build());
        EXPECT_FALSE(l.result);
        EXPECT_FALSE(Object_Exists(0));
        Object_FreeAll();
    }
}

}  // namespace ObjectTable_test
