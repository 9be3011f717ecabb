// The runner alone: runs "data.win" beside the executable or "-game FILE".
#include "Host/Host_Memory.h"
#include "Host/Host_Process.h"
#include "Main/WinMain.h"

int main(int argc, char** argv)
{
    Host_KeepFreedHeap();
    // Through Host_Exit, which knows when the library exit handlers are
    // unsafe to run.
    Host_Exit(WinMain(argc, argv));
}
