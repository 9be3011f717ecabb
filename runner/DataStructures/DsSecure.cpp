/*
 * Turns a map into tagged text and back. Encoding writes the map as JSON, Base64-encodes it and
 * puts the 80-digit machine tag in front; decoding checks the tag before it looks at the rest.
 * Both directions derive the tag from the same machine identifier, so text decodes only where that
 * identifier matches. The test override of the identifier is shared state that affects both.
 */
#include "DataStructures/DsSecure.h"

#include <cstdio>
#include <cstring>

#include "DataStructures/DsMapJson.h"
#include "Host/Host_Files.h"
#include "IO/LoadSave.h"
#include "Support/Base64.h"
#include "Support/Digest_Sha1.h"

namespace {
std::string s_testMachineId;

// The digest comes back as five 32-bit words, not bytes, ready to be printed as eight hex digits
// each.
void Sha1(const std::string& text, uint32_t words[5])
{
    Sha1Context context;
    Digest_Sha1Init(&context);
    Digest_Sha1Update(&context, text.data(), text.size());
    Digest_Sha1Final(&context);
    std::memcpy(words, context.state, sizeof context.state);
}
} // namespace

std::string DsSecure_MachineId()
{
    if (!s_testMachineId.empty()) return s_testMachineId;
    std::vector<uint8_t> bytes;
    if (!Host_ReadFile("/etc/machine-id", bytes) || bytes.empty()) return "NOT SUPPORTED";
    // The file normally ends in a line break, which would otherwise become part of the hashed
    // identifier and change the tag.
    std::string id(bytes.begin(), bytes.end());
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
    return id.empty() ? "NOT SUPPORTED" : id;
}

void DsSecure_SetMachineIdForTest(const std::string& machineId)
{
    s_testMachineId = machineId;
}

// The two digests are interleaved word by word: digits 0-7 come from a[0], 8-15 from b[0], 16-23
// from a[1], and so on.
std::string DsSecure_MakeMachineTag(const std::string& machineId)
{
    uint32_t a[5], b[5];
    Sha1("map-tag:" + machineId, a);
    Sha1(machineId + ":map-tag", b);
    // Ten groups of 8 digits plus one zero byte. Each snprintf ends with a zero that the next
    // group overwrites; the last lands in tag[80].
    char tag[81];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(tag + 16 * i, 9, "%08x", a[i]);
        std::snprintf(tag + 16 * i + 8, 9, "%08x", b[i]);
    }
    return std::string(tag, 80);
}

bool DsSecure_CheckMachineTag(const char* data, size_t length, const std::string& machineId)
{
    if (length < 80) return false;
    std::string tag = DsSecure_MakeMachineTag(machineId);
    for (int group = 0; group < 10; ++group)
        if (std::memcmp(data + 8 * group, tag.data() + 8 * group, 8) != 0) return false;
    return true;
}

std::string DsSecure_Encode(int32_t mapId)
{
    std::string json;
    if (!DsMapJson_Write(mapId, json)) json = "{ }";
    // The terminating zero byte is encoded too.
    size_t length = json.size() + 1;
    // Base64 turns each started group of 3 bytes into 4 characters, plus a terminator. For "{ }"
    // the length is 4 with its zero, giving 2 groups and 9 characters.
    std::vector<char> base64(4 * ((length + 2) / 3) + 1);
    Base64_Encode(json.c_str(), length, base64.data());
    return DsSecure_MakeMachineTag(DsSecure_MachineId()) + base64.data();
}

int32_t DsSecure_Decode(const uint8_t* data, size_t length)
{
    // Shorter than the tag: nothing to decode (and no negative size).
    if (length < 80) return -1;
    if (!DsSecure_CheckMachineTag(reinterpret_cast<const char*>(data), length, DsSecure_MachineId()))
        return -1;
    std::string text(reinterpret_cast<const char*>(data) + 80, length - 80);
    // Three bytes for every four characters, with 4 to spare: 8 characters give 10 bytes.
    std::vector<uint8_t> decoded((text.size() * 3) / 4 + 4, 0);
    Base64_Decode(text.c_str(), decoded.data(), decoded.size(), true);
    // The JSON reader takes a C string, so the buffer must end in zero whatever was decoded.
    decoded.back() = 0;
    return DsMapJson_Read(reinterpret_cast<const char*>(decoded.data()));
}

std::string DsSecure_SavePath(const char* name)
{
    // The one write mapping of the file areas decides, with its refusals.
    return LoadSave_MapWritePath(name);
}
