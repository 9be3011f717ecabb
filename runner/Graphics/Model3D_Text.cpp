// The model text form. Numbers are written and read without the C library's
// locale, so a model saved under any language setting loads under any other.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "Graphics/Model3D.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// " %10.4f" (file) or " %.4f" (buffer) of one value.
void AppendNumber(std::string& out, double value, bool file)
{
    char digits[400];
    const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    const size_t n = r.ec == std::errc() ? size_t(r.ptr - digits) : 0;
    out += ' ';
    if (file && n < 10) out.append(10 - n, ' ');
    out.append(digits, n);
}

bool IsBreak(char c)
{
    return c == '\n' || c == '\r' || c == '\0';
}

// Lines split at LF, CR or NUL; empty lines are skipped; the last line needs
// no break.
class CLineReader {
public:
    CLineReader(const char* text, size_t length) : m_text(text), m_length(length) {}
    bool Next(std::string& line)
    {
        while (m_at < m_length && IsBreak(m_text[m_at])) ++m_at;
        const size_t start = m_at;
        while (m_at < m_length && !IsBreak(m_text[m_at])) ++m_at;
        if (m_at == start) return false;
        line.assign(m_text + start, m_at - start);
        return true;
    }
    size_t Remaining() const { return m_length - m_at; }

private:
    const char* m_text;
    size_t m_length;
    size_t m_at = 0;
};

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f')) ++p;
    return p;
}

// "%d" followed by up to ten "%f": the numbers read in order, stopping at the
// first that does not parse. Returns how many were read (the kind counts).
int ParseCommand(const std::string& line, int32_t& kind, double values[10])
{
    const char* p = line.data();
    const char* end = p + line.size();
    p = SkipSpace(p, end);
    if (p < end && *p == '+') ++p;
    const auto k = std::from_chars(p, end, kind);
    if (k.ec != std::errc()) return 0;
    p = k.ptr;
    int read = 1;
    for (int i = 0; i < 10; ++i) {
        p = SkipSpace(p, end);
        if (p < end && *p == '+') ++p;
        float f = 0.0f;
        const auto r = std::from_chars(p, end, f);
        if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) break;
        values[i] = f;
        p = r.ptr;
        ++read;
    }
    return read;
}

} // namespace

std::vector<std::string> Model3D::TextLines(bool file) const
{
    std::vector<std::string> lines;
    lines.reserve(m_commands.size() + 2);
    lines.push_back("100\n");
    lines.push_back(std::to_string(m_commands.size()) + "\n");
    for (const Model3DCommand& c : m_commands) {
        std::string line = std::to_string(c.kind);
        const uint32_t integers = Model3D_IntegerValues(c.kind);
        for (int i = 0; i < 10; ++i) {
            double value;
            if (integers & (1u << i)) {
                value = double(int32_t(c.values[i]));
            } else {
                float f;
                std::memcpy(&f, &c.values[i], 4);
                value = f;
            }
            AppendNumber(line, value, file);
        }
        line += '\n';
        lines.push_back(std::move(line));
    }
    return lines;
}

bool Model3D::LoadText(const char* text, size_t length)
{
    Clear();
    if (!text) return false;
    CLineReader reader(text, length);
    std::string line;
    if (!reader.Next(line) || line != "100") return false;
    if (!reader.Next(line)) return true;
    long long count = 0;
    const char* p = SkipSpace(line.data(), line.data() + line.size());
    std::from_chars(p, line.data() + line.size(), count);
    if (count <= 0) return true;
    // The count is only a hint: never more room than the text has lines for.
    m_commands.reserve(size_t(std::min<long long>(count, (long long)(reader.Remaining() / 2 + 1))));
    for (long long n = 0; n < count && reader.Next(line); ++n) {
        int32_t kind = -1;
        double values[10] = {};
        if (ParseCommand(line, kind, values) < 1) continue;
        if (kind < 0 || kind >= Model3D_KindCount) continue;
        AddCommand(kind, values);
    }
    return true;
}

bool Model3D_LoadFile(Model3D* model, const char* name)
{
    if (!model || !name) return false;
    size_t length = 0;
    void* data = nullptr;
    if (LoadSave_SaveFileExists(name)) {
        data = LoadSave_ReadSaveFile(name, &length);
    } else if (LoadSave_BundleFileExists(name)) {
        data = LoadSave_ReadBundleFile(name, &length);
    } else {
        Console_Debug()->Output("d3d_model_load - unable to find file %s\n", name);
        return false;
    }
    model->LoadText(static_cast<const char*>(data), data ? length : 0);
    if (data) MemoryManager_Free(data);
    return true;
}

bool Model3D_SaveFile(const Model3D* model, const char* name)
{
    if (!model || !name) return false;
    std::string text;
    for (std::string& line : model->TextLines(true)) {
        line.pop_back();
        text += line;
        text += "\r\n";
    }
    return LoadSave_WriteSaveFile(name, text.data(), text.size());
}
