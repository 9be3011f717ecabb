#include "Host/Host_ProgramPriority.h"

#include <sys/resource.h>

int Host_ProgramPriority_Nice(int level)
{
    switch (level) {
    case -3: return 19;
    case -2: return 2;
    case -1: return 1;
    case 1: return -1;
    case 2: return -10;
    case 3: return -20;
    default: return 0;
    }
}

bool Host_ProgramPriority_Set(int level)
{
    // On this system the nice value of PRIO_PROCESS 0 is the calling
    // thread's, which carries both the process class and the thread level.
    return setpriority(PRIO_PROCESS, 0, Host_ProgramPriority_Nice(level)) == 0;
}
