// A game whose ds_map and string calls take locals, constants and game
// strings as a compiler writes them (each such call is answered from the
// locals where they lie): a key made at run time and held by a local only
// stays that local's through adds, finds, replaces and exists, values are
// stored into locals, dropped and have a constant added; and a local never set, passed to such a
// call, stops the game with the message its push gives.
#include "e2e/GameRun.h"

#include "Code/VMGamePrograms.h"

namespace VMBuiltinLocals_e2e_test {

using namespace vmgames;

namespace {

void Show(CEntry& e)
{
    e.Call("show_debug_message", 1).Pop();
}

void Str(CEntry& e, const char* text)
{
    e.Str(text).a.Conv(vmasm::S, vmasm::V);
}

} // namespace

TEST(VMBuiltinLocals, MapAndStringCallsOnLocalsAnswerAsAGameExpects)
{
    CGame g;
    CEntry& m = g.main;
    // (The locals: m the map, w the key, s a value, t never set.)
    // m = ds_map_create(); w = "k" + string(7)
    m.Call("ds_map_create", 0).Write(kLocal, "m");
    Str(m, "k");
    m.Num(7).Call("string", 1).Op(OP_ADD, vmasm::V, vmasm::V).Write(kLocal, "w");
    // ds_map_add(m, w, 5); s = ds_map_find_value(m, w)
    m.Num(5).Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_add", 3).Pop();
    m.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_find_value", 2).Write(kLocal, "s");
    // ds_map_replace(m, w, s + 1); show(ds_map_find_value(m, w))
    m.Read(kLocal, "s").Int(1).Op(OP_ADD, vmasm::I, vmasm::V);
    m.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_replace", 3).Pop();
    m.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_find_value", 2);
    Show(m);
    // show(ds_map_find_value(m, w) + 2)
    m.Read(kLocal, "w").Read(kLocal, "m").Call("ds_map_find_value", 2).Int(2).Op(OP_ADD, vmasm::I, vmasm::V);
    Show(m);
    // show(ds_map_exists(m, "k7")); show(ds_map_exists(m, "k8"))
    Str(m, "k7");
    m.Read(kLocal, "m").Call("ds_map_exists", 2);
    Show(m);
    Str(m, "k8");
    m.Read(kLocal, "m").Call("ds_map_exists", 2);
    Show(m);
    // w = string_copy(w, 1, 1) + w; show(w); show(string_length(w)); show(s)
    m.Num(1).Num(1).Read(kLocal, "w").Call("string_copy", 3).Read(kLocal, "w").Op(OP_ADD, vmasm::V, vmasm::V);
    m.Write(kLocal, "w").Read(kLocal, "w");
    Show(m);
    m.Read(kLocal, "w").Call("string_length", 1);
    Show(m);
    m.Read(kLocal, "s");
    Show(m);
    // show(ds_map_find_value(m, t))
    m.Read(kLocal, "t").Read(kLocal, "m").Call("ds_map_find_value", 2);
    Show(m);
    m.Call("game_end", 0).Pop();

    CGameRun run("locals_");
    const CGameRun::Result r = run.Run(g.Write(), BrantleSeconds(60));
    const std::string all = r.output + r.debugOutput + r.stderrText;
    EXPECT_NE(r.output.find("6\n8\n1\n0\nkk7\n3\n5\n"), std::string::npos) << all;
    EXPECT_NE(r.exitCode, 0) << all;
    EXPECT_NE(all.find("Variable <undefined>.t(100003, -2147483648) not set before reading it."), std::string::npos)
        << all;
}

} // namespace VMBuiltinLocals_e2e_test
