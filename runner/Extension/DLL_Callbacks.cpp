/*
 * Supplies the C functions through which a library builds ds_maps and posts them as asynchronous
 * events, and passes their addresses to the library.
 */
#include "Extension/DLL_Callbacks.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncRequest.h"

namespace {

// A library may hand over any count; beyond this the pairs are cut.
constexpr int kMaxPairs = 4096;

void PostEvent(int mapId, int subtype)
{
    AsyncEvent_Post(mapId, subtype);
}

int CreateMap(int count, ...)
{
    // A negative count would become a huge size in the conversion below.
    if (count < 0) count = 0;
    if (count > kMaxPairs) count = kMaxPairs;
    std::vector<DsMapPair> pairs(size_t(count), DsMapPair{nullptr, 0.0, nullptr});
    va_list args;
    va_start(args, count);
    // Each pair takes three arguments in this fixed order, and a real must arrive as a double.
    // With a count of 5000 the first 4096 pairs are read and the rest ignored.
    for (DsMapPair& p : pairs) {
        p.key = va_arg(args, const char*);
        p.real = va_arg(args, double);
        p.text = va_arg(args, const char*);
    }
    va_end(args);
    // A pair without a key has nothing to be found by.
    std::erase_if(pairs, [](const DsMapPair& p) { return p.key == nullptr; });
    return DsMap_CreateFromPairs(pairs.data(), int32_t(pairs.size()));
}

int AddReal(int mapId, const char* key, double value)
{
    // A null key gives 0 without touching the map.
    return key && DsMap_AddRealUnchecked(mapId, key, value) ? 1 : 0;
}

int AddString(int mapId, const char* key, const char* value)
{
    return key && DsMap_AddStringUnchecked(mapId, key, value) ? 1 : 0;
}

} // namespace

void DLL_HandOverEntryPoints(void* registerCallbacks)
{
    if (!registerCallbacks) return;
    using Register = void (*)(void*, void*, void*, void*);
    // The addresses travel untyped, so the compiler will not notice a changed signature or order
    // here.
    reinterpret_cast<Register>(registerCallbacks)(reinterpret_cast<void*>(&PostEvent),
                                                  reinterpret_cast<void*>(&CreateMap),
                                                  reinterpret_cast<void*>(&AddReal),
                                                  reinterpret_cast<void*>(&AddString));
}
