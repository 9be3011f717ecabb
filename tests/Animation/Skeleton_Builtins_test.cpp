// The skeleton builtins over the calling instance's record and over
// skeleton sprites.
#include <algorithm>

#include "Animation/SkeletonFixture.h"
#include "Code/ValueArray.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Object/Instance_Table.h"

namespace Skeleton_Builtins_test {

namespace {

// Calls the skeleton builtins by name and checks their results together with what they leave in
// the record, the maps and lists, the vertex batch and the console text. Builtins that work on the
// calling instance get Self() as the last argument of Call, while the listing ones name a sprite
// by index and draw_skeleton_instance names an instance by id. Keys and MapReal read a map back by
// its id: Keys sorts the names, so expected lists must be in sorted order, and gives an empty list
// when the id names no map.
std::vector<std::string> Keys(int32_t mapId)
{
    std::vector<std::string> keys;
    CDS_KeyMap* m = Ds_MapTable().Get(mapId);
    for (KeyMapNode* n = m ? m->FirstNode() : nullptr; n; n = m->NextNode(n))
        keys.push_back(RValue_GetText(&n->entry.key));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The id must name a live map and the key a numeric value. The entry found belongs to the map, so
// it can still be read after the search key is released. A missing key gives -12345, which no test
// here stores.
double MapReal(int32_t mapId, const char* key)
{
    RValue k;
    RValue_SetUndefined(&k);
    RValue_InitString(&k, key);
    const KeyMapEntry* e = Ds_MapTable().Get(mapId)->Find(&k);
    RValue_Release(&k);
    return e ? e->value.val : -12345;
}

// Without a skeleton record each function gives its own "none" result and
// changes nothing: the instance's sprite is a bitmap sprite.
TEST_F(CSkeletonTest, WithoutARecordEachBuiltinGivesItsNoneResult)
{
    Load({Sprite("spr_plain", 8, 8, 0, 0, 1)});
    CInstance* self = Self();
    self->m_spriteIndex = 0;
    // Not 0, because a skeleton_animation_set that works puts image_index back to 0; the 3 checked
    // at the end shows that no reset happened.
    self->m_imageIndex = 3;
    struct Case {
        const char* name;
        std::vector<RValue> args;
        double result;
    };
    // The "none" result differs by function: 0 for some, -1 for others. For
    // skeleton_bone_state_get the -1 is distinct from the 0 it gives when there is a record but no
    // such bone.
    const Case cases[] = {
        {"skeleton_animation_set", {S("walk")}, 0},
        {"skeleton_animation_set_ext", {S("walk"), N(0)}, -1},
        {"skeleton_animation_mix", {S("a"), S("b"), N(1)}, -1},
        {"skeleton_animation_clear", {N(0)}, 0},
        {"skeleton_animation_get_frame", {N(0)}, 0},
        {"skeleton_skin_set", {S("default"), N(0)}, -1},
        {"skeleton_attachment_set", {S("arm"), S("arm")}, -1},
        {"skeleton_collision_draw_set", {N(1)}, -1},
        {"skeleton_bone_state_get", {S("arm"), N(0)}, -1},
        {"skeleton_get_num_bounds", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, c.args, self).val, c.result) << c.name;
    EXPECT_EQ(self->m_imageIndex, 3.0f);
    // Asking must not create a record either.
    EXPECT_EQ(self->m_skeleton, nullptr);
}

// Animations and skins by name through the builtins; setting track 0 puts
// image_index back to 0; names the data lacks change nothing.
TEST_F(CSkeletonTest, AnimationBuiltinsSetAndQueryTracks)
{
    LoadSkeleton();
    CInstance* self = Self();
    self->m_imageIndex = 12;
    EXPECT_EQ(Call("skeleton_animation_set", {S("walk")}, self).val, 1);
    EXPECT_EQ(self->m_imageIndex, 0.0f);
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_animation_get", {}, self))), "walk");
    // Track 2 plays beside track 0, so the plain getter, which reads track 0, still answers "walk"
    // two lines below.
    EXPECT_EQ(Call("skeleton_animation_set_ext", {S("turn"), N(2)}, self).val, 1);
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_animation_get_ext", {N(2)}, self))), "turn");
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_animation_get", {}, self))), "walk");
    Call("skeleton_animation_clear", {N(2)}, self);
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_animation_get_ext", {N(2)}, self))), "");
    Call("skeleton_animation_set", {S("nonesuch")}, self);
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_animation_get", {}, self))), "walk");
    // The last key of "walk" is at 2 s, which is its duration. Frames are duration times the
    // fixture's rate, so "turn" with its last key at 1 s has 1 x 30 = 30.
    EXPECT_EQ(Call("skeleton_animation_get_duration", {S("walk")}, self).val, 2);
    EXPECT_EQ(Call("skeleton_animation_get_frames", {S("turn")}, self).val, 30);
    EXPECT_EQ(Call("skeleton_animation_get_frames", {S("nonesuch")}, self).val, 0);
    EXPECT_NE(m_console.text.find("WARNING: Could not find animation \"nonesuch\"\n"), std::string::npos);
    EXPECT_EQ(std::string(RValue_GetText(&Call("skeleton_skin_get", {N(0), N(0)}, self))), "default");
}

// Bone maps: reading keeps a key the map holds and adds the rest; the root
// has no "parent"; writing takes the keys present.
TEST_F(CSkeletonTest, BoneMapsReadAndWriteBoneValues)
{
    LoadSkeleton();
    CInstance* self = Self();
    const int32_t state = DsMap_CreateEmpty();
    // The arm's own x is 0, so a 99 that survives the read shows the existing key was not
    // overwritten.
    DsMap_AddReal(state, "x", 99);
    EXPECT_EQ(Call("skeleton_bone_state_get", {S("arm"), N(state)}, self).val, 1);
    EXPECT_EQ(MapReal(state, "x"), 99);
    const std::vector<std::string> stateKeys{"angle",       "appliedAngle", "parent",      "worldAngleX",
                                             "worldAngleY", "worldScaleX",  "worldScaleY", "worldSignX",
                                             "worldSignY",  "worldX",       "worldY",      "x",
                                             "xscale",      "y",            "yscale"};
    EXPECT_EQ(Keys(state), stateKeys);

    const int32_t root = DsMap_CreateEmpty();
    EXPECT_EQ(Call("skeleton_bone_data_get", {S("root"), N(root)}, self).val, 1);
    EXPECT_EQ(Keys(root), (std::vector<std::string>{"angle", "length", "x", "xscale", "y", "yscale"}));

    // Only "angle" is in this map, so the bone's rotation becomes 33 while its x keeps the 0 it
    // had.
    const int32_t set = DsMap_CreateEmpty();
    DsMap_AddReal(set, "angle", 33);
    EXPECT_EQ(Call("skeleton_bone_state_set", {S("arm"), N(set)}, self).val, 1);
    EXPECT_EQ(Bone("arm")->rotation, 33.0f);
    EXPECT_EQ(Bone("arm")->x, 0.0f) << "keys the map lacks stay";

    EXPECT_EQ(Call("skeleton_bone_state_get", {S("nobone"), N(state)}, self).val, 0);
    // Neither 9999 nor -1 names a map, so an existing bone still gives 0, the same result as an
    // unknown bone.
    EXPECT_EQ(Call("skeleton_bone_data_set", {S("arm"), N(9999)}, self).val, 0);
    EXPECT_EQ(Call("skeleton_bone_data_get", {S("arm"), N(-1)}, self).val, 0);
    for (int32_t id : {state, root, set}) DsMap_Destroy(id);
}

// Bounds: one four-point box gives [4, "box", 8 coordinates]; an index
// outside gives [0, ""]; the box of the posed skeleton.
TEST_F(CSkeletonTest, BoundsBuiltinsGivePolygonsAndTheBox)
{
    LoadSkeleton();
    CInstance* self = Self();
    self->m_x = 50;
    self->m_y = 40;
    // Drawing poses the skeleton at (50, 40), and the bounds below are read from that pose. The
    // box reaches 10 to each side of the root, hence x from 40 to 60.
    DrawSelf();
    Drawn();
    EXPECT_EQ(Call("skeleton_get_num_bounds", {}, self).val, 1);
    RValue& b = Call("skeleton_get_bounds", {N(0)}, self);
    ASSERT_EQ(RValue_Kind(&b), uint32_t(VALUE_ARRAY));
    // One count, one name and 4 points of 2 coordinates make 10 items. The x values sit at the
    // even indices from 2, each followed by its y.
    ASSERT_EQ(b.pArr->rows[0].length, 10);
    const RValue* e = b.pArr->rows[0].items;
    EXPECT_EQ(e[0].val, 4);
    EXPECT_STREQ(RValue_GetText(&e[1]), "box");
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 2; i < 10; i += 2) minX = std::min(minX, float(e[i].val)), maxX = std::max(maxX, float(e[i].val));
    EXPECT_NEAR(minX, 40, 1e-3);
    EXPECT_NEAR(maxX, 60, 1e-3);

    RValue& none = Call("skeleton_get_bounds", {N(1)}, self);
    ASSERT_EQ(none.pArr->rows[0].length, 2);
    EXPECT_EQ(none.pArr->rows[0].items[0].val, 0);
    EXPECT_STREQ(RValue_GetText(&none.pArr->rows[0].items[1]), "");

    RValue& mm = Call("skeleton_get_minmax", {}, self);
    ASSERT_EQ(mm.pArr->rows[0].length, 4);
    // The first item is the left edge, 50 - 10 = 40, and the last is the bottom edge, 40 + 10 =
    // 50.
    EXPECT_NEAR(mm.pArr->rows[0].items[0].val, 40, 1e-3);
    EXPECT_NEAR(mm.pArr->rows[0].items[3].val, 50, 1e-3);
}

// Attachments: a sprite index shows an attachment made from the sprite;
// -1 clears the slot; the slot's shown name reads back.
TEST_F(CSkeletonTest, AttachmentBuiltinsShowClearAndMakeAttachments)
{
    Load({SkeletonSpriteDesc(SkeletonJson(), SkeletonAtlas()), Sprite("spr_hat", 8, 6, 4, 3, 1)});
    CInstance* self = Self();
    self->m_spriteIndex = 0;
    // Copies the text into a string, so the comparison is by content and does not depend on the
    // result value of a later call.
    auto shown = [&](const char* slot) {
        return std::string(RValue_GetText(&Call("skeleton_attachment_get", {S(slot), N(0)}, self)));
    };
    EXPECT_EQ(shown("arm"), "arm");
    // The type of the second argument picks the meaning: a string names an attachment, while a
    // number is a sprite index, with -1 for none. The attachment made from sprite 1 below takes
    // that sprite's name.
    EXPECT_EQ(Call("skeleton_attachment_set", {S("arm"), N(-1)}, self).val, 1);
    EXPECT_EQ(shown("arm"), "");
    Call("skeleton_attachment_set", {S("arm"), S("arm")}, self);
    EXPECT_EQ(shown("arm"), "arm");
    Call("skeleton_attachment_set", {S("arm"), N(1)}, self);
    EXPECT_EQ(shown("arm"), "spr_hat");
    DrawSelf();
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u) << "the hat in place of the arm; the box draws nothing";
    // The results run opposite to skeleton_attachment_set: -1 when the attachment is made from the
    // bitmap sprite, 1 when sprite 0, itself a skeleton, is refused.
    EXPECT_EQ(Call("skeleton_attachment_create", {S("hat2"), N(1), N(-1), N(0), N(0), N(1), N(1), N(0)}, self).val, -1);
    EXPECT_EQ(Call("skeleton_attachment_create", {S("hat2"), N(0), N(0), N(0), N(0), N(1), N(1), N(0)}, self).val, 1);
    EXPECT_NE(m_console.text.find("ERROR: Sprite 'spr_skel' is not valid for use as an attachment\n"),
              std::string::npos);
}

// Listing: names and slot maps in data order; a sprite of another kind or a
// list that does not exist reports its error and adds nothing.
TEST_F(CSkeletonTest, ListsTakeNamesAndSlotMaps)
{
    Load({SkeletonSpriteDesc(SkeletonJson(), SkeletonAtlas()), Sprite("spr_plain", 8, 8, 0, 0, 1)});
    const int32_t list = DsList_CreateEmpty();
    // The pointer stays usable through the test because the list is only cleared between calls,
    // not destroyed.
    CDS_List* l = Ds_ListTable().Get(list);
    Call("skeleton_animation_list", {N(0), N(list)});
    ASSERT_EQ(l->Size(), 3);
    EXPECT_STREQ(RValue_GetText(l->ValueAt(0)), "turn");
    DsList_ClearById(list);
    Call("skeleton_slot_data", {N(0), N(list)});
    ASSERT_EQ(l->Size(), 3);
    // The list holds one map id per slot, in the order arm, mesh, box, so index 1 is the mesh. Its
    // map has an "attachment" key although that slot names no setup attachment.
    const int32_t mesh = int32_t(l->ValueAt(1)->val);
    EXPECT_EQ(Keys(mesh), (std::vector<std::string>{"attachment", "bone", "name"}));
    DsList_ClearById(list);
    Call("skeleton_skin_list", {N(1), N(list)});
    EXPECT_TRUE(Reported("skeleton_skin_list: Sprite is not a Skeleton"));
    Call("skeleton_slot_data", {N(0), N(list + 7)});
    EXPECT_TRUE(Reported("Data structure with index does not exist."));
    // The list was cleared before the two failing calls, so a size of 0 shows that neither added
    // to it.
    EXPECT_EQ(l->Size(), 0);
}

// draw_skeleton_instance: an id that names no instance reports it and
// draws nothing.
TEST_F(CSkeletonTest, DrawingAMissingInstanceReportsIt)
{
    LoadSkeleton();
    Call("draw_skeleton_instance",
         {N(-1), S("walk"), S("default"), N(0), N(0), N(0), N(1), N(1), N(0), N(0xFFFFFF), N(1)});
    // The message spells the function differently from the builtin called above, and the search
    // needs that exact text.
    EXPECT_NE(m_console.text.find("skeleton_draw_instance: could not find specified instance -1\n"),
              std::string::npos);
    EXPECT_TRUE(Drawn().empty());
}

// draw_skeleton_instance draws a copy of another instance's record with the
// named skin's setup slots, at the given place: a slot the instance emptied
// stays empty; the instance itself keeps its pose.
TEST_F(CSkeletonTest, DrawingAnotherInstanceDrawsACopyOfItsRecord)
{
    LoadSkeleton();
    CInstance* other = Self();
    // The builtin finds its target by id, so the instance must be in the id map before the first
    // draw; it is taken out again at the end.
    Instance_AddToIdMap(other);
    CSkeletonInstance* r = Record();
    // Shown on the instance only. The copy takes its slots from the skin's setup, where the mesh
    // slot is empty, so the mesh's 12 vertices must not appear.
    r->SetAttachment("mesh", "mesh", false);
    // Frame 3 at (7, 8) marks the instance's own pose. The draws ask for frame 5.9 at (200, 100),
    // so a draw that posed the original would change the values checked at the end.
    r->Pose(3, 7, 8, 1, 1, 0, nullptr);
    auto draw = [&](double id) {
        Call("draw_skeleton_instance",
             {N(id), S("walk"), S("default"), N(5.9), N(200), N(100), N(1), N(1), N(0), N(0xFFFFFF), N(1)});
        return Drawn();
    };
    const std::vector<QuadVertex> both = draw(other->m_id);
    EXPECT_EQ(both.size(), 6u) << "the arm; the mesh is no setup attachment";
    for (const QuadVertex& q : both) EXPECT_GT(q.x, 150) << "drawn at x 200";
    // A null name empties the slot. Without the arm nothing is left to draw, as the box gives no
    // vertices.
    r->SetAttachment("arm", nullptr, false);
    EXPECT_EQ(draw(other->m_id).size(), 0u) << "the emptied arm slot stays empty in the copy";
    EXPECT_EQ(r->m_currentFrame, 3);
    EXPECT_EQ(r->Kit()->skeleton->x, 7.0f);
    Instance_RemoveFromIdMap(other);
}

} // namespace

}  // namespace Skeleton_Builtins_test
