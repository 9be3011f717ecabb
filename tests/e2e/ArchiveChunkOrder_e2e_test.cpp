// A game archive's chunks may come in any order but one: the texture pages
// before the textures that patch them. A game laid out in another order
// draws, plays and runs as the same game in the usual order does.
#include "e2e/ResourceGame.h"

#include <string>
#include <vector>

namespace ArchiveChunkOrder_e2e_test {

using namespace resource_game;

namespace {

CGameRun::Result RunInOrder(const std::vector<std::string>& order)
{
    CArchiveWriter w = ResourceGame();
    w.SetChunkOrder(order);
    CGameRun run;
    return run.Run(w, 30);
}

} // namespace

TEST(ArchiveChunkOrder, AGameInAnotherOrderPlaysAsInTheUsualOne)
{
    const CGameRun::Result usual = RunInOrder({});
    ASSERT_EQ(usual.exitCode, 0) << usual.stderrText;
    ASSERT_EQ(BetweenMarks(usual.output, "@mark"), kDrawnAndPlayed);
    ASSERT_NE(usual.output.find("created\n@mark\n"), std::string::npos) << usual.output;

    const std::vector<std::vector<std::string>> orders = {
        // Every chunk in the reverse of the usual order, but the pages still
        // before the textures: the header, options, code and names last.
        {"AUDO", "TPAG", "TXTR", "STRG", "FUNC", "VARI", "CODE", "ROOM", "OBJT", "TMLN", "FONT", "SHDR", "GLOB",
         "SCPT", "PATH", "BGND", "SPRT", "AGRP", "SOND", "EXTN", "LANG", "OPTN", "GEN8"},
        // Pictures and sounds first.
        {"GEN8", "TPAG", "TXTR", "AUDO", "SOND", "SPRT", "BGND", "FONT"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front() + " first");
        const CGameRun::Result r = RunInOrder(order);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_EQ(BetweenMarks(r.output, "@mark"), kDrawnAndPlayed) << r.stderrText;
        EXPECT_NE(r.output.find("created\n@mark\n"), std::string::npos) << r.output;
    }
}

TEST(ArchiveChunkOrder, TexturesBeforeTheirPagesAreRefused)
{
    const CGameRun::Result r = RunInOrder({"GEN8", "OPTN", "TXTR", "TPAG"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("its TPAG chunk comes after its TXTR chunk"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("game.win"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.output.find("@mark"), std::string::npos);
}

}  // namespace ArchiveChunkOrder_e2e_test
