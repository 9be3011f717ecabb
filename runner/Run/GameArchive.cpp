#include "Run/GameArchive_Load.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Archive/ArchiveDamage.h"
#include "Archive/ChunkOrder.h"
#include "Archive/GameArchive.h"
#include "Archive/PageItemRefs.h"

#include "Archive/GameHeader.h"
#include "Background/Background.h"
#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/CompiledGameLink.h"
#include "Code/VariableCounts.h"
#include "Debug/Console.h"
#include "Extension/Extension.h"
#include "Font/Font.h"
#include "Graphics/EmbeddedImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Shader.h"
#include "Graphics/TextureList.h"
#include "IO/HighScore.h"
#include "Language/Language.h"
#include "Object/Object_Table.h"
#include "Option/GameOptions.h"
#include "Particle/Particle.h"
#include "Path/Path.h"
#include "Room/Camera.h"
#include "Room/Room_Table.h"
#include "Run/ArchiveLink.h"
#include "Run/BytecodeChunks.h"
#include "Run/Header_Load.h"
#include "Script/Script_Table.h"
#include "Sound/Audio.h"
#include "Sprite/Sprite.h"
#include "Timeline/TimeLine.h"

void Archive_PreScan(const uint8_t* archive, size_t length)
{
    Archive_SetCurrent(archive, length);
    ArchiveDamage_Clear();
    // The counts are the loaded archive's own: one without a variable chunk
    // has none.
    VARI_SetCounts({0, 0, 0});
    if (!archive) return;
    auto isHeader = [](uint32_t tag) {
        return tag == Archive_Tag("GEN7") || tag == Archive_Tag("GEN8") || tag == Archive_Tag("GENL");
    };
    auto scan = [&](uint32_t tag, size_t at, size_t size) {
        const uint8_t* data = archive + at;
        if (isHeader(tag)) {
            Console_Quiet()->Output("Get Header Information\n");
            Header_PreScan(data, size);
            // Newer archives name variables through the slot tables.
            Code_Variable_SetNewStyleTables(GameHeader_Get().version > 14);
            // The builtins registered next depend on the generation.
            Archive_SetGeneration(tag == Archive_Tag("GEN8") ? 800 : 700);
            Console_Quiet()->Output("InitBRLFunctions\n");
            Link_RegisterBuiltins();
            // The high-score table comes from the save area as the game's
            // builtins arrive.
            HighScore_Load();
        } else if (tag == Archive_Tag("CODE")) {
            Console_Quiet()->Output("Code_Load()\n");
            uint32_t count = 0;
            CArchiveReader(data, size).U32(0, &count);
            // Entry offsets that the chunk cannot hold are not kept.
            if (size_t(count) > (size - 4) / 4) count = 0;
            GameArchive_SetCodeChunk(at, count);
        } else if (tag == Archive_Tag("STRG")) {
            Console_Quiet()->Output("ID_STRG\n");
            Link_ScanStringPool(at, size);
        } else if (tag == Archive_Tag("VARI")) {
            Console_Quiet()->Output("VARI_Load()\n");
            VARI_Link(const_cast<uint8_t*>(data), size, const_cast<uint8_t*>(archive));
            GameArchive_SetVariChunk(at, size / 4);
        }
    };
    // The chunks may come in any order; the header comes first, as the
    // builtins it registers and its version decide how the bytecode's
    // variables are linked.
    size_t header = 0;
    Archive_WalkChunks(archive, length, nullptr, [&](uint32_t tag, size_t at, size_t size) {
        if (header == 0 && size != 0 && isHeader(tag)) {
            header = at;
            scan(tag, at, size);
        }
    });
    // A second chunk of a tag is not read here either (the main pass says why).
    CArchiveChunkOrder order;
    Archive_WalkChunks(archive, length, nullptr, [&](uint32_t tag, size_t at, size_t size) {
        if (size == 0 || !order.Accept(tag, nullptr) || at == header) return;
        scan(tag, at, size);
    });
}

namespace {

void ResetTables()
{
    Console_Quiet()->Output("initialise everything!\n");
    Sound_ClearAll();
    Sprite_Reset();
    Background_FreeAll();
    Path_ResetAll();
    Script_ClearTable();
    Font_ResetAll();
    TimeLine_Init();
    Object_Init();
    Room_Init();
    Options_SetDefaults();
    if (Archive_NewerFormat()) {
        CameraManager_Clear();
        Camera_CreateDefault();
    }
    GameArchive_ClearPassRecords();
}

// Variables of the link record: slot counts, the name tables and the ids of
// the built-in names; then the global-scope object.
void LinkVariables(const CompiledGameLink* link)
{
    int32_t globals = 0, instances = 0;
    if (link && !Link_GlobalScopeExists()) {
        if (link->globalSlotCount > 0) globals = link->globalSlotCount;
        if (link->instanceSlotCount > 0) instances = link->instanceSlotCount;
    }
    // The global object holds every global the bytecode names too: sized
    // from the link record alone, a bytecode game's would have no slots.
    const VariableCounts bytecode = VARI_Counts();
    const int32_t globalObjectSlots =
        std::max({globals, instances, bytecode.globals, bytecode.instances});
    // A bytecode archive has sized and filled the tables from VARI in the
    // pre-scan; only a compiled game's link record sizes them here.
    if (link && link->codeTable) {
        Link_InitVariableTables(globals, instances, 0);
        if (link->variableTable) {
            int32_t i = 0;
            for (LinkNameEntry** e = link->variableTable; *e && i < instances; ++e, ++i)
                Link_RegisterVariable((*e)->name, -1, i);
            i = 0;
            for (LinkNameEntry** e = link->variableTable; *e && i < globals; ++e, ++i)
                Link_RegisterVariable((*e)->name, -5, i);
            for (LinkNameEntry** e = link->variableTable; *e; ++e)
                if ((*e)->id == -1) (*e)->id = Link_BuiltinVariableId((*e)->name);
        }
    }
    if (!Link_GlobalScopeExists()) Link_CreateGlobalScope(globalObjectSlots);
}

// Ids of the link record's names, once every chunk is read.
void LinkNames(const CompiledGameLink* link)
{
    if (!link) return;
    if (link->variableTable)
        for (LinkNameEntry** e = link->variableTable; *e; ++e) (*e)->id = Link_VariableIdOfName((*e)->name);
    if (link->builtinTable)
        for (LinkNameEntry** e = link->builtinTable; *e; ++e) (*e)->id = Link_FunctionIdOfName((*e)->name);
}

void NoteFailure(const std::string& reason)
{
    ArchiveDamage_Note(reason);
}

// A tag as text for a message: bytes that are not printable show as '?'.
std::string PrintableTag(uint32_t tag)
{
    std::string text = Archive_TagText(tag);
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '?';
    return text;
}

// "the TXTR chunk", "the TXTR and AUDO chunks".
std::string ChunkList(const std::vector<std::string>& tags)
{
    std::string text = "the ";
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) text += i + 1 == tags.size() ? " and " : ", ";
        text += tags[i];
    }
    return text + (tags.size() == 1 ? " chunk" : " chunks");
}

// A chunk whose size was made to reach over the chunks after it reads them
// as its own data. Such a chunk ends with a chain of known chunk heads that
// ends where it ends: the reason names it and them; empty when no chunk
// holds such a chain. Only a load that already lacks a chunk it needs
// looks. Each place is tried once, from the chunk's end back to its start:
// a chain from a place is whole when its first link is a known head that
// ends at the chunk's end or at a place already found whole.
std::string SwallowedChunks(const uint8_t* archive, size_t length)
{
    std::string found;
    Archive_WalkChunks(archive, length, nullptr, [&](uint32_t tag, size_t at, size_t size) {
        if (!found.empty() || size < 8) return;
        const uint8_t* data = archive + at;
        auto word = [&](size_t p) {
            uint32_t v;
            std::memcpy(&v, data + p, 4);
            return v;
        };
        std::vector<bool> whole(size, false);
        size_t first = size;
        for (size_t p = size - 8 + 1; p-- > 0;) {
            const uint32_t inner = word(p), innerSize = word(p + 4);
            if (!Archive_IsKnownChunk(inner) || innerSize > size - p - 8) continue;
            const size_t next = p + 8 + innerSize;
            if (next == size || whole[next]) {
                whole[p] = true;
                first = p;
            }
        }
        if (first == size) return;
        std::vector<std::string> tags;
        for (size_t p = first; p < size && tags.size() < Archive_KnownChunkCount(); p += 8 + word(p + 4)) {
            const std::string text = Archive_TagText(word(p));
            if (std::find(tags.begin(), tags.end(), text) == tags.end()) tags.push_back(text);
        }
        found = "its " + PrintableTag(tag) + " chunk runs over " + ChunkList(tags) + " after it";
    });
    return found;
}

bool Dispatch(uint32_t tag, uint8_t* data, size_t size, uint8_t* archive)
{
    const bool newAudio = Options_Get().Flag(Option_NewAudio);
    if (tag == Archive_Tag("GEN7") || tag == Archive_Tag("GENL")) {
        Archive_SetGeneration(700);
        return Header_Load(data, size);
    }
    if (tag == Archive_Tag("GEN8")) return Header_Load(data, size);
    // Options whose constants run past the chunk or name no text are damage
    // that would otherwise load unnoticed.
    if (tag == Archive_Tag("OPTN")) return Options_Load(data, size);
    if (tag == Archive_Tag("LANG")) return Language_Load(data, size);
    if (tag == Archive_Tag("EXTN")) return Extension_Load(data, size);
    if (tag == Archive_Tag("SOND")) return newAudio ? Audio_Load(data, size, archive) : Sound_Init(data, size, archive);
    if (tag == Archive_Tag("AGRP")) return newAudio ? AudioGroup_Load(data, size, archive) : true;
    if (tag == Archive_Tag("SPRT")) return Sprite_Load(data, size, archive);
    if (tag == Archive_Tag("BGND")) return Background_Load(data, size, archive);
    if (tag == Archive_Tag("PATH")) return Path_Load(data, size, archive);
    if (tag == Archive_Tag("SCPT")) return Script_Load(data, size, archive);
    if (tag == Archive_Tag("GLOB")) {
        CArchiveReader c(data, size);
        uint32_t count = 0;
        if (!c.U32(0, &count) || !c.Has(4, size_t(count) * 4)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            c.U32(4 + 4 * size_t(i), &id);
            GameArchive_AddGlobalScript(id);
        }
        return true;
    }
    if (tag == Archive_Tag("SHDR")) return Shader_Load(data, size);
    if (tag == Archive_Tag("FONT")) return Font_Load(data, size, archive);
    if (tag == Archive_Tag("TMLN")) return TimeLine_Load(data, size, archive);
    if (tag == Archive_Tag("OBJT")) return Object_Load(data, size, archive);
    if (tag == Archive_Tag("ROOM")) return Room_LoadChunk(data, size, archive);
    if (tag == Archive_Tag("TPAG")) {
        GameArchive_SetTexturePageList(size_t(data - archive), size);
        return true;
    }
    if (tag == Archive_Tag("CODE")) return CODE_Load(data, size, archive);
    if (tag == Archive_Tag("FUNC")) return FUNC_Load(data, size, archive), true;
    if (tag == Archive_Tag("TXTR")) return TXTR_Load(data, size);
    if (tag == Archive_Tag("AUDO")) return newAudio ? Audio_WAVs(data, size, archive, 0) : Wave_Init(data, size, archive);
    if (tag == Archive_Tag("EMBI")) {
        EmbeddedImage_Load(data, size);
        Particle_LoadShapeImages();
        return true;
    }
    const std::string text = Archive_TagText(tag);
    for (const char* t : {"STRG", "VARI", "DAFL", "HELP", "RASP", "PSPS", "STAT"})
        if (text == t) return true;
    Console_Debug()->Output("unknown Chunk %s:%d\n", Archive_TagText(tag).c_str(), int(tag));
    NoteFailure("unknown chunk " + PrintableTag(tag));
    return false;
}

} // namespace

const std::string& Archive_LoadFailure()
{
    return ArchiveDamage_First();
}

bool Archive_LoadChunks(uint8_t* archive, size_t length)
{
    Archive_SetCurrent(archive, length);
    ResetTables();
    Code_ResetEntryChecks();
    Archive_ClearPageItems();
    LinkVariables(GameArchive_Get().link);
    if (!archive) {
        NoteFailure("there is no game data");
        return false;
    }

    bool result = true;
    auto read = [&](uint32_t tag, size_t at, size_t size) {
        if (Dispatch(tag, archive + at, size, archive)) return;
        result = false;
        NoteFailure("its " + PrintableTag(tag) + " chunk could not be read");
    };
    // The chunks may come in any order. The options decide how the sounds
    // are read, so they are read before every other chunk; the audio data
    // is bound to the sounds once every sound is read.
    size_t options = 0, optionsSize = 0, audio = 0, audioSize = 0;
    bool texturesRead = false;
    Archive_WalkChunks(archive, length, nullptr, [&](uint32_t tag, size_t at, size_t size) {
        if (tag == Archive_Tag("OPTN") && size != 0 && options == 0) {
            options = at;
            optionsSize = size;
        }
    });
    if (options != 0) read(Archive_Tag("OPTN"), options, optionsSize);

    ArchiveWalkEnd end;
    CArchiveChunkOrder order;
    const bool walked = Archive_WalkChunks(archive, length, &end, [&](uint32_t tag, size_t at, size_t size) {
        Console_Quiet()->Output("Process Chunk: %s   %d\n", Archive_TagText(tag).c_str(), int(size));
        if (size == 0) return;
        std::string misplaced;
        if (!order.Accept(tag, &misplaced)) {
            Console_Debug()->Output("The game archive is damaged: %s\n", misplaced.c_str());
            result = false;
            NoteFailure(misplaced);
            return;
        }
        if (tag == Archive_Tag("TXTR")) texturesRead = true;
        if (at == options) return;
        if (tag == Archive_Tag("AUDO")) {
            audio = at;
            audioSize = size;
            return;
        }
        read(tag, at, size);
    });
    if (!walked) return true;
    if (audio != 0) read(Archive_Tag("AUDO"), audio, audioSize);
    if (end.truncated) {
        // The chunk is named by its tag; a file that stops inside the tag
        // itself gives the offset instead.
        const std::string where = end.hasTag ? "its " + PrintableTag(end.tag) + " chunk"
                                             : "a chunk head at offset " + std::to_string(end.at);
        Console_Debug()->Output("The game archive ends inside %s\n", where.c_str());
        NoteFailure("it ends inside " + where);
        result = false;
    }
    if (end.untagged) {
        Console_Debug()->Output("The game archive has no chunk tag at offset %zu\n", end.at);
        NoteFailure("it has no chunk tag at offset " + std::to_string(end.at));
        result = false;
    }
    // Pages and sounds that need a chunk the archive does not have: it was
    // lost, most often inside another chunk whose size reaches over it.
    std::string missing;
    const GameArchiveState& state = GameArchive_Get();
    if (!texturesRead && state.texturePageList &&
        CArchiveList(Archive_Current(), state.texturePageList, state.texturePageListSize).Count() > 0)
        missing = "its TPAG chunk lists texture page entries, but it has no TXTR chunk";
    const bool newAudio = Options_Get().Flag(Option_NewAudio);
    if (missing.empty() && audio == 0 &&
        (newAudio ? Audio_SoundsNameArchiveAudio() : SoundList_NamesArchiveAudio()))
        missing = "its SOND chunk names audio entries, but it has no AUDO chunk";
    if (!missing.empty()) {
        const std::string swallowed = SwallowedChunks(archive, length);
        const std::string reason = swallowed.empty() ? missing : swallowed;
        Console_Debug()->Output("The game archive is damaged: %s\n", reason.c_str());
        NoteFailure(reason);
        result = false;
    }
    const std::string pages =
        Archive_CheckPageItems(Archive_Current(), GameArchive_Get().texturePageList, GameArchive_Get().texturePageListSize);
    if (!pages.empty()) {
        Console_Debug()->Output("The game archive is damaged: %s\n", pages.c_str());
        NoteFailure(pages);
        result = false;
    }
    Archive_ClearPageItems();
    LinkNames(GameArchive_Get().link);
    Code_CheckLoadedEntries();
    // Damage the pre-scan met (the bytecode's links) fails the load too.
    return result && ArchiveDamage_First().empty();
}

bool LoadGameData()
{
    Console_Quiet()->Output("LoadGameData()\n");
    return Archive_LoadChunks(GameArchive_Get().image, GameArchive_Get().length);
}

bool TXTR_Load(const uint8_t* chunk, size_t size)
{
    const GameArchiveState& g = GameArchive_Get();
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    const uint32_t count = list.Count();
    GameArchive_ResetTextureIds(count);
    // Each page has an image of its own inside the archive: a record outside
    // it, or two records naming one image, is damage (the second would draw
    // the first's picture).
    bool damaged = false;
    std::set<uint32_t> images;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0, flags = 0, value = 0, image = 0;
        if (!list.Record(i, &record)) damaged = true;
        if (record == 0) continue;
        const size_t imageWord = Archive_NewerFormat() ? 8 : 4;
        if (!a.U32(record, &flags) || !a.U32(record + imageWord, &image) || !a.Has(image, 1) ||
            !images.insert(image).second) {
            Console_Debug()->Output("Texture page %u is damaged\n", i);
            damaged = true;
            continue;
        }
        if (Archive_NewerFormat()) a.U32(record + 4, &value);
        // The image may lie anywhere up to the archive's end; it is bounded
        // by that end, not by the chunk.
        const int id = TextureList_CreateFromImage(a.Base() + image, a.Length() - image);
        GameArchive_SetTextureId(i, id);
        // A page whose image cannot be read is named now, or when first
        // drawn from if pages are made on demand.
        if (PlatformTexture* texture = TextureList_GetHandle(id))
            texture->page = int(i);
        else
            Console_Output()->Output("Texture page %u cannot be drawn: its image data is damaged\n", i);
        (void)flags;
    }
    if (g.texturePageList) {
        CArchiveList pages(a, g.texturePageList, g.texturePageListSize);
        for (uint32_t i = 0; i < pages.Count(); ++i) {
            uint32_t item = 0;
            if (!pages.Record(i, &item) || item == 0 || !a.Has(item, 22)) continue;
            uint16_t raw = 0;
            a.U16(item + 20, &raw);
            const int16_t page = static_cast<int16_t>(raw);
            if (page < 0 || uint32_t(page) >= count) {
                Console_Debug()->Output("what!!!!\n");
                continue;
            }
            uint16_t id = static_cast<uint16_t>(g.textureIds[size_t(page)]);
            // An entry whose rectangle runs off its page would draw what
            // lies past the page's edge: it is named and draws nothing.
            if (const TextureEntry* e = TextureList_GetEntry(g.textureIds[size_t(page)]);
                e && e->width > 0 && e->height > 0) {
                uint16_t box[4] = {};
                for (size_t k = 0; k < 4; ++k) a.U16(item + 2 * k, &box[k]);
                const int32_t x = int16_t(box[0]), y = int16_t(box[1]), w = int16_t(box[2]), h = int16_t(box[3]);
                if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > e->width || y + h > e->height) {
                    Console_Output()->Output("Texture page entry %u lies outside texture page %d and is not drawn\n",
                                            i, int(page));
                    id = 0xFFFF;
                }
            }
            uint8_t* p = const_cast<uint8_t*>(a.Base()) + item + 20;
            p[0] = static_cast<uint8_t>(id);
            p[1] = static_cast<uint8_t>(id >> 8);
        }
    }
    return !damaged;
}

bool DebugInfo_Load(const uint8_t* data, size_t length)
{
    const GameArchiveState& g = GameArchive_Get();
    // A chunk the block lacks keeps its offset.
    size_t dbgi = g.debugDbgi, scpt = g.debugScpt, inst = g.debugInst;
    uint32_t instCount = g.debugInstCount;
    Archive_WalkChunks(data, length, nullptr, [&](uint32_t tag, size_t at, size_t size) {
        Console_Quiet()->Output("Process Chunk: %s   %d\n", Archive_TagText(tag).c_str(), int(size));
        if (size < 4) return;
        if (tag == Archive_Tag("DBGI")) dbgi = at + 4;
        else if (tag == Archive_Tag("SCPT")) scpt = at + 4;
        else if (tag == Archive_Tag("INST")) {
            inst = at + 4;
            CArchiveReader(data, length).U32(at, &instCount);
        }
    });
    GameArchive_SetDebugChunks(dbgi, scpt, inst, instCount);
    return true;
}

void GameData_Free()
{
    delete GameArchive_Get().link;
    GameArchive_Free();
    ArchiveDamage_Clear();
    Archive_SetCurrent(nullptr, 0);
}
