// Record builders: the chunks of the archive from plain descriptions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace archive {

// GEN8: header words by version (fields of later versions are written only
// when the version has them).
struct HeaderDesc {
    uint8_t debuggerDisabled = 1;
    uint8_t version = 16;
    std::string configName = "Default";
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    uint64_t value6 = 0;
    uint64_t value8 = 0;
    std::string projectName = "Test";
    uint32_t majorVersion = 1;
    uint32_t windowWidth = 1024;
    uint32_t windowHeight = 768;
    uint32_t infoFlags = 0;
    std::string displayName = "Test Game";
    uint64_t value26 = 0;
    uint64_t featureMask = ~0ull;
    uint32_t steamAppId = 0;
    uint32_t word31 = 0;
    std::vector<uint32_t> roomOrder{};
    float gameSpeed = 60.0f;  // written after the room order (v >= 14, major >= 2)
    std::string tag = "GEN8";  // GEN7 or GENL for an archive of the older generation
};
// Byte offset of the room order for a header version.
size_t HeaderRoomOrderOffset(uint8_t version);
void WriteHeader(CArchiveWriter& w, const HeaderDesc& h, const char* tag = "GEN8");

// OPTN in the newer (marker, version 2) or the older layout.
struct OptionsDesc {
    bool newerLayout = true;
    uint32_t layoutVersion = 2;
    uint64_t flags = 0x10 | 0x200;
    uint32_t valueA = 100;
    uint32_t windowColour = 0xFFFFFF;
    uint32_t colourDepth = 0, resolution = 0, frequency = 0;
    uint32_t valueB = 0, valueC = 0, valueD = 255;
    std::vector<std::pair<std::string, std::string>> constants;
};
// Older layout: word index of an option flag bit (from the flag list above).
void WriteOptions(CArchiveWriter& w, const OptionsDesc& o);

// LANG: the entry names, then per language its name, region and one text
// per entry (nullopt writes the offset 0, no text).
struct LanguageDesc {
    std::string name, region;
    std::vector<std::optional<std::string>> texts;
};
struct LanguagesDesc {
    uint32_t first = 1; // the word before the counts
    std::vector<std::string> entries;
    std::vector<LanguageDesc> languages;
};
void WriteLanguages(CArchiveWriter& w, const LanguagesDesc& table);

// SCPT: one record per script (nullopt leaves a hole): name and code id.
struct ScriptDesc { std::string name; uint32_t codeId = 0; };
void WriteScripts(CArchiveWriter& w, const std::vector<std::optional<ScriptDesc>>& scripts);
// GLOB: the code ids of the global scripts.
void WriteGlobalScripts(CArchiveWriter& w, const std::vector<uint32_t>& codeIds);

// OBJT: one record per object (nullopt leaves a hole). Events are
// (type, subtype, code id) triples; the physics block is written for format
// versions above 5 and friction, awake and kinematic from version 9.
struct ObjectEventDesc { uint32_t type = 0; uint32_t subtype = 0; int32_t codeId = 0; };
struct ObjectDesc {
    std::string name;
    int32_t sprite = -1;
    bool visible = true, solid = false, persistent = false;
    int32_t depth = 0;
    int32_t parent = -100;
    int32_t mask = -1;
    bool physics = false, sensor = false;
    uint32_t shape = 0;
    float density = 0.5f, restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f, angularDamping = 0.1f, friction = 0.2f;
    bool awake = true, kinematic = false;
    std::vector<std::pair<float, float>> points{};
    std::vector<ObjectEventDesc> events{};
    uint32_t eventTypes = 13;  // lists in the record (types 0 .. eventTypes-1)
};
void WriteObjects(CArchiveWriter& w, const std::vector<std::optional<ObjectDesc>>& objects, uint8_t version = 16);

// TPAG: one 22-byte page item per entry; page is its texture page index.
struct PageItemDesc { int16_t x = 0, y = 0, w = 1, h = 1, xo = 0, yo = 0, cw = 1, ch = 1, uw = 1, uh = 1, page = 0; };
// Returns the labels of the items (for records that point at them).
std::vector<Label> WriteTexturePages(CArchiveWriter& w, const std::vector<PageItemDesc>& items);
// TXTR: one record per page with its image bytes (newer records carry a value).
struct TextureDesc { uint32_t flags = 0; uint32_t value = 0; std::vector<uint8_t> image; };
void WriteTextures(CArchiveWriter& w, const std::vector<TextureDesc>& textures, bool newerFormat);

// CODE: entries with their bytecode, in the older layout (version <= 14,
// bytecode inline) or the newer one (shared blob, locals, arguments).
struct CodeDesc {
    std::string name;
    std::vector<uint32_t> bytecode;
    uint16_t locals = 0;
    uint16_t arguments = 0;  // low 13 bits count, top 3 flags
};
// Returns, per entry, the label of its first bytecode word.
std::vector<Label> WriteCode(CArchiveWriter& w, const std::vector<CodeDesc>& entries, bool newerLayout);

// VARI / FUNC: names with their chain of referring instructions. A
// reference names the label of the instruction word whose next word holds
// the link; the writer chains them as the loader expects.
struct VariableDesc {
    std::string name;
    int32_t scope = -1;
    int32_t slot = 0;
    std::vector<Label> references;
    uint32_t topBits = 0;  // added to the top 4 bits of every operand word (its own stay)
};
struct VariableCounts { uint32_t globals = 0, instances = 0, locals = 0; };
void WriteVariables(CArchiveWriter& w, const std::vector<VariableDesc>& vars, bool newerLayout,
                    VariableCounts counts = {});
struct FunctionDesc { std::string name; std::vector<Label> references; };
// The local-variable names of one code entry, in slot order (newer layout).
struct LocalNamesDesc { std::string codeName; std::vector<std::string> names; };
void WriteFunctions(CArchiveWriter& w, const std::vector<FunctionDesc>& functions, bool newerLayout,
                    const std::vector<LocalNamesDesc>& locals = {});

// SOND: one 36-byte record per sound (nullopt leaves a hole). kind: 0 or 1
// in older games; 100 streamed, 101 plain, 102 compressed, 103 decoded on load.
struct SoundDesc {
    std::string name;
    uint32_t kind = 101;
    std::string extension = ".wav";
    std::string fileName;
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    uint32_t group = 0;     // audio group (preload flag for the legacy system)
    int32_t audoIndex = -1; // entry of the AUDO chunk, -1 for none
};
void WriteSounds(CArchiveWriter& w, const std::vector<std::optional<SoundDesc>>& sounds);
// AUDO: one entry per file image (u32 length, then the bytes; nullopt writes
// the offset 0).
void WriteAudio(CArchiveWriter& w, const std::vector<std::optional<std::vector<uint8_t>>>& files);

// An audio-group file ("audiogroup<n>.dat"): the archive container with
// only an AUDO chunk, entry offsets counted from the file's first byte.
std::vector<uint8_t> BuildAudioGroupFile(const std::vector<std::optional<std::vector<uint8_t>>>& files);

// AGRP: one record per audio group holding its name (nullopt leaves a hole);
// group 0 is the archive's own.
void WriteAudioGroups(CArchiveWriter& w, const std::vector<std::optional<std::string>>& names);

// Resource chunks whose readers are not written yet: count-plus-offsets with
// empty records, so the reader sees the list shape.
// A shader record: name, type word, the eight source texts (GLSL ES vertex
// and fragment, GLSL, HLSL 9, a fourth pair; empty writes offset 0), the
// attribute names and, for an extended type word, the tail's version with
// zero blob words.
struct ShaderDesc {
    std::string name;
    uint32_t typeWord = 0x80000001u;
    std::string texts[8];
    std::vector<std::string> attributes;
    int32_t version = 2;
};
// SHDR: a hole (nullopt) writes record offset 0.
void WriteShaders(CArchiveWriter& w, const std::vector<std::optional<ShaderDesc>>& shaders);

void WriteEmptyResourceList(CArchiveWriter& w, const std::string& tag, uint32_t holes = 0);

// The smallest loadable archive: GEN8, OPTN, STRG and the resource chunks
// with no records.
CArchiveWriter MinimalArchive(const HeaderDesc& header = {}, const OptionsDesc& options = {});

} // namespace archive
