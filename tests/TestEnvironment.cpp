// Settings every test starts from: no dialog ever waits for a person, and a
// runtime error ends the running game instead of the test process (tests
// that check the process exit switch this off inside a death test). The
// heap keeps what it frees, as it does in the programs: a game started
// again and again in one process then reuses its pages instead of faulting
// them in afresh each time.
//
// Every skipped test is written down, one line each (its name, a tab, its
// reason), in the file BRANTLE_SKIP_LOG names: a skipped test passes in
// GoogleTest's exit status and ctest's count, so the test scripts read
// the file to name skips and, in CI, to fail on them (scripts/test-skips).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
        Switches_Get().headless = true;
        Runner_SetGameChangeWithExit(true);
    }
};

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new CRunnerTestEnvironment);

class CSkipRecord : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        const ::testing::TestResult* result = info.result();
        const char* path = std::getenv("BRANTLE_SKIP_LOG");
        if (!result || !result->Skipped() || !path || !*path) return;
        std::string why;
        for (int i = 0; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.skipped()) {
                why = part.message();
                break;
            }
        }
        for (char& c : why)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
        const std::string line = std::string(info.test_suite_name()) + "." + info.name() + "\t" + why + "\n";
        // One write of the whole line to a file opened for appending: the
        // suites' processes that ctest runs side by side share the file.
        if (FILE* f = std::fopen(path, "a")) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        }
    }
};

const bool s_skipRecord = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CSkipRecord);
    return true;
}();

} // namespace
