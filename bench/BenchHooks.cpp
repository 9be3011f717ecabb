// The benchmarks run the runner with the same hooks the game installs.
#include "Main/Runner.h"

namespace {

const bool s_hooksInstalled = (Runner_InstallHooks(), true);

} // namespace
