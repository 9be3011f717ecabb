// An ini text held as a list of [sections], each a list of key records,
// parsed from a file or a text and written back as text.
//
// Both lists put every new element at the front: parsing therefore holds
// them, and writes them back, in the reverse order of the text read, and a
// lookup of a duplicated name finds the one last in that text. Names compare
// byte by byte, case-sensitively.
#pragma once
#include <cstddef>
#include <string>

struct IniKey {
    IniKey* next;
    char* name;  // owned
    char* value; // owned
};

struct IniSection {
    IniSection* next;
    IniKey* keys;
    char* name; // owned
};

class IniFile {
public:
    IniFile() = default;
    // Reads and parses the file at a full path, without area mapping (the
    // options file beside the game); a missing file gives an empty ini.
    IniFile(const std::string& path, bool flag);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Empties every field.
    void Init();
    // Keeps a copy of the name and parses the file of that name from the
    // save area when it exists there, else from the bundle. A file found
    // nowhere gives an empty ini that keeps the name. The flag only decides
    // whether the read happens before or inside the parse.
    void Open(const char* name, bool load);
    // Parses a copy of the text; the ini has no name and is never written.
    void OpenFromText(const char* text, size_t length);
    // Replaces the content with the parse of the text (no name change).
    void Parse(const char* data, size_t length);

    IniSection* FindSection(const char* section) const;
    IniKey* FindKeyRecord(const char* section, const char* key) const;
    // The value text of a key, or null.
    const char* FindKey(const char* section, const char* key) const;
    const char* ReadString(const char* section, const char* key, const char* fallback) const;
    int ReadInt(const char* section, const char* key, int fallback) const;

    // Stores a copy of the value (null: empty), creating section and key at
    // the front when new. Section "SYSTEM_COMMAND" is a command channel: key
    // "INI_FILE_FLUSH" with value "NOW" writes the file at once. False when
    // section or key is null.
    bool Write(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);

    // The whole text in a new memory-manager block (NUL-terminated; free it
    // with MemoryManager_Free), its length in *length. When the ini was
    // changed and has a name, the text is also written to the save area.
    char* Serialise(size_t* length = nullptr);
    // Frees sections, keys, name and text.
    void Free();

    bool IsLoaded() const { return m_loaded; }
    bool IsChanged() const { return m_changed; }
    const char* FileName() const { return m_fileName; }
    IniSection* Sections() const { return m_sections; }

private:
    size_t TextLength() const;
    bool ParseLoaded();
    void SkipBlanks();
    IniSection* ParseSection();
    enum class KeyResult { None, Dropped, Key };
    KeyResult ParseKey(IniKey** key);

    char* m_fileName = nullptr;
    size_t m_textLength = 0;
    IniSection* m_sections = nullptr;
    size_t m_position = 0;
    const char* m_text = nullptr;
    bool m_ownsText = false;
    int m_lines = 0;
    bool m_changed = false;
    bool m_loaded = false;
};

// The options file of the running game, null when the game has none.
IniFile* IniFile_Options();
// Reads the options file at that path in place of the one kept.
void IniFile_LoadOptions(const std::string& path);
