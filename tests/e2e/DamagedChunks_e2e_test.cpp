// Chunks damaged in their size, count or tag, where the load could go on
// without a part of the game (its textures, its sounds, a font): damage to a
// whole chunk is refused as it loads, with its reason and the file on
// standard error and exit status 1; a record that does not fit in its chunk
// is left out, and the game plays without it, named on standard error.
#include "e2e/ResourceGame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace DamagedChunks_e2e_test {

using namespace resource_game;

namespace {

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
    return v;
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The offset of the chunk of that tag.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* tag)
{
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + GetU32(bytes, at + 4))
        if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == tag) return at;
    ADD_FAILURE() << "no " << tag << " chunk";
    return 0;
}

// The chunk's size made to reach the end of the file: the chunks after it
// are read as its data.
void Swallow(std::vector<uint8_t>& bytes, const char* tag)
{
    const size_t at = ChunkAt(bytes, tag);
    PutU32(bytes, at + 4, uint32_t(bytes.size() - at - 8));
}

// The first word of the chunk's data (a resource list's count).
void SetCount(std::vector<uint8_t>& bytes, const char* tag, uint32_t count)
{
    PutU32(bytes, ChunkAt(bytes, tag) + 8, count);
}

void Rename(std::vector<uint8_t>& bytes, const char* from, const char* to)
{
    const size_t at = ChunkAt(bytes, from);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = uint8_t(to[i]);
}

} // namespace

TEST(DamagedChunks, EachIsRefusedOrLeftOutWithItsReason)
{
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
        bool plays = false;  // the game goes on without the record
    } cases[] = {
        {"strings over the textures and the audio", [](auto& b) { Swallow(b, "STRG"); },
         "its STRG chunk runs over the TXTR and AUDO chunks after it"},
        {"textures over the audio", [](auto& b) { Swallow(b, "TXTR"); },
         "its TXTR chunk runs over the AUDO chunk after it"},
        {"sounds renamed to extensions", [](auto& b) { Rename(b, "SOND", "EXTN"); },
         "its EXTN chunk could not be read"},
        {"sound count past the chunk", [](auto& b) { SetCount(b, "SOND", 0xFFFFFFFFu); },
         "its SOND chunk could not be read"},
        {"audio count past the chunk", [](auto& b) { SetCount(b, "AUDO", 1000000); },
         "its AUDO chunk could not be read"},
        {"font record outside the chunk", [](auto& b) { PutU32(b, ChunkAt(b, "FONT") + 12, 0x7FFFFFF0u); },
         "is damaged and plays without font 0: its record does not fit in the FONT chunk", true},
        {"glyph outside the font's picture",
         [](auto& b) {
             // The font's one glyph (its offset the record's word 11) moved
             // right of the 8-pixel picture: its x, after the character.
             const size_t record = GetU32(b, ChunkAt(b, "FONT") + 12);
             PutU32(b, GetU32(b, record + 44) + 2, 0x40);
         },
         "is damaged and plays without the pictures of 1 glyph of font 0: they lie outside the font's picture", true},
        {"sound record outside the chunk", [](auto& b) { PutU32(b, ChunkAt(b, "SOND") + 12, 0x7FFFFFF0u); },
         "is damaged and plays without sound 0: its record does not fit in the SOND chunk", true},
    };
    const std::vector<uint8_t> good = ResourceGame().Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        CGameRun run;
        const CGameRun::Result r = run.RunBytes(bytes, 30);
        EXPECT_NE(r.stderrText.find(c.reason), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("game.win"), std::string::npos) << r.stderrText;
        if (c.plays) {
            EXPECT_EQ(r.exitCode, 0) << r.stderrText;
            EXPECT_NE(r.output.find("@mark"), std::string::npos) << r.output;
        } else {
            EXPECT_EQ(r.exitCode, 1) << r.stderrText;
            EXPECT_NE(r.stderrText.find("Failed to load the game "), std::string::npos) << r.stderrText;
            EXPECT_EQ(r.output.find("@mark"), std::string::npos) << r.output;
        }
    }
}

}  // namespace DamagedChunks_e2e_test
