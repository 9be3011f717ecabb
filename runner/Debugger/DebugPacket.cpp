/*
 * Decides whether a request's header holds, reading it through CDebugReader so that short input
 * fails the check.
 */
#include "Debugger/DebugPacket.h"

bool DebugRequest_HeaderValid(const uint8_t* data, int size, int32_t* command)
{
    CDebugReader r(data, size);
    const uint32_t magic = r.U32();
    const uint32_t word = r.U32();
    const uint32_t total = r.U32();
    const int32_t cmd = r.S32();
    if (!r.Ok() || magic != kDebugMagic || word != kDebugHeaderWord) return false;
    if (total != uint32_t(size) || total < uint32_t(kDebugRequestHeader)) return false;
    // Written only on success; a null pointer skips it.
    if (command) *command = cmd;
    return true;
}
