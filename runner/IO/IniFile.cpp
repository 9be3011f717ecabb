#include "IO/IniFile.h"

#include <cstring>

#include "Host/Host_Files.h"

IniFile* g_OptionsIni = nullptr;

namespace {

std::string Trim(const char* begin, const char* end)
{
    while (begin < end && (unsigned char)*begin <= ' ') ++begin;
    while (end > begin && (unsigned char)end[-1] <= ' ') --end;
    return std::string(begin, end);
}

} // namespace

IniFile::IniFile(const std::string& path, bool)
{
    std::vector<uint8_t> data;
    if (Host_ReadFile(path, data)) {
        Parse(reinterpret_cast<const char*>(data.data()), data.size());
    }
}

void IniFile::Parse(const char* data, size_t length)
{
    m_entries.clear();
    m_loaded = data != nullptr;
    if (!data) return;
    const char* p = data;
    const char* end = data + length;
    // A UTF-8 byte-order mark is not part of the first line.
    if (length >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    std::string section;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        std::string line = Trim(p, lineEnd);
        p = lineEnd;
        while (p < end && (*p == '\n' || *p == '\r')) ++p;

        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos)
                section = Trim(line.data() + 1, line.data() + close);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.data(), line.data() + eq);
        if (key.empty()) continue;
        m_entries.push_back({section, key, Trim(line.data() + eq + 1, line.data() + line.size())});
    }
}

const char* IniFile::FindKey(const char* section, const char* key) const
{
    if (!section || !key) return nullptr;
    for (const Entry& e : m_entries) {
        if (e.section == section && e.key == key) return e.value.c_str();
    }
    return nullptr;
}
