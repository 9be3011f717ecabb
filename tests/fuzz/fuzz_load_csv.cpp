// Feeds arbitrary bytes to the CSV loader as a file's content, into a store
// that checks every cell it is handed lies inside its grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Support/CSV.h"

namespace {

class CCheckingStore final : public ICSVGridStore {
public:
    int NewGrid(int width, int height) override
    {
        if (width < 0 || height < 0) std::abort();
        m_width = width;
        m_height = height;
        m_live = true;
        return 0;
    }
    bool GridSize(int grid, int& width, int& height) override
    {
        if (grid != 0 || !m_live) return false;
        width = m_width;
        height = m_height;
        return true;
    }
    void SetCellText(int grid, int column, int row, const char* text) override
    {
        if (grid != 0 || column < 0 || column >= m_width || row < 0 || row >= m_height || !text) std::abort();
        m_bytes += std::strlen(text);
    }
    void DeleteGrid(int) override { m_live = false; }

private:
    int m_width = 0, m_height = 0;
    bool m_live = false;
    size_t m_bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCheckingStore store;
    Support_LoadCSVFromMemory(data, size, store);
    return 0;
}
