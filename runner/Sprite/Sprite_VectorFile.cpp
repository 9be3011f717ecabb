// Vector sprites loaded while the game runs, from a file that holds a
// vector shape block as the archive stores one.
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"

bool CSprite::LoadVectorFile(const char* name, int32_t xOrigin, int32_t yOrigin)
{
    if (!name) return false;
    size_t size = 0;
    void* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    if (!data) return false;
    m_vectorFromArchive = false;
    // The reader checks every count and offset against the block and copies
    // what it keeps, so the file's bytes go once it returns.
    const bool ok = ReadVectorShapes(static_cast<const uint8_t*>(data), size, xOrigin, yOrigin);
    MemoryManager_Free(data);
    return ok;
}
