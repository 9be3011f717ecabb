/*
 * Loads skeleton JSON through the KitSkeleton fixture and checks the data that comes out. The
 * first test reads the fixture's own text, the second a small text with weighted vertices and
 * skins given as an array, and the third a table of texts that must be refused. Damaged makes most
 * of the refused texts by changing one piece of the good one, so a row fails for the fault it
 * names. A refused text leaves kit.data null and its reason in kit.error.
 */
#include "Animation/Kit/SkSkeletonJson.h"

#include <string>

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkSkeletonJson_test {

namespace {

// The fixture with one piece of text replaced (which must be there).
std::string Damaged(const std::string& from, const std::string& to)
{
    // Works on a copy and changes the first match alone, so the piece given must be long enough to
    // hit the intended place. Line breaks and indentation inside it must match the fixture
    // exactly.
    std::string json = kKitSkeleton;
    const size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws when given npos. A missing piece returns the text unchanged,
    // which then loads and fails the caller's row as well.
    if (at != std::string::npos) json.replace(at, from.size(), to);
    return json;
}

TEST(SkSkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimations)
{
    KitSkeleton kit;
    ASSERT_TRUE(kit.data) << kit.error;
    const SkSkeletonData& data = *kit.data;
    ASSERT_EQ(data.bones.size(), 2u);
    EXPECT_EQ(data.bones[0].parent, -1);
    EXPECT_EQ(data.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data.bones[1].length, 20);
    EXPECT_FLOAT_EQ(data.bones[1].rotation, 90);
    EXPECT_FLOAT_EQ(data.bones[1].scaleX, 1);  // defaults

    ASSERT_EQ(data.slots.size(), 3u);
    EXPECT_EQ(data.slots[1].bone, 1);
    // Colours are hex pairs in the order red, green, blue, alpha: in ff800080 the green and alpha
    // pairs are 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(data.slots[1].g, 128.0f / 255);
    EXPECT_FLOAT_EQ(data.slots[1].a, 128.0f / 255);
    EXPECT_EQ(data.slots[2].attachmentName, "box");

    ASSERT_EQ(data.skins.size(), 2u);
    ASSERT_TRUE(data.defaultSkin);
    EXPECT_EQ(data.defaultSkin->name, "default");
    const SkAttachment* mesh = data.defaultSkin->GetAttachment(1, "mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->kind, SK_ATTACHMENT_MESH);
    EXPECT_EQ(mesh->triangles.size(), 6u);
    // Counts floats, not vertices: four corners with an x and a y each make 8.
    EXPECT_EQ(mesh->worldVerticesLength, 8);
    const SkAttachment* box = data.defaultSkin->GetAttachment(2, "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, SK_ATTACHMENT_BOUNDING_BOX);
    EXPECT_EQ(data.defaultSkin->GetAttachment(0, "mesh"), nullptr);  // another slot's
    ASSERT_TRUE(data.FindSkin("red"));
    // The name "head" is the key within the slot, while the path names the atlas region, so a skin
    // can show another image under the same name.
    EXPECT_EQ(data.FindSkin("red")->GetAttachment(0, "head")->path, "skin");

    const SkEventData* step = data.FindEvent("step");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->intValue, 7);
    EXPECT_EQ(step->stringValue, "thud");
    EXPECT_FALSE(data.FindEvent("quiet")->hasString);

    ASSERT_EQ(data.animations.size(), 5u);
    EXPECT_EQ(data.animations[0]->name, "turn");  // in the text's order
    EXPECT_FLOAT_EQ(data.FindAnimation("turn")->duration, 1);
    EXPECT_FLOAT_EQ(data.FindAnimation("move")->duration, 2);  // the last key
    EXPECT_EQ(data.FindAnimation("walk"), nullptr);
}

TEST(SkSkeletonJson, WeightedVerticesAndTheSkinArrayFormRead)
{
    // A weighted vertex is a bone count followed by bone index, x, y and weight for each bone. The
    // uvs make two vertices here: the first has (2, 3) on bone 1, the second has (0, 0) on bones 0
    // and 1 at half weight each.
    const std::string json = R"({
      "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 5}],
      "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
      "skins": [{"name": "default", "attachments": {"s": {
        "m": {"type": "mesh", "path": "head", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 0],
              "vertices": [1, 1, 2, 3, 1,  2, 0, 0, 0, 0.5, 1, 0, 0, 0.5]},
        "bb": {"type": "boundingbox", "vertexCount": 1, "vertices": [1, 0, 7, 8, 1]}
      }}}]})";
    KitSkeleton kit(json);
    ASSERT_TRUE(kit.data) << kit.error;
    const SkAttachment* mesh = kit.data->defaultSkin->GetAttachment(0, "m");
    ASSERT_TRUE(mesh);
    // The loader splits the list. Counts and bone indices go to bones, as 1, 1 and then 2, 0, 1;
    // x, y and weight go to vertices, three numbers for each of the three influences, so 9.
    EXPECT_EQ(mesh->bones, (std::vector<int>{1, 1, 2, 0, 1}));
    EXPECT_EQ(mesh->vertices.size(), 9u);

    // World vertices are built from the bones' world transforms, so these must be computed first.
    kit.skeleton->UpdateWorldTransform();
    float world[4];
    SkVertices_ComputeWorldVertices(*mesh, *kit.skeleton->slots[0], world);
    EXPECT_FLOAT_EQ(world[0], 7);  // (2, 3) on bone b at x 5
    EXPECT_FLOAT_EQ(world[1], 3);
    EXPECT_FLOAT_EQ(world[2], 2.5f);  // half on the root at 0, half on b at 5
    EXPECT_FLOAT_EQ(world[3], 0);
}

TEST(SkSkeletonJson, DamagedTextsGiveNoDataAndAReason)
{
    // Some rows lean on the reading order. Without root, arm comes first and its parent is
    // unknown; a bone naming itself as parent is not found either, as parents must precede
    // children. Five numbers for a four-vertex mesh are not the plain 8, so they are read as
    // weighted: [1, 9, 0, 0, 1] names bone 9 of two. Index 4 is one past the last of four
    // vertices.
    const struct {
        std::string json;
        const char* reason;
    } cases[] = {
        {"", "bad JSON"},
        {"{\"bones\": [", "bad JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{}", "no bones"},
        {Damaged(R"({"name": "root"},)", ""), "parent bone not found: root"},
        {Damaged(R"("parent": "root",)", ""), "only the first bone is the root"},
        {Damaged(R"("parent": "root")", R"("parent": "arm")"), "parent bone not found: arm"},
        {Damaged(R"({"name": "root"})", R"({"name": 5})"), "\"name\" is not a string"},
        {Damaged(R"("bone": "arm")", R"("bone": "leg")"), "slot bone not found: leg"},
        {Damaged(R"("color": "ff800080")", R"("color": "ff80zz80")"), "bad colour"},
        {Damaged(R"("x": 10,)", R"("x": 1e999,)"), "out of range"},
        {Damaged(R"("x": 10,)", R"("x": "ten",)"), "not a number"},
        {Damaged(R"("hand": {
        "mesh")", R"("foot": {
        "mesh")"), "skin slot not found: foot"},
        {Damaged(R"("path": "skin")", R"("path": "cape")"), "region not found in the atlas: cape"},
        {Damaged("[0, 1, 2, 2, 3, 0]", "[0, 1, 2, 2, 4, 0]"), "triangle index out of range"},
        {Damaged("[0, 1, 2, 2, 3, 0]", "[0, 1, 2, 2, -1, 0]"), "triangle index out of range"},
        {Damaged("[0, 1, 2, 2, 3, 0]", "[0, 1, 2, 2, 3]"), "multiple of 3"},
        {Damaged("[0, 0, 1, 0, 1, 1, 0, 1]", "[0, 0, 1, 0, 1, 1, 0]"), "odd number of uvs"},
        {Damaged("[0, 0, 4, 0, 4, 4, 0, 4]", "[1, 9, 0, 0, 1]"), "vertex bone index out of range"},
        {Damaged("[0, 0, 4, 0, 4, 4, 0, 4]", "[1, 0, 0, 0, 1]"), "too few vertices"},
        {Damaged("[0, 0, 4, 0, 4, 4, 0, 4]", "[5, 0, 0, 0, 1]"), "bad bone count"},
        {Damaged("[-10, -10, 10, -10, 10, 10, -10, 10]", "[-10, -10, 10]"), "odd number of vertex"},
        {Damaged(R"("type": "boundingbox",)", R"("type": "boundingbox", "vertexCount": 9,)"), "too few"},
        {Damaged(R"("int": 7)", R"("int": 3e10)"), "out of range"},
        {Damaged(R"({"time": 1, "angle": 90})", R"({"time": -1, "angle": 90})"), "key time out of range"},
        {Damaged(R"({"time": 1, "angle": 90})", R"({"time": 1e7, "angle": 90})"), "key time out of range"},
        {Damaged(R"({"time": 2, "x": 8)", R"({"time": -0.5, "x": 8)"), "key time out of range"},
        {Damaged(R"({"time": 1.5, "name": null})", R"({"time": 0.5, "name": null})"), "out of order"},
        {Damaged(R"([{"time": 0.5, "name": "step"}])", R"([{"time": 0.5, "name": "jump"}])"),
         "event not found: jump"},
        {Damaged(R"("bones": {"arm": {"rotate")", R"("bones": {"leg": {"rotate")"), "bone not found: leg"},
        {Damaged(R"("slots": {"hand")", R"("slots": {"foot")"), "slot not found: foot"},
        {Damaged(R"("rotate": [)", R"("rotate": 5, "x": [)"), "is not an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        KitSkeleton kit(c.json);
        EXPECT_FALSE(kit.data);
        // The reason is searched for as a part of the message, so the loader may put more text
        // around it.
        EXPECT_NE(kit.error.find(c.reason), std::string::npos) << kit.error;
    }
}

}  // namespace

}  // namespace SkSkeletonJson_test
