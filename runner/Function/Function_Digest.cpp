// md5_*, sha1_* and base64_*: digests of texts and files, Base64 of texts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Base64.h"
#include "Support/Digest_Md5.h"
#include "Support/Digest_Sha1.h"
#include "Support/Utf8.h"

namespace {

// A view of memory owned by the caller, which has to stay alive until the digest is done. It gives
// both digest functions one signature, so either fits the handler templates.
struct Bytes {
    const void* data;
    size_t length;
};

std::string Md5Hex(Bytes bytes)
{
    Md5Context context;
    Digest_Md5Init(&context);
    Digest_Md5Update(&context, bytes.data, bytes.length);
    Digest_Md5Final(&context);
    // Sixteen bytes make 32 digits, plus the closing zero. Each write puts two digits and a zero
    // at 2 * i, and the next write covers that zero.
    char text[33];
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
    return text;
}

std::string Sha1Hex(Bytes bytes)
{
    Sha1Context context;
    Digest_Sha1Init(&context);
    Digest_Sha1Update(&context, bytes.data, bytes.length);
    Digest_Sha1Final(&context);
    char text[45];
    // Five 32-bit words give 40 digits. Padding to eight keeps leading zeros, so the word 0x1F
    // prints as "0000001f" and later words stay in place.
    for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", context.state[i]);
    return text;
}

// The text as 16-bit little-endian code units, one per character.
std::vector<uint8_t> Utf16Units(const char* text)
{
    std::vector<uint8_t> units;
    const char* cursor = text;
    while (*cursor) {
        // Decoding moves the cursor past the character it read, which is what ends the loop. The
        // letter U+00E9 is stored as the bytes E9 00.
        const uint16_t c = Utf8_Decode(&cursor);
        units.push_back(uint8_t(c & 0xFF));
        units.push_back(uint8_t(c >> 8));
    }
    return units;
}

// The whole file from the save area, else from the bundle; null in neither.
void* ReadEitherArea(const char* name, size_t* length)
{
    // A saved file hides a bundled one of the same name. The caller owns the returned block and
    // frees it with MemoryManager_Free.
    if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, length);
    if (LoadSave_BundleFileExists(name)) return LoadSave_ReadBundleFile(name, length);
    return nullptr;
}

// The digest function is a template argument, so one body serves both MD5 and SHA-1. A null text
// is hashed as an empty one, and the closing zero is not part of the data.
template <std::string (*Digest)(Bytes)>
FUNCTION_BUILTIN(F_DigestUtf8)
{
    const char* text = Arg_GetString(args, 0);
    if (!text) text = "";
    RValue_InitString(result, Digest({text, std::strlen(text)}).c_str());
}

// Hashes the 16-bit form of the text, so even plain ASCII gives another digest than the UTF-8
// handler: "A" is hashed as the two bytes 41 00.
template <std::string (*Digest)(Bytes)>
FUNCTION_BUILTIN(F_DigestUnicode)
{
    const char* text = Arg_GetString(args, 0);
    const std::vector<uint8_t> units = Utf16Units(text ? text : "");
    RValue_InitString(result, Digest({units.data(), units.size()}).c_str());
}

template <std::string (*Digest)(Bytes)>
FUNCTION_BUILTIN(F_DigestFile)
{
    const char* name = Arg_GetString(args, 0);
    size_t length = 0;
    void* data = name ? ReadEitherArea(name, &length) : nullptr;
    if (!data) {
        // A file that cannot be read answers an empty string, which no real digest can equal.
        RValue_InitString(result, "");
        return;
    }
    RValue_InitString(result, Digest({data, length}).c_str());
    MemoryManager_Free(data);
}

FUNCTION_BUILTIN(F_Base64Encode)
{
    const char* text = Arg_GetString(args, 0);
    if (!text) text = "";
    const size_t length = std::strlen(text);
    // Three bytes become four characters, rounded up, plus a closing zero: 5 bytes need 8
    // characters and so 9 bytes of room.
    std::string out(4 * ((length + 2) / 3) + 1, '\0');
    Base64_Encode(text, length, out.data());
    RValue_InitString(result, out.c_str());
}

FUNCTION_BUILTIN(F_Base64Decode)
{
    const char* text = Arg_GetString(args, 0);
    if (!text) text = "";
    // Four characters hold at most three bytes, so 8 characters need 6 and get 10. The spare bytes
    // start as zero and so end the text when it is read back below.
    std::vector<uint8_t> out(std::strlen(text) * 3 / 4 + 4, 0);
    Base64_Decode(text, out.data(), out.size(), true);
    // The result is text: it ends at the first zero byte of the data.
    RValue_InitString(result, reinterpret_cast<const char*>(out.data()));
}

} // namespace

// Names the digest for each template handler; a further digest needs only a function that takes
// Bytes and returns its hex text, and three lines here.
void Function_Digest_Register()
{
    Builtin_Register("md5_string_utf8", F_DigestUtf8<Md5Hex>, 1, 0);
    Builtin_Register("md5_string_unicode", F_DigestUnicode<Md5Hex>, 1, 0);
    Builtin_Register("md5_file", F_DigestFile<Md5Hex>, 1, 0);
    Builtin_Register("sha1_string_utf8", F_DigestUtf8<Sha1Hex>, 1, 0);
    Builtin_Register("sha1_string_unicode", F_DigestUnicode<Sha1Hex>, 1, 0);
    Builtin_Register("sha1_file", F_DigestFile<Sha1Hex>, 1, 0);
    Builtin_Register("base64_encode", F_Base64Encode, 1, 0);
    Builtin_Register("base64_decode", F_Base64Decode, 1, 0);
}
