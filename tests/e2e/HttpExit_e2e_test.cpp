// A game that ends while an HTTP request is still starting up: the worker
// may be inside the HTTP library's start-up when the process exits, and the
// exit must not tear that library down under it, nor lose what the game
// printed on the way out.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace HttpExit_e2e_test {

namespace {

TEST(HttpExitE2E, AGameEndingDuringItsFirstRequestExitsCleanly)
{
    CEventGame g;
    CBuiltinCalls& create = g.On(0, 0);
    // Port 9 on loopback: the request fails, but only after the library and
    // its TLS layer have started on the worker thread.
    create.Text("http://127.0.0.1:9/").Call("http_get", 1).Drop();
    create.Text("last words").Print();
    create.Call("game_end", 0).Drop();
    for (int i = 0; i < 3; ++i) {
        CGameRun run;
        const CGameRun::Result r = run.Run(g.Game({}), 30);
        ASSERT_EQ(r.exitCode, 0) << "run " << i << "\n" << r.output << r.stderrText;
        EXPECT_NE(r.output.find("last words\n"), std::string::npos) << r.output;
    }
}

} // namespace

}  // namespace HttpExit_e2e_test
