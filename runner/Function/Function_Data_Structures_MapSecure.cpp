// ds_map_secure_* builtins: a map's JSON text behind the machine tag, in a
// file of the save area or at a buffer's position.
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsSecure.h"
#include "Function/Function_Data_Structures.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_FileWrite.h"
#include "Host/Host_Files.h"
#include "IO/LoadSave.h"
#include "IO/WriteFailure.h"

FUNCTION_BUILTIN(F_DsMapSecureSave)
{
    DsResult_Real(result, 0.0);
    int32_t mapId = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    std::string path = DsSecure_SavePath(name);
    if (path.empty()) return;
    std::string text = DsSecure_Encode(mapId);
    // The result is 0 whatever happens; a file that could not be written
    // is said on the console.
    if (!Host_MakeParentDirectories(path) || !Host_WriteFileAtomic(path, text.data(), text.size()))
        WriteFailure_Report("ds_map_secure_save", path);
}

FUNCTION_BUILTIN(F_DsMapSecureLoad)
{
    DsResult_Real(result, -1.0);
    std::string path = DsSecure_SavePath(Arg_GetString(args, 0));
    if (path.empty()) return;
    // A file too long for any map's text is refused unread.
    if (Host_FileSize(path) > int64_t(LoadSave_WholeFileLimit)) return;
    std::vector<uint8_t> bytes;
    if (!Host_ReadFile(path, bytes)) return;
    DsResult_Real(result, DsSecure_Decode(bytes.data(), bytes.size()));
}

// The text goes in at the buffer's position without a terminating zero; the
// result is the write's status (0, -1 for a bad or refusing buffer, -2 when
// a fixed buffer has no room).
FUNCTION_BUILTIN(F_DsMapSecureSaveBuffer)
{
    DsResult_Real(result, 0.0);
    int32_t mapId = Arg_GetInt32(args, 0);
    int32_t bufferId = Arg_GetInt32(args, 1);
    std::string text = DsSecure_Encode(mapId);
    RValue value;
    RValue_SetUndefined(&value);
    RValue_InitString(&value, text.c_str());
    int status = Buffer_WriteValue(bufferId, BUFFER_TEXT, &value);
    RValue_Release(&value);
    DsResult_Real(result, status);
}

// Reads from the buffer's position: the tag first (a wrong one stops there),
// then at most the buffer's size less the tag, up to its end.
FUNCTION_BUILTIN(F_DsMapSecureLoadBuffer)
{
    DsResult_Real(result, -1.0);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) return;
    const int rest = buffer->Size() > 80 ? buffer->Size() - 80 : 0;
    std::vector<uint8_t> bytes(80 + (size_t)rest, 0);
    buffer->ReadBytes(bytes.data(), 1, 80);
    if (!DsSecure_CheckMachineTag(reinterpret_cast<const char*>(bytes.data()), 80, DsSecure_MachineId()))
        return;
    const int got = rest > 0 ? buffer->ReadBytes(bytes.data() + 80, 1, rest) : 0;
    DsResult_Real(result, DsSecure_Decode(bytes.data(), 80 + (size_t)got));
}
