// Properties of script objects as a game meets them: prototypes, accessors,
// attributes, definition and deletion, and the property walks.
#include "Javascript/ObjectGame.h"

using namespace objgame;

namespace {

std::string Out(const CGameRun::Result& r)
{
    return r.output;
}

} // namespace

TEST(ObjectPropertyModel, ReadsFollowPrototypesAndOwnWritesShadowThem)
{
    Game g;
    g.properties = {"x", "y", "z"};
    Code m = g.Main();
    // proto = { x: 1 }; o = Object.create(proto); o.y = 2
    m.Num(1).Str("x").Call("@@NewObject@@", 2).Set("a");
    m.Get("a").G("Object").G("Object").Prop("create").CallValue(1).Set("b");
    m.Num(2).Get("b").SetProp("y");
    m.Get("b").Prop("x").PrintText();  // 1 through the prototype
    m.Num(5).Get("b").SetProp("x");    // own x shadows it
    m.Get("b").Prop("x").PrintText();  // 5
    m.Get("a").Prop("x").PrintText();  // the prototype keeps 1
    m.Get("b").Prop("z").Call("@@typeof@@", 1).PrintText();  // undefined
    const auto r = RunGame(g);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"1", "5", "1", "undefined"})) << r.output;
}
