// A game whose library raises 100,000 asynchronous events from its own
// thread through the entry points handed to its RegisterCallbacks function,
// while the game runs its steps. The game's asynchronous event hands each
// event's map values back to the library, which checks that every event
// came once, in order, on the main thread; once all came, the game prints
// the library's report and ends. Run headless by the runner executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

namespace ExtensionThread_e2e_test {

namespace {

constexpr double kReal = 0, kString = 1;
constexpr int kEvents = 100000;
// The ids of the game's definitions, in the order it makes them.
enum : int { kRegister, kStart, kCheck, kUserEvent, kJoin, kReport };

void DefineAll(CBuiltinCalls& c)
{
    c.Nums({kReal, kReal, kReal, kReal}).Num(4).Num(kReal).Num(0).Text("tl_RegisterCallbacks").Text("testlib.dll");
    c.Call("external_define", 9).Print();
    c.Nums({kReal, kReal}).Text("tl_start_events").Text("testlib.dll").Call("external_define1", 4).Print();
    c.Nums({kReal, kReal, kString, kReal}).Text("tl_check").Text("testlib.dll").Call("external_define3", 6).Print();
    c.Num(kReal).Text("tl_user_event").Text("testlib.dll").Call("external_define0", 3).Print();
    c.Num(kReal).Text("tl_join_events").Text("testlib.dll").Call("external_define0", 3).Print();
    c.Num(kString).Text("tl_report").Text("testlib.dll").Call("external_define0", 3).Print();
}

// ds_map_find_value(async_load, key), async_load read from the instance.
void FindInEvent(CBuiltinCalls& c, const std::string& key)
{
    c.Text(key);
    c.Text("async_load").Num(100000).Call("variable_instance_get", 2);
    c.Call("ds_map_find_value", 2);
}

} // namespace

TEST(ExtensionThreadRun, ALibraryThreadsEventsReachTheGameOnceInOrderOnTheMainThread)
{
    CEventGame g;
    CBuiltinCalls& create = g.On(0, 0);
    DefineAll(create);
    create.Nums({kStart, kEvents}).Call("external_call1", 2).Print();

    // Asynchronous event 70: tl_check(n, square, from).
    CBuiltinCalls& async = g.On(7, 70);
    FindInEvent(async, "from");
    FindInEvent(async, "square");
    FindInEvent(async, "n");
    async.Num(kCheck).Call("external_call3", 4).Drop();

    // Each step performs the user event the library names: 0 once done.
    g.On(3, 0).Num(kUserEvent).Call("external_call0", 1).Call("event_user", 1).Drop();
    CBuiltinCalls& done = g.On(7, 10);
    done.Num(kJoin).Call("external_call0", 1).Drop();
    done.Num(kReport).Call("external_call0", 1).Print();
    done.Call("game_end", 0).Drop();

    CGameRun run;
    std::filesystem::copy_file(BRANTLE_TESTLIB, run.Dir() / "testlib.so");
    const CGameRun::Result r = run.Run(g.Game({}), 120);
    const std::string all = r.output + r.stderrText;
    EXPECT_EQ(r.exitCode, 0) << all;
    EXPECT_NE(r.output.find("0\n1\n2\n3\n4\n5\n1\n"), std::string::npos) << all;
    EXPECT_NE(r.output.find("events 100000, out of order 0, off the main thread 0, bad maps 0\n"), std::string::npos)
        << all.substr(0, 4000);
}

}  // namespace ExtensionThread_e2e_test
