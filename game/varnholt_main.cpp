// Varnholt: the runner linked with the game. The packed archive is part of
// the executable (see the generated varnholt_archive.S); the game's code
// entries fill the link record's code table.
#include <cstdint>

#include "Code/CompiledGameLink.h"
#include "Graphics/PlatformTexture.h"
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
    // The game's texture pages are made when first drawn from, as with
    // "CreateTexturesOnDemand=1" in an options file: a start never decodes
    // the 79 pages (about 900 MB of pixels) that no room has drawn yet. An
    // options file beside the game still decides when it names the key.
    D3DTexture_SetOnDemand(true);
    const int code = WinMain(argc, argv);
    kit::Result_ReleaseAll();
    return code;
}
