/*
 * Keeps a table of scores sorted from high to low in one static state and converts it to and from
 * a tagged binary image. HighScore_Add raises the changed flag, HighScore_SaveIfChanged acts on
 * it, and both reading and writing a file lower it. The display settings live in the same state,
 * but only the nobody text affects the entries, and only when HighScore_Clear copies it in.
 */
#include "IO/HighScore.h"

#include <cstring>
#include <optional>
#include <vector>

#include "Host/Host_FileSystem.h"
#include "Host/Host_FileWrite.h"
#include "Host/Host_Files.h"
#include "IO/LoadSave.h"

namespace {

// No name and an empty name differ in memory, but both are stored as length 0 and read back as no
// name.
struct Entry {
    std::optional<std::string> name;
    int32_t score = 0;
};

// The table, whether it changed since it was saved, and how it is shown.
struct HighScoreState {
    Entry entries[HighScore_Entries];
    bool changed = false;
    HighScoreSettings settings;
};

HighScoreState s_highScore;

constexpr uint32_t kMaxName = 256;
// Ten names of at most kMaxName bytes take under 3 KB; a file longer than
// this is not a table.
constexpr int64_t kLongestTableFile = 1 << 20;

bool ValidPosition(int32_t position)
{
    return position >= 1 && position <= HighScore_Entries;
}

// Put together byte by byte, low byte first, so neither the host's byte order nor the alignment of
// p matters.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

std::string SavePath()
{
    return LoadSave_MapWritePath("hiscore.dat");
}

} // namespace

void HighScore_Clear()
{
    for (Entry& e : s_highScore.entries) e = Entry{s_highScore.settings.nobody, 0};
}

void HighScore_Add(const char* name, int32_t score)
{
    // Equal scores are passed over, so the earlier one stays ahead: adding 30 to 50, 30, 30, 10
    // puts it fourth.
    int p = 0;
    while (p < HighScore_Entries && s_highScore.entries[p].score >= score) ++p;
    if (p == HighScore_Entries) return;
    // Runs from the bottom up, so each entry is moved on before its place is overwritten.
    for (int i = HighScore_Entries - 1; i > p; --i) s_highScore.entries[i] = std::move(s_highScore.entries[i - 1]);
    s_highScore.entries[p] = Entry{std::string(name ? name : ""), score};
    s_highScore.changed = true;
}

int32_t HighScore_GetScore(int32_t position)
{
    return ValidPosition(position) ? s_highScore.entries[position - 1].score : 0;
}

std::string HighScore_GetName(int32_t position)
{
    return ValidPosition(position) ? s_highScore.entries[position - 1].name.value_or("") : std::string();
}

bool HighScore_HasName(int32_t position)
{
    return ValidPosition(position) && s_highScore.entries[position - 1].name.has_value();
}

bool HighScore_Changed()
{
    return s_highScore.changed;
}

void HighScore_ReadFile(const std::string& path)
{
    s_highScore.changed = false;
    if (path.empty() || Host_FileSize(path) > kLongestTableFile) return;
    std::vector<uint8_t> data;
    if (!Host_ReadFile(path, data)) return;
    if (data.size() < 8 || std::memcmp(data.data(), "HISC", 4) != 0) return;
    // The recorded length counts the whole image with its 8-byte head. Bytes after it are
    // tolerated.
    if (ReadU32(data.data() + 4) > data.size()) return;
    size_t at = 8;
    for (Entry& e : s_highScore.entries) {
        e.name.reset();
        if (data.size() - at < 4) return;
        const uint32_t n = ReadU32(data.data() + at);
        at += 4;
        if (n > kMaxName) return;
        // Rounds up to a multiple of four: 5 becomes 8. The limit on n just above keeps the sum
        // small.
        const size_t padded = (size_t(n) + 3) & ~size_t(3);
        // The name, its padding and the score must all be inside the file.
        if (data.size() - at < padded + 4) return;
        if (n > 0) e.name = std::string(reinterpret_cast<const char*>(data.data() + at), n);
        at += padded;
        e.score = int32_t(ReadU32(data.data() + at));
        at += 4;
    }
}

std::string HighScore_Encode()
{
    std::string out = "HISC";
    // Holds the place of the length, which is filled in at the end when the size is known.
    PutU32(out, 0);
    for (const Entry& e : s_highScore.entries) {
        if (!e.name) {
            PutU32(out, 0);
            PutU32(out, 0);
            continue;
        }
        PutU32(out, uint32_t(e.name->size()));
        // Everything before a name is a multiple of four long, so filling the whole text to four
        // matches the reader's rounding of the name alone.
        out += *e.name;
        while (out.size() % 4) out.push_back(char(0xF0));
        PutU32(out, uint32_t(e.score));
    }
    const uint32_t length = uint32_t(out.size());
    for (int i = 0; i < 4; ++i) out[4 + i] = char(uint8_t(length >> (8 * i)));
    return out;
}

void HighScore_WriteFile(const std::string& path)
{
    s_highScore.changed = false;
    if (path.empty() || !Host_MakeParentDirectories(path)) return;
    const std::string image = HighScore_Encode();
    Host_WriteFileAtomic(path, image.data(), image.size());
}

void HighScore_Load()
{
    HighScore_ReadFile(SavePath());
}

void HighScore_SaveIfChanged()
{
    if (s_highScore.changed) HighScore_WriteFile(SavePath());
}

const HighScoreSettings& HighScore_Settings()
{
    return s_highScore.settings;
}

HighScoreSettings& HighScore_EditSettings()
{
    return s_highScore.settings;
}

void HighScore_Reset()
{
    s_highScore.settings = HighScoreSettings{};
    for (Entry& e : s_highScore.entries) e = Entry{};
    s_highScore.changed = false;
}
