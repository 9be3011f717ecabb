/*
 * Keeps the custom vertex formats in one table and builds at most one new format at a time. Adding
 * elements extends the open format's stride and mask; ending it assigns an id, moves it into the
 * table and asks the device for a declaration, so no lookup finds it earlier. Deleting or freeing
 * formats flushes the draw batch first and ends the life of pointers got from VertexFormat_Find.
 */
#include "Graphics/VertexFormat.h"

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "Debug/Console.h"
#include "Graphics/VertexBatch.h"

namespace {

// The map owns each format through a unique_ptr, so a format's address survives rehashing and
// cache may point at it.
struct FormatTable {
    std::unordered_map<uint32_t, std::unique_ptr<VertexFormat>> formats;
    const VertexFormat* cache = nullptr;
    std::unique_ptr<VertexFormat> open;
    uint32_t nextBit = 0;
    // Survives VertexFormat_FreeAll, so ids are not handed out again until VertexFormat_ResetAll.
    uint32_t counter = 0;
};

FormatTable& Table()
{
    static FormatTable t;
    return t;
}

// Float3 has no case of its own: it shares the default with unknown codes.
GpuElementType DeclarationType(int type)
{
    switch (type) {
    case VertexType_Float1: return GpuElementType::Float1;
    case VertexType_Float2: return GpuElementType::Float2;
    case VertexType_Float4: return GpuElementType::Float4;
    case VertexType_Colour: return GpuElementType::Colour;
    case VertexType_UByte4: return GpuElementType::UByte4;
    default: return GpuElementType::Float3;
    }
}

GpuElementUsage DeclarationUsage(int usage)
{
    static const GpuElementUsage kUsages[14] = {
        GpuElementUsage::Position,    GpuElementUsage::Colour,     GpuElementUsage::Normal,
        GpuElementUsage::TexCoord,    GpuElementUsage::BlendWeight, GpuElementUsage::BlendIndices,
        GpuElementUsage::PointSize,   GpuElementUsage::Tangent,    GpuElementUsage::Binormal,
        GpuElementUsage::TessFactor,  GpuElementUsage::PositionT,  GpuElementUsage::Fog,
        GpuElementUsage::Depth,       GpuElementUsage::Sample};
    // Usages count from 1, so 4 reads entry 3, TexCoord; anything outside 1-14 falls back to
    // Position.
    return usage >= 1 && usage <= 14 ? kUsages[usage - 1] : GpuElementUsage::Position;
}

} // namespace

uint32_t VertexFormat_TypeSize(int type)
{
    static const uint32_t kSizes[7] = {0, 4, 8, 12, 16, 4, 4};
    return type >= 1 && type <= 6 ? kSizes[type] : 0;
}

uint32_t VertexFormat::AddElement(int type, int usage, uint32_t bit)
{
    if (elementCount < VertexFormat_MaxElements) {
        // The stride so far is the new element's offset, so it is raised only afterwards: three
        // floats and then a colour lie at 0 and 12, for a stride of 16.
        elements[elementCount++] = VertexFormatElement{stride, type, usage, bit};
        fullMask |= bit;
        stride += VertexFormat_TypeSize(type);
    }
    return stride;
}

void VertexFormat_CreateNative(VertexFormat* format)
{
    std::vector<GpuVertexElement> elements;
    for (int i = 0; i < format->elementCount; ++i) {
        const VertexFormatElement& e = format->elements[i];
        // Numbers elements that share a usage: two texture coordinates get 0 and 1, even with a
        // colour between them.
        uint8_t usageIndex = 0;
        for (int j = 0; j < i; ++j)
            if (format->elements[j].usage == e.usage) ++usageIndex;
        elements.push_back(GpuVertexElement{uint16_t(e.offset), DeclarationType(e.type), DeclarationUsage(e.usage),
                                            usageIndex});
    }
    format->declaration = GpuDevice_Get()->CreateVertexDeclaration(elements, format->stride);
    // A refusal is only logged; the format keeps its id and stride with declaration 0.
    if (format->declaration == 0) Console_Debug()->Output("Could not create native vertex format\n");
}

void VertexFormat_ReleaseNative(VertexFormat* format)
{
    // Declarations live as long as the device that made them; only the
    // format's hold on one ends here.
    format->declaration = 0;
}

void VertexFormat_FreeAll()
{
    FormatTable& t = Table();
    // Queued drawing goes out while the formats it may name are still in the table.
    VertexBatch_Flush();
    for (auto& [id, f] : t.formats) VertexFormat_ReleaseNative(f.get());
    t.formats.clear();
    t.cache = nullptr;
    t.open.reset();
    t.nextBit = 0;
}

const VertexFormat* VertexFormat_Find(uint32_t id)
{
    FormatTable& t = Table();
    // Repeated lookups of one id skip the map. A miss empties the cache, so even a lookup writes
    // shared state.
    if (t.cache && t.cache->id == id) return t.cache;
    auto it = t.formats.find(id);
    t.cache = it == t.formats.end() ? nullptr : it->second.get();
    return t.cache;
}

uint32_t VertexFormat_FromSizeCode(uint32_t format)
{
    switch (format) {
    case 16: return GpuFvf_Xyz | GpuFvf_Diffuse;
    case 24: return GpuFvf_Xyz | GpuFvf_Diffuse | GpuFvf_Tex1;
    case 36: return GpuFvf_Xyz | GpuFvf_Normal | GpuFvf_Diffuse | GpuFvf_Tex1;
    default: return format;
    }
}

uint32_t VertexFormat_Stride(uint32_t format)
{
    if (format & VertexFormat_CustomBit) {
        const VertexFormat* custom = VertexFormat_Find(format);
        return custom ? custom->stride : 0;
    }
    return GpuFvf_Stride(format);
}

bool VertexFormat_IsBuilding()
{
    return Table().open != nullptr;
}

bool VertexFormat_BeginBuild()
{
    FormatTable& t = Table();
    if (t.open) return false;
    t.open = std::make_unique<VertexFormat>();
    t.nextBit = 1;
    return true;
}

uint32_t VertexFormat_NextBit()
{
    return Table().nextBit;
}

bool VertexFormat_AddToBuild(int type, int usage)
{
    FormatTable& t = Table();
    // VertexFormat_AddElement is not reached once the bits run out; it would ignore a 33rd element
    // without a sign.
    if (!t.open || t.nextBit == 0) return false;
    t.open->AddElement(type, usage, t.nextBit);
    t.nextBit <<= 1;  // after the 32nd element the bit runs out: 0
    return true;
}

int64_t VertexFormat_EndBuild()
{
    FormatTable& t = Table();
    if (!t.open) return -1;
    std::unique_ptr<VertexFormat> f = std::move(t.open);
    // The first id is 0x1000000, the next 0x1000001. The result is 64 bits wide, so -1 cannot be
    // mistaken for an id.
    f->id = t.counter++ | VertexFormat_CustomBit;
    t.nextBit = 0;
    // Taken before the move, which leaves f empty.
    VertexFormat* format = f.get();
    t.formats[format->id] = std::move(f);
    VertexFormat_CreateNative(format);
    return format->id;
}

void VertexFormat_Delete(uint32_t id)
{
    FormatTable& t = Table();
    VertexBatch_Flush();
    auto it = t.formats.find(id);
    if (it == t.formats.end()) return;
    VertexFormat_ReleaseNative(it->second.get());
    // Must precede the erase, or the next VertexFormat_Find would read the id of a freed format.
    if (t.cache == it->second.get()) t.cache = nullptr;
    t.formats.erase(it);
}

void VertexFormat_AbandonBuild()
{
    Table().open.reset();
    Table().nextBit = 0;
}

void VertexFormat_ResetAll()
{
    VertexFormat_FreeAll();
    // Ids start over at 0x1000000, so one kept from before may name a new format.
    Table().counter = 0;
}
