#include <gtest/gtest.h>

#include <vector>

#include "Run/Platform_Step.h"

namespace Platform_PauseEvent_test {

// Each step: how many pause events arrive before it, and whether the step
// reads as paused.
TEST(PlatformPauseEvent, EachDeactivationGivesExactlyOnePausedStep)
{
    struct StepCase {
        int events;
        bool paused;
    };
    const std::vector<StepCase> steps = {
        {0, false}, {1, true}, {0, false}, {0, false},
        // Two deactivations within one step give one paused step.
        {2, true}, {0, false},
        // Deactivations in two steps in a row pause both.
        {1, true}, {1, true}, {0, false},
    };
    Platform_ResetPauseState();
    for (size_t i = 0; i < steps.size(); ++i) {
        for (int e = 0; e < steps[i].events; ++e) Platform_RegisterPauseEvent();
        Platform_Step();
        EXPECT_EQ(Platform_IsPaused(), steps[i].paused) << "step " << i;
    }
    Platform_ResetPauseState();
}

}  // namespace Platform_PauseEvent_test
