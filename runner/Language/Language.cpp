/*
 * Builds the language table from a LANG chunk and hands it out read-only. Two readers are at work:
 * one walks the chunk's counts and offsets, the other, the current archive, turns each offset into
 * a text pointer. The single table is shared by the whole program, and loading replaces it.
 */
#include "Language/Language.h"

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"

namespace {

LanguageTable s_table;

} // namespace

bool Language_Load(const uint8_t* chunk, size_t size)
{
    // Reset first, so the early returns below leave an empty table.
    Language_Reset();
    CArchiveReader c(chunk, size);
    uint32_t languages = 0, entries = 0;
    if (!c.U32(4, &languages) || !c.U32(8, &entries)) {
        DebugConsoleOutput("LANG chunk is too short for its counts\n");
        return true;
    }
    // Counts are signed in the format: one above INT32_MAX reads as negative.
    if (int32_t(languages) <= 0 || int32_t(entries) <= 0) return true;
    // Three header words, the entry names, then name, region and texts per language: 2 languages
    // of 5 entries need 3 + 5 + 2 * 7 = 22 words, or 88 bytes.
    const uint64_t words = 3 + uint64_t(entries) + uint64_t(languages) * (uint64_t(entries) + 2);
    if (words * 4 > size) {
        DebugConsoleOutput("LANG chunk is too short for %u languages of %u entries\n", languages, entries);
        return true;
    }
    const CArchiveReader& archive = Archive_Current();
    auto text = [&](size_t at) {
        uint32_t offset = 0;
        c.U32(at, &offset);
        // Offset 0 stands for no text and becomes null.
        return offset ? archive.String(offset) : nullptr;
    };
    s_table.languageCount = int32_t(languages);
    s_table.entryCount = int32_t(entries);
    s_table.entryNames.resize(entries);
    for (uint32_t e = 0; e < entries; ++e) s_table.entryNames[e] = text(12 + 4 * size_t(e));
    s_table.languages.resize(languages);
    size_t at = 12 + 4 * size_t(entries);
    for (LanguageRecord& l : s_table.languages) {
        l.name = text(at);
        l.region = text(at + 4);
        at += 8;
        l.texts.resize(entries);
        for (uint32_t e = 0; e < entries; ++e, at += 4) l.texts[e] = text(at);
    }
    s_table.current = 0;
    return true;
}

const LanguageTable& Language_GetTable()
{
    return s_table;
}

void Language_Reset()
{
    s_table = LanguageTable{};
}
