// What a test leaves behind (a fatal error's quit and game-end request,
// switches, the run state) is gone before the next test starts.
#include <gtest/gtest.h>

#include "Host/Host_Events.h"
#include "Main/Shell.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Room/Room_Pending.h"
#include "TestReset.h"

namespace TestReset_test {

TEST(TestReset, LeftoverRequestsAndSwitchesAreCleared)
{
    Runner_PostQuit();
    Room_RequestAbort();
    CommandLineSwitches s = Switches_Get();
    s.headless = false;
    s.noAudio = true;
    Switches_Set(s);
    RunState_StartRunning();
    TestReset_RunnerState();
    EXPECT_FALSE(Host_PumpEvents(nullptr));
    EXPECT_EQ(Room_Pending(), RoomRequest::None);
    EXPECT_TRUE(Switches_Get().headless);
    EXPECT_FALSE(Switches_Get().noAudio);
    EXPECT_EQ(RunState_Get().running, 0);
}

}  // namespace TestReset_test
