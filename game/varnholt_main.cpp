// Varnholt: the runner linked with the game. The packed archive is part of
// the executable (see the generated varnholt_archive.S); the game's code
// joins the link record as it is written.
#include <cstdint>

#include "Code/CompiledGameLink.h"
#include "Main/WinMain.h"

extern "C" uint8_t varnholt_archive[];
extern "C" uint8_t varnholt_archive_end[];

int main(int argc, char** argv)
{
    static CompiledGameLink link;
    link.archive = varnholt_archive;
    link.archiveLength = size_t(varnholt_archive_end - varnholt_archive);
    CompiledGameLink_SetSource(&link);
    return WinMain(argc, argv);
}
