// Settings every test starts from: no dialog ever waits for a person, and a
// runtime error ends the running game instead of the test process (tests
// that check the process exit switch this off inside a death test).
#include <gtest/gtest.h>

#include "Main/Runner.h"
#include "Option/Switches.h"

namespace {

class CRunnerTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Runner_InstallHooks();
        g_Switches.headless = true;
        Runner_SetGameChangeWithExit(true);
    }
};

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new CRunnerTestEnvironment);

} // namespace
