// Secure maps saved to and loaded from files and buffers.
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsSecure.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_FileWrite.h"
#include "Host/Host_Files.h"
#include "IO/LoadSave.h"
#include "IO/WriteFailure.h"

int32_t DsSecure_SaveFile(int32_t mapId, const char* name)
{
    std::string path = DsSecure_SavePath(name);
    // A refused name writes nothing and reports nothing here.
    if (path.empty()) return 0;
    std::string text = DsSecure_Encode(mapId);
    // The directories must exist before the file can be written; if making them fails, the write
    // is skipped and the same failure is reported.
    if (!Host_MakeParentDirectories(path) || !Host_WriteFileAtomic(path, text.data(), text.size()))
        WriteFailure_Report("ds_map_secure_save", path);
    return 0;
}

int32_t DsSecure_LoadFile(const char* name)
{
    std::string path = DsSecure_SavePath(name);
    if (path.empty()) return -1;
    // A file too long for any map's text is refused unread.
    if (Host_FileSize(path) > int64_t(LoadSave_WholeFileLimit)) return -1;
    std::vector<uint8_t> bytes;
    if (!Host_ReadFile(path, bytes)) return -1;
    return DsSecure_Decode(bytes.data(), bytes.size());
}

int32_t DsSecure_SaveBuffer(int32_t mapId, int32_t bufferId)
{
    std::string text = DsSecure_Encode(mapId);
    RValue value;
    RValue_SetUndefined(&value);
    // The buffer writer takes an RValue, so the text is wrapped in one that must be released after
    // the write, whatever its status.
    RValue_InitString(&value, text.c_str());
    int status = Buffer_WriteValue(bufferId, BUFFER_TEXT, &value);
    RValue_Release(&value);
    return status;
}

int32_t DsSecure_LoadBuffer(int32_t bufferId)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) return -1;
    // A buffer of 200 bytes leaves 120 after the tag; one of 80 or less leaves 0.
    const int rest = buffer->Size() > 80 ? buffer->Size() - 80 : 0;
    // Zero-filled, so a short read of the tag leaves zeros that cannot match its hex digits.
    std::vector<uint8_t> bytes(80 + (size_t)rest, 0);
    buffer->ReadBytes(bytes.data(), 1, 80);
    if (!DsSecure_CheckMachineTag(reinterpret_cast<const char*>(bytes.data()), 80, DsSecure_MachineId()))
        return -1;
    // Reading starts at the buffer's position, so fewer than rest bytes may arrive. Only those
    // received are passed on, behind the tag that DsSecure_Decode checks again.
    const int got = rest > 0 ? buffer->ReadBytes(bytes.data() + 80, 1, rest) : 0;
    return DsSecure_Decode(bytes.data(), 80 + (size_t)got);
}
