// A game that cuts one-character and empty texts with string_char_at and
// string_copy (answered with records every such answer shares), joins onto
// them in each way the VM can join in place (a local's own append, a sum on
// the stack, the object-model add), and prints every holder at the end: no
// holder's text changed under another, and a later cut still answers the
// same text.
#include "e2e/GameRun.h"

#include "Code/VMGamePrograms.h"

namespace VMStringSingles_e2e_test {

using namespace vmgames;

TEST(VMStringSingles, JoinsOntoSharedOneCharacterTextsLeaveEveryHolderItsText)
{
    CGame g;
    CEntry& m = g.main;
    const auto str = [](CEntry& e, const char* text) { e.Str(text).a.Conv(vmasm::S, vmasm::V); };
    const auto charAt = [&](CEntry& e, const char* text, int16_t at) {
        e.Num(at);
        str(e, text);
        e.Call("string_char_at", 2);
    };
    const auto copy = [&](CEntry& e, const char* text, int16_t at, int16_t count) {
        e.Num(count).Num(at);
        str(e, text);
        e.Call("string_copy", 3);
    };
    const auto join = [&](CEntry& e, const char* text, uint16_t mode = 0) {
        str(e, text);
        e.Op(OP_ADD, vmasm::V, vmasm::V, mode);
    };
    // line = string_char_at("wé", 2); w = line; line = line + "x"
    charAt(m, "w\xC3\xA9", 2);
    m.Write(kLocal, "line").Read(kLocal, "line").Write(kLocal, "w");
    m.Read(kLocal, "line");
    join(m, "x");
    m.Write(kLocal, "line");
    // r = string_copy("aé", 2, 1) + "y" + "z" (a sum on the stack)
    copy(m, "a\xC3\xA9", 2, 1);
    join(m, "y");
    join(m, "z");
    m.Write(kLocal, "r");
    // t = string_copy("abc", 9, 1) + "q" (the empty text), by the object-model add
    copy(m, "abc", 9, 1);
    join(m, "q", 1);
    m.Write(kLocal, "t");
    // prev = string_char_at("k", 1); prev = prev + "k"
    charAt(m, "k", 1);
    m.Write(kLocal, "prev").Read(kLocal, "prev");
    join(m, "k");
    m.Write(kLocal, "prev");
    // w + "|" + line + "|" + r + "|" + t + "|" + prev + "|" + the same cuts again
    m.Read(kLocal, "w");
    join(m, "|");
    m.Read(kLocal, "line").Op(OP_ADD, vmasm::V, vmasm::V);
    join(m, "|");
    m.Read(kLocal, "r").Op(OP_ADD, vmasm::V, vmasm::V);
    join(m, "|");
    m.Read(kLocal, "t").Op(OP_ADD, vmasm::V, vmasm::V);
    join(m, "|");
    m.Read(kLocal, "prev").Op(OP_ADD, vmasm::V, vmasm::V);
    join(m, "|");
    charAt(m, "w\xC3\xA9", 2);
    m.Op(OP_ADD, vmasm::V, vmasm::V);
    copy(m, "a\xC3\xA9", 2, 1);
    m.Op(OP_ADD, vmasm::V, vmasm::V);
    copy(m, "abc", 9, 1);
    m.Op(OP_ADD, vmasm::V, vmasm::V);
    charAt(m, "k", 1);
    m.Op(OP_ADD, vmasm::V, vmasm::V);
    m.PrintAndEnd();

    CGameRun run("singles_");
    const CGameRun::Result r = run.Run(g.Write(), BrantleSeconds(60));
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("\xC3\xA9|\xC3\xA9x|\xC3\xA9yz|q|kk|\xC3\xA9\xC3\xA9k\n"), std::string::npos) << r.output;
}

} // namespace VMStringSingles_e2e_test
