#include "Host/Host_ProcessBarrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool Register()
{
    const long supported = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) ||
        !(supported & MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED))
        return false;
    return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

} // namespace

bool Host_ProcessBarrierReady()
{
    static const bool ready = Register();
    return ready;
}

// Registered while the process has one thread: registering later waits for
// the scheduler to pass through every processor (tens of milliseconds here).
namespace {
[[maybe_unused]] const bool g_readyAtStart = Host_ProcessBarrierReady();
} // namespace

void Host_ProcessBarrier()
{
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
}
