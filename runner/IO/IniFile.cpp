/*
 * Turns ini text into linked lists of sections and keys, answers lookups and edits on them, and
 * writes them back. Text to be parsed sits in m_text until ParseLoaded has copied the names and
 * values out and let it go. New records go to the front of their list, so a lookup meets the
 * latest one first. Edits raise m_changed, but the file is written only in Serialise; changes not
 * serialised before Free are lost.
 */
#include "IO/IniFile.h"

#include <cstdlib>
#include <cstring>

#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "IO/WriteFailure.h"
#include "Platform/MemoryManager.h"

namespace {
IniFile* s_optionsIni = nullptr;
} // namespace

IniFile* IniFile_Options()
{
    return s_optionsIni;
}

// The old object goes with all its strings, so pointers taken from IniFile_Options before this
// call must not be used after it.
void IniFile_LoadOptions(const std::string& path)
{
    delete s_optionsIni;
    s_optionsIni = new IniFile(path, false);
}

namespace {

// The extra byte is the terminator. No line here writes it, so the copy relies on MM_Alloc
// returning zeroed memory.
char* CopyRange(const char* begin, size_t length)
{
    auto* copy = static_cast<char*>(MM_Alloc(length + 1, true));
    if (length) std::memcpy(copy, begin, length);
    return copy;
}

// Null becomes an empty text, so stored names and values can go to strcmp and strlen without a
// check.
char* CopyText(const char* text)
{
    return CopyRange(text ? text : "", text ? std::strlen(text) : 0);
}

// Comment signs count as blank because a comment may stand wherever a blank may. ParseKey also
// trims the end of key names with this.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == ';';
}

void FreeKey(IniKey* key)
{
    MemoryManager_Free(key->name);
    MemoryManager_Free(key->value);
    MemoryManager_Free(key);
}

void FreeSection(IniSection* section)
{
    while (IniKey* key = section->keys) {
        section->keys = key->next;
        FreeKey(key);
    }
    MemoryManager_Free(section->name);
    MemoryManager_Free(section);
}

// The whole file of a name: the save area's copy first, then the bundle's.
void* LoadNamed(const char* name, size_t* length)
{
    if (LoadSave_SaveFileExists(name)) return LoadSave_ReadSaveFile(name, length);
    return LoadSave_ReadBundleFile(name, length);
}

} // namespace

IniFile::IniFile(const std::string& path, bool)
{
    // The options file is read before the game starts: a huge one must not
    // stall the start or eat the memory, and real ones are a few kilobytes.
    constexpr size_t kLimit = size_t(4) << 20;
    size_t length = 0;
    bool cut = false;
    void* data = LoadSave_ReadFileUpTo(path, kLimit, &length, &cut);
    if (!data) return;
    if (cut) {
        // Drop the line the cut fell in, so no half value is taken for a whole one.
        while (length > 0 && static_cast<char*>(data)[length - 1] != '\n') --length;
        static_cast<char*>(data)[length] = '\0';
        Console_Output()->Output("%s is larger than %u MB: only its first %u MB are read\n", path.c_str(),
                                unsigned(kLimit >> 20), unsigned(kLimit >> 20));
    }
    m_text = static_cast<const char*>(data);
    m_textLength = length;
    m_ownsText = true;
    m_loaded = true;
    ParseLoaded();
}

IniFile::~IniFile()
{
    Free();
}

// Overwrites the pointers without releasing anything, so what they own must be freed first, as
// Free does.
void IniFile::Init()
{
    m_fileName = nullptr;
    m_textLength = 0;
    m_sections = nullptr;
    m_position = 0;
    m_text = nullptr;
    m_ownsText = false;
    m_lines = 0;
    m_changed = false;
    m_loaded = false;
}

// Releases everything without saving. Ending in Init leaves the object empty and ready to be
// opened again.
void IniFile::Free()
{
    while (IniSection* section = m_sections) {
        m_sections = section->next;
        FreeSection(section);
    }
    MemoryManager_Free(m_fileName);
    if (m_ownsText) MemoryManager_Free(const_cast<char*>(m_text));
    Init();
}

// The name is copied after Free, so it must not point into this object's own texts.
void IniFile::Open(const char* name, bool load)
{
    Free();
    if (!name) return;
    m_fileName = CopyText(name);
    if (load) {
        size_t length = 0;
        m_text = static_cast<const char*>(LoadNamed(name, &length));
        m_textLength = length;
        m_ownsText = m_text != nullptr;
    }
    m_loaded = ParseLoaded();
}

void IniFile::OpenFromText(const char* text, size_t length)
{
    Free();
    // A null text is taken as an empty one: the object counts as loaded but has no sections.
    m_text = CopyRange(text ? text : "", text ? length : 0);
    m_textLength = text ? length : 0;
    m_ownsText = true;
    m_loaded = ParseLoaded();
}

// The text stays the caller's and is read only during the call. The file name is lifted out first
// because Free would release it, and Serialise needs it to save.
void IniFile::Parse(const char* data, size_t length)
{
    char* name = m_fileName;
    m_fileName = nullptr;
    Free();
    m_fileName = name;
    if (!data) return;
    m_text = data;
    m_textLength = length;
    m_ownsText = false;
    m_loaded = ParseLoaded();
}

// Returns false only when there is no text at all. Text that can't be parsed further ends the
// reading, keeps the sections found so far and still counts as loaded.
bool IniFile::ParseLoaded()
{
    if (!m_text && m_fileName) {
        size_t length = 0;
        m_text = static_cast<const char*>(LoadNamed(m_fileName, &length));
        m_textLength = length;
        m_ownsText = m_text != nullptr;
    }
    if (!m_text) return false;
    m_position = 0;
    m_lines = 0;
    // Steps over a UTF-8 byte order mark.
    if (m_textLength >= 3 && std::memcmp(m_text, "\xEF\xBB\xBF", 3) == 0) m_position = 3;

    // Whatever stands before the first section belongs to none and is passed over.
    IniSection* current = ParseSection();
    if (current) {
        current->next = m_sections;
        m_sections = current;
        while (m_position < m_textLength) {
            IniKey* key = nullptr;
            const KeyResult r = ParseKey(&key);
            if (r == KeyResult::Key) {
                // With a=1 and later a=2 in one section, a=2 ends up in front and is the one
                // FindKeyRecord returns.
                key->next = current->keys;
                current->keys = key;
                continue;
            }
            if (r == KeyResult::Dropped) continue;
            if (m_position >= m_textLength || m_text[m_position] != '[') break;
            IniSection* section = ParseSection();
            if (!section) break;
            section->next = m_sections;
            m_sections = section;
            current = section;
        }
    }
    // The records hold their own copies by now. A text borrowed through Parse is not freed, only
    // forgotten.
    if (m_ownsText) MemoryManager_Free(const_cast<char*>(m_text));
    m_text = nullptr;
    m_ownsText = false;
    m_textLength = 0;
    return true;
}

void IniFile::SkipBlanks()
{
    if (m_position >= m_textLength || !IsBlank(m_text[m_position])) return;
    while (m_position < m_textLength) {
        const char c = m_text[m_position];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++m_position;
        } else if (c == '\n') {
            ++m_lines;
            ++m_position;
        } else if (c == '#' || c == ';') {
            // A comment raises m_lines even when the text ends in it; ParseKey needs that to see
            // that no value came first.
            while (m_position < m_textLength && m_text[m_position] != '\r' && m_text[m_position] != '\n')
                ++m_position;
            ++m_lines;
        } else {
            break;
        }
    }
}

// Blanks are skipped first so that a '[' inside a leading comment isn't taken for a section. The
// name is kept as written, inner spaces included, and a failed search leaves m_position after the
// blanks.
IniSection* IniFile::ParseSection()
{
    SkipBlanks();
    const void* open = m_position < m_textLength
                           ? std::memchr(m_text + m_position, '[', m_textLength - m_position)
                           : nullptr;
    if (!open) return nullptr;
    const size_t start = size_t(static_cast<const char*>(open) - m_text) + 1;
    const void* close = start < m_textLength ? std::memchr(m_text + start, ']', m_textLength - start) : nullptr;
    if (!close) return nullptr;
    const size_t end = size_t(static_cast<const char*>(close) - m_text);
    auto* section = static_cast<IniSection*>(MM_Alloc(sizeof(IniSection), true));
    section->name = CopyRange(m_text + start, end - start);
    m_position = end + 1;
    return section;
}

IniFile::KeyResult IniFile::ParseKey(IniKey** key)
{
    SkipBlanks();
    if (m_position >= m_textLength || m_text[m_position] == '[') return KeyResult::None;
    const size_t start = m_position;
    const void* equals = std::memchr(m_text + start, '=', m_textLength - start);
    if (!equals) return KeyResult::None;
    const size_t eq = size_t(static_cast<const char*>(equals) - m_text);
    // Blanks before the '=' are not part of the name: "speed = 5" gives "speed".
    size_t nameEnd = eq;
    while (nameEnd > start && IsBlank(m_text[nameEnd - 1])) --nameEnd;

    m_position = eq + 1;
    // SkipBlanks runs across line ends, so a changed count means the value's line is over. For
    // "a=" followed by a line "b=2", a is dropped and m_position already stands at b.
    const int lines = m_lines;
    SkipBlanks();
    // A value that is empty or only a comment: the key does not exist.
    if (m_lines != lines) return KeyResult::Dropped;

    size_t valueStart = m_position, valueEnd = m_position;
    const char quote = m_position < m_textLength ? m_text[m_position] : 0;
    // A quoted value runs to the same quote or, failing that, to the end of the line. It keeps
    // comment signs and outer spaces, and the rest of the line is skipped: "x;y " followed by ;
    // note gives x;y with its space.
    if (quote == '"' || quote == '\'') {
        valueStart = ++m_position;
        while (m_position < m_textLength && m_text[m_position] != quote && m_text[m_position] != '\r' &&
               m_text[m_position] != '\n')
            ++m_position;
        valueEnd = m_position;
        while (m_position < m_textLength && m_text[m_position] != '\r' && m_text[m_position] != '\n')
            ++m_position;
    } else {
        // Without quotes a comment sign ends the value and trailing spaces go: 5 ; note gives 5.
        while (m_position < m_textLength && m_text[m_position] != '\r' && m_text[m_position] != '\n' &&
               m_text[m_position] != '#' && m_text[m_position] != ';')
            ++m_position;
        valueEnd = m_position;
        while (valueEnd > valueStart && (m_text[valueEnd - 1] == ' ' || m_text[valueEnd - 1] == '\t')) --valueEnd;
    }
    auto* record = static_cast<IniKey*>(MM_Alloc(sizeof(IniKey), true));
    record->name = CopyRange(m_text + start, nameEnd - start);
    record->value = CopyRange(m_text + valueStart, valueEnd - valueStart);
    *key = record;
    return KeyResult::Key;
}

IniSection* IniFile::FindSection(const char* section) const
{
    if (!section) return nullptr;
    for (IniSection* s = m_sections; s; s = s->next)
        if (std::strcmp(s->name, section) == 0) return s;
    return nullptr;
}

IniKey* IniFile::FindKeyRecord(const char* section, const char* key) const
{
    IniSection* s = FindSection(section);
    if (!s || !key) return nullptr;
    for (IniKey* k = s->keys; k; k = k->next)
        if (std::strcmp(k->name, key) == 0) return k;
    return nullptr;
}

// The text belongs to the file and lasts until that key is written again or deleted, or the file
// is freed.
const char* IniFile::FindKey(const char* section, const char* key) const
{
    const IniKey* k = FindKeyRecord(section, key);
    return k ? k->value : nullptr;
}

const char* IniFile::ReadString(const char* section, const char* key, const char* fallback) const
{
    const char* v = FindKey(section, key);
    return v ? v : fallback;
}

// The fallback is for a missing key only. A value that is no number gives 0, and "12px" gives 12.
int IniFile::ReadInt(const char* section, const char* key, int fallback) const
{
    const char* v = FindKey(section, key);
    return v ? std::atoi(v) : fallback;
}

bool IniFile::Write(const char* section, const char* key, const char* value)
{
    // Raised before the command check, so that a flush makes Serialise save even when nothing else
    // has changed.
    m_changed = true;
    // This section name is a command channel: nothing written to it is stored, and the flush needs
    // the exact key and value.
    if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key && value && std::strcmp(key, "INI_FILE_FLUSH") == 0 && std::strcmp(value, "NOW") == 0)
            MemoryManager_Free(Serialise());
        return true;
    }
    if (!section || !key) return false;
    IniKey* k = FindKeyRecord(section, key);
    if (!k) {
        IniSection* s = FindSection(section);
        if (!s) {
            s = static_cast<IniSection*>(MM_Alloc(sizeof(IniSection), true));
            s->name = CopyText(section);
            s->next = m_sections;
            m_sections = s;
        }
        k = static_cast<IniKey*>(MM_Alloc(sizeof(IniKey), true));
        k->name = CopyText(key);
        k->next = s->keys;
        s->keys = k;
    }
    // Copied before the old value is freed, because the caller may pass in the very text FindKey
    // returned for this key.
    char* copy = CopyText(value);
    MemoryManager_Free(k->value);
    k->value = copy;
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* s = FindSection(section);
    if (!s || !key) return false;
    // Walking the links rather than the records lets the first key be unhooked like any other.
    for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, key) == 0) {
            IniKey* k = *link;
            *link = k->next;
            FreeKey(k);
            m_changed = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section)
{
    if (!section) return false;
    for (IniSection** link = &m_sections; *link; link = &(*link)->next) {
        if (std::strcmp((*link)->name, section) == 0) {
            IniSection* s = *link;
            *link = s->next;
            FreeSection(s);
            m_changed = true;
            return true;
        }
    }
    return false;
}

// Must agree exactly with what Serialise puts, which has no bounds check. The 4 is two brackets
// and a line end, the 5 an equals sign, two quotes and a line end: section a with b="1" takes 5 +
// 7 = 12.
size_t IniFile::TextLength() const
{
    size_t length = 0;
    for (const IniSection* s = m_sections; s; s = s->next) {
        length += std::strlen(s->name) + 4;
        for (const IniKey* k = s->keys; k; k = k->next) length += std::strlen(k->name) + std::strlen(k->value) + 5;
    }
    return length;
}

// Builds the text and, if there are changes and a file name, saves it too. The caller gets the
// text and must free it with MemoryManager_Free.
char* IniFile::Serialise(size_t* length)
{
    const size_t total = TextLength();
    auto* text = static_cast<char*>(MM_Alloc(total + 1, true));
    char* out = text;
    auto put = [&out](const char* s) {
        const size_t n = std::strlen(s);
        std::memcpy(out, s, n);
        out += n;
    };
    for (const IniSection* s = m_sections; s; s = s->next) {
        put("[");
        put(s->name);
        put("]\r\n");
        for (const IniKey* k = s->keys; k; k = k->next) {
            put(k->name);
            // Values are written in quotes so that ParseKey keeps their comment signs and outer
            // spaces.
            put("=\"");
            put(k->value);
            put("\"\r\n");
        }
    }
    // The flag is lowered even when the write fails, so the save is tried again only after another
    // change.
    if (m_changed) {
        // A file the save area refuses is not lost silently: the console
        // says so (the old file, if any, stays as it was).
        if (m_fileName && !LoadSave_WriteSaveFile(m_fileName, text, total)) WriteFailure_Report("ini_close", m_fileName);
        m_changed = false;
    }
    if (length) *length = total;
    return text;
}
