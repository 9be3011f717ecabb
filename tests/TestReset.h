// The runner state every test starts from; a listener applies it before
// each test, and a test may call it to start over within itself.
#pragma once

void TestReset_RunnerState();
