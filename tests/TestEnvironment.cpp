// Settings every test starts from: no dialog ever waits for a person, and a
// runtime error ends the running game instead of the test process (tests
// that check the process exit switch this off inside a death test). The
// heap keeps what it frees, as it does in the programs: a game started
// again and again in one process then reuses its pages instead of faulting
// them in afresh each time.
#include <gtest/gtest.h>

#include "Host/Host_Memory.h"
#include "Main/Runner.h"
#include "Option/Switches.h"

namespace {

class CRunnerTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Host_KeepFreedHeap();
        Runner_InstallHooks();
        g_Switches.headless = true;
        Runner_SetGameChangeWithExit(true);
    }
};

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new CRunnerTestEnvironment);

} // namespace
