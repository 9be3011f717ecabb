/*
 * Gathers hardware facts into a new map and reads the display's density. Each adapter adds five
 * pairs of key and value, the machine identity adds one, and the finished array goes to
 * DsMap_CreateFromPairs. The pairs hold only pointers, so the strings behind them must live until
 * that call.
 */
#include "Graphics/Display_Info.h"

#include <cstdio>
#include <string>
#include <vector>

#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsSecure.h"
#include "Graphics/Display_Adapters.h"
#include "Host/Host_Touch.h"

namespace {

// The longest machine identity the map hands on.
constexpr size_t kMaxUdid = 2047;

} // namespace

// A GL driver gives no driver version or device identifier: they read 0 and
// the empty GUID.
int32_t Display_InfoMap()
{
    const std::vector<AdapterRecord>& adapters = Display_GetAdapters();
    std::vector<std::string> keys;
    keys.reserve(adapters.size() * 5 + 1);
    std::vector<DsMapPair> pairs;
    pairs.reserve(adapters.size() * 5 + 1);
    static const char* const kNoIdentifier = "{00000000-0000-0000-0000-000000000000}";
    char key[64];
    for (size_t i = 0; i < adapters.size(); ++i) {
        // Each call pushes one key and one pair, so the two vectors stay in step by index.
        const auto add = [&](const char* format, double real, const char* text) {
            std::snprintf(key, sizeof key, format, int(i));
            keys.emplace_back(key);
            pairs.push_back(DsMapPair{nullptr, real, text});
        };
        add("video_adapter_%d_name", 0, adapters[i].description.c_str());
        add("video_adapter_%d_device_name", 0, adapters[i].deviceName.c_str());
        add("video_adapter_%d_driver_version_high", 0, nullptr);
        add("video_adapter_%d_driver_version_low", 0, nullptr);
        add("video_adapter_%d_device_identifier", 0, kNoIdentifier);
    }
    std::string udid = DsSecure_MachineId();
    if (udid.size() > kMaxUdid) udid.resize(kMaxUdid);
    keys.emplace_back("udid");
    pairs.push_back(DsMapPair{nullptr, 0, udid.c_str()});
    // Keys are linked only now, when the list no longer grows: a reallocation would leave earlier
    // pointers dangling.
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i].key = keys[i].c_str();
    return DsMap_CreateFromPairs(pairs.data(), int32_t(pairs.size()));
}

float Display_GetDpiX()
{
    // 96 stands unless the host writes another value.
    float x = 96, y = 96;
    Host_GetDisplayDpi(x, y);
    return x;
}

float Display_GetDpiY()
{
    float x = 96, y = 96;
    Host_GetDisplayDpi(x, y);
    return y;
}
