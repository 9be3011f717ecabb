/*
 * Replaces a stream's contents with a file's bytes from an offset onward, looking in the save area
 * before the bundle. The old buffer is released first, so a failed load leaves the stream empty.
 */
#include <cstring>

#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/MemoryStream.h"

void MemoryStream::LoadFile(const char* name, int64_t offset)
{
    FreeOwnedBuffer();
    m_buffer = nullptr;
    m_size = 0;
    m_notOwned = false;

    size_t length = 0;
    void* data = nullptr;
    if (name && LoadSave_SaveFileExists(name))
        data = LoadSave_ReadSaveFile(name, &length);
    else if (name && LoadSave_BundleFileExists(name))
        data = LoadSave_ReadBundleFile(name, &length);
    if (!data) return;

    // An offset outside the file leaves the stream empty rather than giving
    // it a negative size.
    if (offset >= 0 && uint64_t(offset) < length) {
        // For a 10-byte file, offset 4 keeps 6 bytes; offset 10 never gets here.
        const size_t size = length - size_t(offset);
        m_buffer = static_cast<uint8_t*>(MM_Alloc(size, true));
        std::memcpy(m_buffer, static_cast<const uint8_t*>(data) + offset, size);
        m_size = int64_t(size);
    }
    MemoryManager_Free(data);
}
