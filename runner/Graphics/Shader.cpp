/*
 * Reads shader records from the current archive, builds their GLSL sources on the device and keeps
 * them in one table. Shader_Load drives this: each record passes through ReadRecord, Shader_Create
 * and Shader_Compile, which ends by building the uniform table that the lookups search. Names,
 * texts and blobs are kept as pointers and not copied, so the archive must outlive the records. A
 * shader that does not build keeps its place with hasError set, whereas a record reaching outside
 * the archive fails the whole load.
 */
#include "Graphics/Shader.h"

#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Graphics/Shader_Table.h"

namespace {

struct ShaderTable {
    std::vector<std::unique_ptr<ShaderRecord>> records;
};

ShaderTable& Table()
{
    static ShaderTable t;
    return t;
}

// The result is always false, so a reader can report and fail in one statement.
bool Bad(const char* what, uint32_t index)
{
    Console_Debug()->Output("SHDR: %s of record %u lies outside the archive\n", what, unsigned(index));
    return false;
}

// A text at an archive offset: null for 0; false for an offset with no
// terminated text inside the archive.
bool Text(const CArchiveReader& archive, uint32_t offset, const char** out)
{
    *out = nullptr;
    if (offset == 0) return true;
    *out = archive.String(offset);
    return *out != nullptr;
}

// Reads one record at offset into r; false when anything lies outside.
bool ReadRecord(const CArchiveReader& archive, uint32_t at, uint32_t index, ShaderRecord& r)
{
    uint32_t nameOffset = 0, typeWord = 0, count = 0;
    // The fixed part is 44 bytes: name offset at 0, type word at 4, text offsets from 8 and
    // attribute count at 40. The attribute offsets follow directly.
    if (!archive.Has(at, 44) || !archive.U32(at, &nameOffset) || !archive.U32(at + 4, &typeWord) ||
        !archive.U32(at + 40, &count))
        return Bad("the fields", index);
    if (!Text(archive, nameOffset, &r.name)) return Bad("the name", index);
    // The name is never left null, because Shader_FindByName and the messages use it without a
    // check.
    if (!r.name) r.name = "";
    for (int i = 0; i < ShaderText_Count; ++i) {
        uint32_t offset = 0;
        archive.U32(at + 8 + 4 * size_t(i), &offset);
        if (!Text(archive, offset, &r.texts[i])) return Bad("a source text", index);
    }
    const size_t names = size_t(at) + 44;
    // The count comes from the data, so the list must prove to fit the archive before reserve
    // takes it as a size.
    if (!archive.Has(names, size_t(count) * 4) || !Archive_ClaimCopy(size_t(count) * 4))
        return Bad("the attribute list", index);
    r.attributes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        const char* text = nullptr;
        archive.U32(names + 4 * size_t(i), &offset);
        if (!Text(archive, offset, &text)) return Bad("an attribute name", index);
        r.attributes.push_back(text ? text : "");
    }
    // The top bit only tells whether a version and blobs follow: 0x80000001 is type code 1 with
    // such a tail.
    r.typeCode = typeWord & 0x7FFFFFFFu;
    if (!(typeWord & 0x80000000u)) return true;
    const size_t tail = names + size_t(count) * 4;
    int32_t version = 0;
    if (!archive.I32(tail, &version)) return Bad("the version", index);
    // Sizes count from the version word: 4 bytes plus four offset and size pairs make 36, and two
    // more 8-byte entries from version 2 on make 52.
    if (version >= 1) {
        if (!archive.Has(tail, 36)) return Bad("the blob list", index);
        for (int b = 0; b < 4; ++b) {
            uint32_t offset = 0, size = 0;
            archive.U32(tail + 4 + 8 * size_t(b), &offset);
            archive.U32(tail + 8 + 8 * size_t(b), &size);
            // Offset 0 means the blob is absent, and its pointer becomes null.
            if (offset && !archive.Has(offset, size)) return Bad("a blob", index);
            r.blobs[b] = offset ? archive.Base() + offset : nullptr;
            r.blobSizes[b] = size;
        }
    }
    if (version >= 2) {
        if (!archive.Has(tail, 52)) return Bad("the blob list", index);
        for (int b = 0; b < 2; ++b) {
            uint32_t offset = 0;
            archive.U32(tail + 36 + 8 * size_t(b), &offset);
            if (offset && !archive.Has(offset, 1)) return Bad("a blob", index);
            r.blobs[4 + b] = offset ? archive.Base() + offset : nullptr;
        }
    }
    return true;
}

} // namespace

bool Shader_Load(const uint8_t* data, size_t size)
{
    // This comes before any check, so a failed load does not bring the earlier shaders back.
    Shader_FreeAll();
    const CArchiveReader& archive = Archive_Current();
    if (!archive.Contains(data)) return Bad("the chunk", 0);
    const size_t chunk = archive.OffsetOf(data);
    uint32_t count = 0;
    // The test for size < 4 must come first, or size - 4 would wrap around. A chunk of 20 bytes
    // has room for (20 - 4) / 4 = 4 offsets.
    if (size < 4 || !archive.U32(chunk, &count) || size_t(count) > (size - 4) / 4) return Bad("the record list", 0);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0;
        archive.U32(chunk + 4 + 4 * size_t(i), &at);
        if (at == 0) continue;  // no shader, and no gap in the indices
        auto record = std::make_unique<ShaderRecord>();
        if (!ReadRecord(archive, at, i, *record)) {
            Shader_FreeAll();
            return false;
        }
        ShaderRecord* r = Shader_Create(std::move(record));
        // False without hasError means a source text was missing or empty; a failed build has
        // already set its own error. Either way the record stays, so the load goes on.
        if (!Shader_Compile(r) && !r->hasError) {
            Console_Debug()->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                   r->name);
            r->hasError = true;
            r->errorText = "Invalid shader";
        }
    }
    return true;
}

// The index is the table size before adding. Records live on the heap behind unique_ptr, so the
// returned pointer stays valid when the vector grows.
ShaderRecord* Shader_Create(std::unique_ptr<ShaderRecord> record)
{
    auto& records = Table().records;
    record->index = int(records.size());
    records.push_back(std::move(record));
    return records.back().get();
}

bool Shader_Compile(ShaderRecord* r)
{
    const char* vertex = r->texts[ShaderText_GlslVertex];
    const char* fragment = r->texts[ShaderText_GlslFragment];
    if (!vertex || !*vertex || !fragment || !*fragment) return false;
    GpuShaderSource source;
    source.vertex = vertex;
    source.fragment = fragment;
    for (const char* a : r->attributes) source.attributes.emplace_back(a);
    const GpuShaderBuild build = GpuDevice_Get()->BuildShader(source);
    if (build.shader == 0) {
        r->hasError = true;
        // Any stage other than 1 counts as 0, the vertex stage, which also picks the message
        // below.
        r->failedStage = build.failedStage == 1 ? 1 : 0;
        if (build.log.empty()) {
            r->errorText = "D3DXCompile failed - result\n";
        } else {
            r->errorText = build.log;
            Console_Debug()->Output(r->failedStage == 0 ? "Error in vertex shader \"%s\":\n\n %s\n"
                                                       : "Error in fragment shader \"%s\"\n\n %s\n",
                                   r->name, build.log.c_str());
        }
        return false;
    }
    // The native part is made only after a successful build, so a null one tells the lookups that
    // there is nothing to search.
    r->native = std::make_unique<NativeShader>();
    r->native->shader = build.shader;
    Shader_BuildUniformTable(r);
    return true;
}

// Refills the table from what the device reports, then caches the built-in entries, which is why
// the lookups come last. Texture units are numbered among samplers only: a sampler, a matrix and a
// second sampler get units 0, -1 and 1.
void Shader_BuildUniformTable(ShaderRecord* r)
{
    if (!r->native) return;
    int units = 0;
    r->native->uniforms.clear();
    for (const GpuShaderConstant& c : GpuDevice_Get()->ShaderConstants(r->native->shader)) {
        ShaderUniform u;
        u.name = c.name;
        u.location = c.location;
        u.sampler = c.sampler;
        u.unit = c.sampler ? units++ : -1;
        u.columns = c.columns, u.rows = c.rows, u.elements = c.elements;
        // One register per row and element: an array of 8 matrices with 4 rows takes 32.
        u.registerCount = c.rows * c.elements;
        r->native->uniforms.push_back(std::move(u));
    }
    // This field holds a texture unit, while the ones below hold indices into uniforms; -1 means
    // the shader lacks the entry.
    r->baseTextureStage = Shader_FindSampler(r, "br_BaseTexture");
    r->matrices = Shader_FindUniform(r, "br_Matrices");
    r->lightsDirection = Shader_FindUniform(r, "br_Lights_Direction");
    r->lightsPosRange = Shader_FindUniform(r, "br_Lights_PosRange");
    r->lightsColour = Shader_FindUniform(r, "br_Lights_Colour");
    r->ambientColour = Shader_FindUniform(r, "br_AmbientColour");
    r->lightingEnabled = Shader_FindUniform(r, "br_LightingEnabled");
}

namespace {

// Two full passes let a prefixed name win wherever it stands: for "tint", an entry "_tint" at 5 is
// chosen over "tint" at 2.
int FindEntry(const ShaderRecord* r, const char* name)
{
    if (!r || !r->native || !name) return -1;
    const std::vector<ShaderUniform>& table = r->native->uniforms;
    const std::string prefixed = std::string("_") + name;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == prefixed) return int(i);
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return int(i);
    return -1;
}

} // namespace

// The result is a position in the uniforms vector, not the device location stored in that entry.
int Shader_FindUniform(const ShaderRecord* r, const char* name)
{
    return FindEntry(r, name);
}

// Gives -1 both for an unknown name and for a uniform that is not a sampler.
int Shader_FindSampler(const ShaderRecord* r, const char* name)
{
    const int i = FindEntry(r, name);
    return i < 0 ? -1 : r->native->uniforms[size_t(i)].unit;
}

int Shader_Count()
{
    return int(Table().records.size());
}

// The range is checked in 64 bits before the cast, so 4294967296 gives null and is not cut down to
// index 0.
ShaderRecord* Shader_Get(int64_t index)
{
    auto& records = Table().records;
    return index >= 0 && index < int64_t(records.size()) ? records[size_t(index)].get() : nullptr;
}

bool Shader_Exists(int64_t index)
{
    return Shader_Get(index) != nullptr;
}

// Case matters, and with duplicate names the lowest index wins.
int32_t Shader_FindByName(const char* name)
{
    if (!name) return -1;
    for (const auto& r : Table().records)
        if (std::strcmp(r->name, name) == 0) return r->index;
    return -1;
}

// Records and their texts stay, so Shader_Compile can build them again; until then name lookups
// give -1. Resetting the native part keeps a second call from releasing the same shader twice.
void Shader_ReleaseAllNative()
{
    for (const auto& r : Table().records)
        if (r->native) {
            GpuDevice_Get()->ReleaseShader(r->native->shader);
            r->native.reset();
        }
}

// No device shader is released here, so Shader_ReleaseAllNative has to run first. Pointers
// obtained from Shader_Get are invalid afterwards, and indices start again at 0.
void Shader_ClearTable()
{
    Table().records.clear();
}
