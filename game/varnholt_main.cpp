// Varnholt: the runner linked with the game. The packed archive is part of
// the executable (see the generated varnholt_archive.S); the game's code
// entries fill the link record's code table.
#include <cstdint>

#include "Code/CompiledGameLink.h"
#include "Host/Host_Memory.h"
#include "Main/WinMain.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

extern "C" uint8_t varnholt_archive[];
extern "C" uint8_t varnholt_archive_end[];

int main(int argc, char** argv)
{
    // Freed memory stays with the heap for the next frame's allocations.
    Host_KeepFreedHeap();
    const CompiledGameLink& link =
        kit::Link_Record(varnholt_archive, size_t(varnholt_archive_end - varnholt_archive));
    CompiledGameLink_SetSource(&link);
    const int code = WinMain(argc, argv);
    kit::Result_ReleaseAll();
    return code;
}
