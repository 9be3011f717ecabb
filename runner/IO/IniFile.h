// A parsed ini file ("options.ini"): [sections] of key=value lines. Blank
// lines and lines starting with ';' or '#' are ignored; keys and values are
// trimmed of blanks. Section and key names compare exactly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IniFile {
public:
    // Reads and parses the file; a missing or unreadable file gives an empty one.
    IniFile(const std::string& path, bool flag);
    IniFile() = default;

    // Parses ini text from memory (replaces the content).
    void Parse(const char* data, size_t length);
    // The value of the first entry with that key in that section, or null.
    const char* FindKey(const char* section, const char* key) const;
    bool IsLoaded() const { return m_loaded; }

private:
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> m_entries;
    bool m_loaded = false;
};

// The options file of the running game, null when the game has none.
extern IniFile* g_OptionsIni;
