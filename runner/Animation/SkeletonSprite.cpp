// Loading and freeing a skeleton sprite's data, and listing its contents.
#include "Animation/SkeletonSprite.h"

#include <climits>
#include <cstring>
#include <string>

#include "Animation/SkeletonAtlasPages.h"
#include "Animation/SkeletonKitState.h"
#include "Code/RValue.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// Owns one file's bytes and frees them on leaving scope, so each early return in LoadFiles
// releases both files. It must not be copied: both copies would free the same data.
struct FileBlock {
    void* data = nullptr;
    size_t length = 0;
    ~FileBlock()
    {
        if (data) MemoryManager_Free(data);
    }
};

// The save area is tried first, so a file there takes the place of the bundled one. A length above
// INT_MAX counts as failure because LoadFiles hands it on as an int; the FileBlock still frees the
// bytes.
bool ReadFile(const std::string& name, FileBlock* out)
{
    out->data = LoadSave_ReadSaveFile(name.c_str(), &out->length);
    if (!out->data) out->data = LoadSave_ReadBundleFile(name.c_str(), &out->length);
    return out->data != nullptr && out->length <= size_t(INT_MAX);
}

void AddString(CDS_List* list, const char* text)
{
    RValue v;
    // Gives SetString a defined value to start from instead of stack garbage.
    RValue_SetUndefined(&v);
    RValue_SetString(&v, text);
    list->Add(&v);
    RValue_Release(&v);
}

} // namespace

CSkeletonSprite::CSkeletonSprite() = default;

CSkeletonSprite::~CSkeletonSprite()
{
    Free();
}

// Runs from the destructor and at the start of each load; with no kit it does nothing, so it may
// be called repeatedly.
void CSkeletonSprite::Free()
{
    if (!m_kit) return;
    // The data and the reader built over the atlas go first. The resets are spelled out, rather
    // than left to delete, so that the page texture switch is on only while the atlas is
    // destroyed.
    m_kit->data.reset();
    m_kit->reader.reset();
    SkeletonAtlas_SetFreePageTextures(true);
    m_kit->atlas.reset();
    SkeletonAtlas_SetFreePageTextures(false);
    delete m_kit;
    m_kit = nullptr;
}

// A failed JSON read leaves a kit with an atlas and a reader but no data, so all three are
// checked.
bool CSkeletonSprite::IsValid() const
{
    return m_kit && m_kit->atlas && m_kit->reader && m_kit->data;
}

// The kit keeps ownership: the pointer dies with the next load or Free.
SkSkeletonData* CSkeletonSprite::Data() const
{
    return m_kit ? m_kit->data.get() : nullptr;
}

// The three parts lie back to back, and the caller must pass lengths that stay within the block.
// With jsonLength 100 and atlasLength 40, the atlas text starts at byte 100 and the image at byte
// 140.
bool CSkeletonSprite::LoadFromArchive(const uint8_t* block, size_t jsonLength, size_t atlasLength,
                                      size_t imageLength, int32_t imageWidth, int32_t imageHeight)
{
    Free();
    if (!block || jsonLength > size_t(INT_MAX) || atlasLength > size_t(INT_MAX)) {
        Console_Debug()->Output("Error: %s\n", "skeleton texts too long");
        return false;
    }
    m_kit = new SkeletonKitSprite();
    // The texts are stored as they are: restoring them is the identity.
    const char* json = reinterpret_cast<const char*>(block);
    const char* atlasText = json + jsonLength;
    // Must come before SkAtlas_Create, which is given the page loader that uses this image. It is
    // cleared straight after, so that no later atlas picks it up.
    SkeletonAtlas_SetEmbeddedPage(block + jsonLength + atlasLength, imageLength, imageWidth, imageHeight);
    std::string error;
    m_kit->atlas = SkAtlas_Create(atlasText, int(atlasLength), "", SkeletonAtlas_LoadPageTexture,
                                  SkeletonAtlas_FreePageTexture, &error);
    SkeletonAtlas_ClearEmbeddedPage();
    if (!m_kit->atlas) {
        Console_Debug()->Output("Error: %s\n", error.c_str());
        Free();
        return false;
    }
    m_kit->reader = std::make_unique<SkSkeletonJson>(*m_kit->atlas);
    m_kit->data = m_kit->reader->ReadSkeletonData(json, int(jsonLength));
    // The message belongs to the reader, so the kit is not freed before it is printed. The kit
    // then stays without data until the next Free.
    if (!m_kit->data) {
        Console_Debug()->Output("Error: %s\n", m_kit->reader->error.c_str());
        return false;
    }
    return true;
}

bool CSkeletonSprite::LoadFromFile(const char* path)
{
    if (!path) return false;
    const std::string p(path);
    const size_t sep = p.find_last_of("\\/");
    const std::string directory = sep == std::string::npos ? std::string() : p.substr(0, sep + 1);
    std::string base = sep == std::string::npos ? p : p.substr(sep + 1);
    // The dot is looked for after the directory is cut off, so dots in folder names do no harm.
    // "a.b/hero.v2.json" gives the directory "a.b/" and the base "hero.v2".
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.resize(dot);
    SkeletonAtlas_ClearEmbeddedPage();
    return LoadFiles(base.c_str(), directory.c_str());
}

// The old data is dropped before the files are read, so a failed load leaves the sprite empty. The
// directory is used twice: for the stem of both files and for the atlas's page images.
bool CSkeletonSprite::LoadFiles(const char* name, const char* directory)
{
    Free();
    const std::string stem = std::string(directory ? directory : "") + (name ? name : "");
    FileBlock atlasFile, jsonFile;
    if (!ReadFile(stem + ".atlas", &atlasFile) || !ReadFile(stem + ".json", &jsonFile)) return false;
    m_kit = new SkeletonKitSprite();
    std::string error;
    m_kit->atlas = SkAtlas_Create(static_cast<const char*>(atlasFile.data), int(atlasFile.length),
                                  directory ? directory : "", SkeletonAtlas_LoadPageTexture,
                                  SkeletonAtlas_FreePageTexture, &error);
    if (!m_kit->atlas) {
        Console_Debug()->Output("Error: %s\n", error.c_str());
        Free();
        return false;
    }
    const SkAtlas& atlas = *m_kit->atlas;
    if (!atlas.regions.empty()) {
        const SkAtlasRegion& r = *atlas.regions[0];
        Console_Debug()->Output("First region name: %s, x: %d, y: %d\n", r.name.c_str(), r.x, r.y);
    }
    if (!atlas.pages.empty()) {
        const SkAtlasPage& pg = *atlas.pages[0];
        Console_Debug()->Output("First page name: %s, size: %d, %d\n", pg.name.c_str(), pg.width, pg.height);
    }
    m_kit->reader = std::make_unique<SkSkeletonJson>(atlas);
    m_kit->data = m_kit->reader->ReadSkeletonData(static_cast<const char*>(jsonFile.data), int(jsonFile.length));
    if (!m_kit->data) {
        Console_Debug()->Output("Error: %s\n", m_kit->reader->error.c_str());
        return false;
    }
    Console_Debug()->Output("Default skin name: %s\n",
                           m_kit->data->defaultSkin ? m_kit->data->defaultSkin->name.c_str() : "");
    return true;
}

void CSkeletonSprite::ListAnimations(int32_t listId) const
{
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list || !Data()) return;
    for (const auto& a : Data()->animations) AddString(list, a->name.c_str());
}

void CSkeletonSprite::ListSkins(int32_t listId) const
{
    CDS_List* list = Ds_ListTable().Get(listId);
    if (!list || !Data()) return;
    for (const auto& s : Data()->skins) AddString(list, s->name.c_str());
}

void CSkeletonSprite::ListSlots(int32_t listId) const
{
    CDS_List* list = Ds_ListTable().Get(listId);
    const SkSkeletonData* d = Data();
    if (!list || !d) return;
    for (const SkSlotData& s : d->slots) {
        // A bone index outside the bone list gives an empty name instead of a read past the end.
        const char* bone = s.bone >= 0 && size_t(s.bone) < d->bones.size() ? d->bones[size_t(s.bone)].name.c_str() : "";
        // Each slot gets a new map, and the list receives its id as a real. Nothing here destroys
        // these maps.
        const int32_t map = DsMap_CreateFromPairs(
            {{"name", 0, s.name.c_str()},
             {"bone", 0, bone},
             {"attachment", 0, s.hasAttachment ? s.attachmentName.c_str() : "(none)"}});
        RValue v;
        RValue_SetReal(&v, map);
        list->Add(&v);
    }
}
