// The language table of the archive (LANG): texts per language, each text
// addressed by an entry name. The texts stay in the loaded archive; the
// table holds pointers into it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct LanguageRecord {
    const char* name = nullptr;
    const char* region = nullptr;
    std::vector<const char*> texts; // one per entry, null for no text
};

struct LanguageTable {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    std::vector<const char*> entryNames;
    std::vector<LanguageRecord> languages;
    int32_t current = -1; // -1 while the table is empty
};

// Reads the chunk; texts are resolved in the archive being loaded. A chunk
// too short for the counts it declares loads an empty table and says so on
// the console.
bool Language_Load(const uint8_t* chunk, size_t size);
const LanguageTable& Language_GetTable();
// Forgets the table (the archive it points into is going away).
void Language_Reset();
