/*
 * Copies the cached render and sampler states into a new ds_map and sets them back from one. Both
 * directions use the same two name tables: GpuState_ToMap reads the states listed there through
 * CGpuState, and GpuState_FromMap looks up each string key there and writes the state it names.
 * States held as float bits are turned into real numbers on the way out and back into bits on the
 * way in. Both entry points hold a DsScopedLock for their whole run, so the map work happens under
 * it.
 */
#include "Graphics/GpuState_Map.h"

#include <cstring>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Error_Report.h"
#include "Graphics/GpuState.h"

namespace {

// The cache holds every state as 32 bits. isFloat tells whether those bits are a float or a whole
// number, and so which conversion StateValue and EntryValue use; a wrong flag would corrupt the
// value in both directions.
struct StateKey {
    const char* name;
    uint32_t state;
    bool isFloat;
};
// Render names must match a key exactly. The array sizes and loops follow the table, so a new row
// is saved and restored without further changes.
const StateKey kRenderKeys[] = {
    {"blendenable", GpuRS_Blend, false},         {"ztestenable", GpuRS_DepthTest, false},
    {"zfunc", GpuRS_DepthFunc, false},           {"zwriteenable", GpuRS_DepthWrite, false},
    {"fogenable", GpuRS_Fog, false},             {"fogcolor", GpuRS_FogColour, false},
    {"fogstart", GpuRS_FogStart, true},          {"fogend", GpuRS_FogEnd, true},
    {"cullmode", GpuRS_Cull, false},             {"srcblend", GpuRS_SrcBlend, false},
    {"destblend", GpuRS_DestBlend, false},       {"srcblendalpha", GpuRS_SrcBlendAlpha, false},
    {"destblendalpha", GpuRS_DestBlendAlpha, false}, {"sepalphaenable", GpuRS_SeparateAlpha, false},
    {"colorwriteenable", GpuRS_ColourWrite, false}, {"alphatestenable", GpuRS_AlphaTest, false},
    {"alphatestref", GpuRS_AlphaRef, false},     {"alphatestfunc", GpuRS_AlphaFunc, false},
};
// These names are only the first part of a key; the sampler number follows, as in "mipbias3".
// ApplyEntry takes the first name that the key starts with, so no name may be the beginning of
// another one further down.
const StateKey kSamplerKeys[] = {
    {"magfilter", GpuSS_MagFilter, false}, {"minfilter", GpuSS_MinFilter, false},
    {"mipfilter", GpuSS_MipFilter, false}, {"addressu", GpuSS_AddressU, false},
    {"addressv", GpuSS_AddressV, false},   {"mipmip", GpuSS_MinMip, true},
    {"maxmip", GpuSS_MaxMip, true},        {"mipbias", GpuSS_MipBias, true},
    {"maxaniso", GpuSS_MaxAniso, false},   {"mipenable", GpuSS_MipEnable, false},
};
constexpr int kRenderKeyCount = int(sizeof kRenderKeys / sizeof kRenderKeys[0]);
constexpr int kSamplerKeyCount = int(sizeof kSamplerKeys / sizeof kSamplerKeys[0]);

double StateValue(uint32_t bits, bool isFloat)
{
    return isFloat ? double(GpuState_BitsFloat(bits)) : double(bits);
}

// A negative whole number wraps in the cast: -1 is stored as 4294967295, and StateValue would give
// it back as that positive number.
uint32_t EntryValue(RValue* value, bool isFloat)
{
    return isFloat ? GpuState_FloatBits(Arg_GetFloat(value, 0)) : uint32_t(Arg_GetInt32(value, 0));
}

// The sampler number after a key's name: decimal digits (none gives 0);
// -1 for anything that is not a sampler 0-7, however many digits it has.
int SamplerSuffix(const char* text)
{
    int sampler = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        sampler = sampler * 10 + (*p - '0');
        // Testing after each digit keeps the sum small: it is at most 7 before the next digit, so
        // it cannot pass 79 and a long row of digits cannot overflow. For "12" the second digit
        // makes 12, which gives -1.
        if (sampler >= kGpuSamplers) return -1;
    }
    return sampler;
}

// Render names are tried first, then sampler names. The key "mipbias3" matches "mipbias" over 7
// characters, leaves "3" as the suffix, and sets the mip bias of sampler 3 from the value's float
// bits. A key that matches nothing changes nothing.
void ApplyEntry(const char* key, RValue* value)
{
    for (const StateKey& k : kRenderKeys)
        if (std::strcmp(key, k.name) == 0) return CGpuState::SetRenderState(k.state, EntryValue(value, k.isFloat));
    for (const StateKey& k : kSamplerKeys) {
        const size_t length = std::strlen(k.name);
        if (std::strncmp(key, k.name, length) != 0) continue;
        const int sampler = SamplerSuffix(key + length);
        if (sampler >= 0) CGpuState::SetSamplerState(uint32_t(sampler), k.state, EntryValue(value, k.isFloat));
        // The name has matched, so the search ends even when the sampler number was refused.
        return;
    }
}

} // namespace

int32_t GpuState_ToMap()
{
    DsScopedLock lock;
    // The pairs only point at the text of these strings, so the strings must stay in place until
    // the map is made. A fixed array does that; it holds 18 render names and 10 sampler names for
    // 8 samplers, 98 in all.
    std::string names[kRenderKeyCount + kSamplerKeyCount * kGpuSamplers];
    DsMapPair pairs[kRenderKeyCount + kSamplerKeyCount * kGpuSamplers];
    int n = 0;
    for (const StateKey& k : kRenderKeys) {
        names[n] = k.name;
        pairs[n] = {names[n].c_str(), StateValue(CGpuState::GetRenderState(k.state), k.isFloat), nullptr};
        ++n;
    }
    for (const StateKey& k : kSamplerKeys)
        for (uint32_t sampler = 0; sampler < kGpuSamplers; ++sampler) {
            names[n] = std::string(k.name) + std::to_string(sampler);
            pairs[n] = {names[n].c_str(), StateValue(CGpuState::GetSamplerState(sampler, k.state), k.isFloat),
                        nullptr};
            ++n;
        }
    return DsMap_CreateFromPairs(pairs, n);
}

void GpuState_FromMap(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* map = DsMap_Get(id);
    // The report is made before any state is touched, so a bad id leaves the cache as it was.
    if (!map) return Error_ReportRuntime("gpu_set_state() - ds_map index is invalid", false);
    // Entries are applied in the map's own order. "magfilter" and "magfilter0" both mean sampler
    // 0, so if a map holds both, the one visited last wins.
    for (KeyMapNode* node = map->FirstNode(); node; node = map->NextNode(node)) {
        KeyMapEntry* entry = &node->entry;
        if (RValue_Kind(&entry->key) != VALUE_STRING) continue;
        const char* key = RValue_GetText(&entry->key);
        if (key) ApplyEntry(key, &entry->value);
    }
}
