/*
 * Picks a decoder from the leading bytes of the data and optionally scales the result.
 */
#include <cstring>

#include "Graphics_API/ImageCodec.h"

bool Image_Decode(const void* bytes, size_t size, DecodedImage& out, bool useScale)
{
    const auto* d = static_cast<const uint8_t*>(bytes);
    if (!d || size < 4) return false;
    bool ok = false;
    // PNG_Decode is told not to scale, because the shared step below does it once for whichever
    // format matched.
    if (d[0] == 0x89 && std::memcmp(d + 1, "PNG", 3) == 0) ok = PNG_Decode(bytes, size, out, false);
    else if (d[0] == 0xFF && d[1] == 0xD8) ok = JPEG_Decode(bytes, size, out);
    else if (std::memcmp(d, "GIF8", 4) == 0) ok = GIF_Decode(bytes, size, out);
    else if (std::memcmp(d, "DDS ", 4) == 0) ok = DDS_Decode(bytes, size, out);
    if (ok && useScale) Image_ApplyGlobalScale(out);
    return ok;
}
