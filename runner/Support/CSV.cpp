#include "Support/CSV.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Host/Host_Files.h"
#include "Platform/MemoryManager.h"

namespace {
bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The quote rules shared by field counting and field reading. Feed it the
// line's characters one at a time; it says what each one means.
class CSVFieldScanner {
public:
    enum Action { Copy, Drop, EndField };

    // c is line[i], next is line[i + 1] (0 at the end of the line).
    Action Step(char c, char next)
    {
        if (c == '"') {
            if (!m_inQuotes && m_atFieldStart) {
                m_inQuotes = true;
                m_atFieldStart = false;
                return Drop;
            }
            if (m_inQuotes && (next == ',' || next == '\0')) {
                m_inQuotes = false;
                return Drop;
            }
            m_atFieldStart = false;
            m_keepNextQuote = !m_keepNextQuote;
            return m_keepNextQuote ? Drop : Copy;
        }
        if (c == ',' && !m_inQuotes) {
            m_atFieldStart = true;
            m_keepNextQuote = false;
            return EndField;
        }
        m_atFieldStart = false;
        return Copy;
    }

private:
    bool m_inQuotes = false;
    bool m_atFieldStart = true;
    bool m_keepNextQuote = false; // set after a stray quote was dropped
};
} // namespace

int CSV_CountLines(const char* text)
{
    if (!text) return 0;
    int lines = 0;
    const char* p = text;
    while (*p) {
        ++lines;
        while (*p && !IsBreak(*p)) ++p;
        if (*p == '\r' && p[1] == '\n') p += 2;
        else if (*p) ++p;
    }
    return lines;
}

char** CSV_SplitLines(char* text, int lineCount)
{
    if (!text || lineCount <= 0) return nullptr;
    auto** table = static_cast<char**>(MM_Alloc(sizeof(char*) * size_t(lineCount), true));
    char* p = text;
    for (int line = 0; line < lineCount && *p; ++line) {
        table[line] = p;
        while (*p && !IsBreak(*p)) ++p;
        if (*p == '\r' && p[1] == '\n') {
            *p++ = '\0';
            *p++ = '\0';
        } else if (*p) {
            *p++ = '\0';
        }
    }
    // Lines the text did not have (a count that does not match it) read as
    // empty texts rather than as null.
    for (int line = 0; line < lineCount; ++line)
        if (!table[line]) table[line] = p;
    return table;
}

int CSV_CountFields(const char* line)
{
    if (!line) return 0;
    CSVFieldScanner scanner;
    int fields = 1;
    for (const char* p = line; *p; ++p)
        if (scanner.Step(p[0], p[1]) == CSVFieldScanner::EndField) ++fields;
    return fields;
}

bool CSV_SetCell(ICSVGridStore& store, int grid, int column, int row, const char* text)
{
    int width = 0, height = 0;
    if (!text || !store.GridSize(grid, width, height)) return false;
    if (column < 0 || column >= width || row < 0 || row >= height) return false;
    store.SetCellText(grid, column, row, text);
    return true;
}

bool CSV_ReadRows(char** lines, int lineCount, int /*fieldCount*/, ICSVGridStore& store, int grid)
{
    int width = 0, height = 0;
    if (!store.GridSize(grid, width, height)) return false;
    for (int row = 0; row < lineCount; ++row) {
        char* line = lines[row];
        if (!line) continue;
        // A field is never longer than its source, so it is built in place
        // behind the reading position.
        CSVFieldScanner scanner;
        char* field = line;
        char* out = line;
        int column = 0;
        for (char* p = line; *p; ++p) {
            switch (scanner.Step(p[0], p[1])) {
            case CSVFieldScanner::Copy:
                *out++ = *p;
                break;
            case CSVFieldScanner::Drop:
                break;
            case CSVFieldScanner::EndField:
                *out = '\0';
                CSV_SetCell(store, grid, column++, row, field);
                field = out = p + 1;
                break;
            }
        }
        *out = '\0';
        CSV_SetCell(store, grid, column, row, field);
    }
    return true;
}

int Support_LoadCSV(const char* fileName, ICSVGridStore& store)
{
    if (!fileName || !*fileName) return -1;
    // A file too long to be read as one text is refused unread.
    if (Host_FileSize(fileName) >= int64_t(INT_MAX)) return -1;
    std::vector<uint8_t> bytes;
    if (!Host_ReadFile(fileName, bytes)) return -1;
    return Support_LoadCSVFromMemory(bytes.data(), bytes.size(), store);
}

int Support_LoadCSVFromMemory(const uint8_t* bytes, size_t size, ICSVGridStore& store)
{
    if (size >= size_t(INT_MAX)) return -1;
    char* text = static_cast<char*>(MM_Alloc(size + 1, true));
    if (size) std::memcpy(text, bytes, size);

    int lineCount = CSV_CountLines(text);
    if (lineCount == 0) {
        MemoryManager_Free(text);
        return -1;
    }
    char** lines = CSV_SplitLines(text, lineCount);
    int fieldCount = CSV_CountFields(lines[0]);
    // A long first line times many short lines can ask for far more cells
    // than the file has bytes; such a grid is refused instead of allocated.
    if (int64_t(fieldCount) * lineCount > kCSVMaxCells) {
        DebugConsoleOutput("load_csv: a grid of %d x %d cells is too large\n", fieldCount, lineCount);
        MemoryManager_Free(lines);
        MemoryManager_Free(text);
        return -1;
    }
    int grid = store.NewGrid(fieldCount, lineCount);
    bool ok = CSV_ReadRows(lines, lineCount, fieldCount, store, grid);
    MemoryManager_Free(lines);
    MemoryManager_Free(text);
    if (!ok) {
        store.DeleteGrid(grid);
        return -1;
    }
    return grid;
}
