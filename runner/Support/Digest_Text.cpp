// Digests and Base64 of texts for the script builtins.
#include "Support/Digest_Text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Support/Base64.h"
#include "Support/Digest_Md5.h"
#include "Support/Digest_Sha1.h"
#include "Support/Utf8.h"

namespace {

// The text as 16-bit little-endian code units, one per character.
std::vector<uint8_t> Utf16Units(const char* text)
{
    std::vector<uint8_t> units;
    // Null counts as an empty text and gives no units.
    const char* cursor = text ? text : "";
    while (*cursor) {
        // The decoder moves the cursor on; nothing else in the loop does.
        const uint16_t c = Utf8_Decode(&cursor);
        // Low byte first: "A" becomes the bytes 41 00, so its digest differs from that of the
        // single UTF-8 byte.
        units.push_back(uint8_t(c & 0xFF));
        units.push_back(uint8_t(c >> 8));
    }
    return units;
}

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

std::string Digest_Md5Hex(const void* data, size_t length)
{
    Md5Context context;
    Digest_Md5Init(&context);
    Digest_Md5Update(&context, data, length);
    Digest_Md5Final(&context);
    // 32 digits and the terminator. Each write ends in a zero that the next one overwrites.
    char text[33];
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
    return text;
}

std::string Digest_Sha1Hex(const void* data, size_t length)
{
    Sha1Context context;
    Digest_Sha1Init(&context);
    Digest_Sha1Update(&context, data, length);
    Digest_Sha1Final(&context);
    char text[45];
    // The words are printed as numbers, which gives the high-byte-first order of a SHA-1 digest on
    // any host.
    for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", context.state[i]);
    return text;
}

std::string Digest_Md5OfUtf8(const char* text)
{
    return Digest_Md5Hex(OrEmpty(text), std::strlen(OrEmpty(text)));
}

std::string Digest_Md5OfUnits(const char* text)
{
    const std::vector<uint8_t> units = Utf16Units(text);
    // An empty text may give a null pointer here; Update ignores it, and the result is the digest
    // of no bytes.
    return Digest_Md5Hex(units.data(), units.size());
}

std::string Digest_Sha1OfUtf8(const char* text)
{
    return Digest_Sha1Hex(OrEmpty(text), std::strlen(OrEmpty(text)));
}

std::string Digest_Sha1OfUnits(const char* text)
{
    const std::vector<uint8_t> units = Utf16Units(text);
    return Digest_Sha1Hex(units.data(), units.size());
}

std::string Base64_EncodeText(const char* text)
{
    text = OrEmpty(text);
    const size_t length = std::strlen(text);
    // Four characters for every started group of three bytes, plus a terminator: 4 bytes need 8 +
    // 1.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    Base64_Encode(text, length, out.data());
    // Building from the pointer drops the spare terminator from the length.
    return out.c_str();
}

std::string Base64_DecodeText(const char* text)
{
    text = OrEmpty(text);
    // Four Base64 characters carry three bytes; the extra zero bytes leave room for a terminator.
    std::vector<uint8_t> out(std::strlen(text) * 3 / 4 + 4, 0);
    Base64_Decode(text, out.data(), out.size(), true);
    // Read as zero-terminated text, so the result ends at the first zero byte decoded.
    return reinterpret_cast<const char*>(out.data());
}
