/*
 * Stands in for a real window: it keeps a size, an open flag and the last clear colour, and draws
 * nothing. Pixel reads are answered as if the whole surface held that colour.
 */
#include "Host/Host_Video.h"

namespace {

class CNullVideo final : public IHostVideo {
public:
    bool Open(const HostVideoConfig& config) override
    {
        m_width = config.width;
        m_height = config.height;
        m_open = true;
        return true;
    }
    // Size and colour outlive a close; only ReadPixels is refused then.
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    bool HasWindow() const override { return false; }
    void GetSize(int& width, int& height) const override
    {
        width = m_width;
        height = m_height;
    }
    void SetSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    void SetCaption(const std::string&) override {}
    void ShowWindow(bool) override {}
    void Focus() override {}
    void Clear(uint32_t argb) override { m_colour = argb; }
    void Present() override {}
    bool ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) override
    {
        // A rectangle that sticks out is refused, not clipped: at width 640, x 600 with width 50
        // fails and out keeps its contents.
        if (!m_open || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
            y + height > m_height)
            return false;
        out.assign(size_t(width) * size_t(height), m_colour);
        return true;
    }

private:
    int m_width = 0, m_height = 0;
    bool m_open = false;
    // Opaque black in ARGB until the first Clear.
    uint32_t m_colour = 0xFF000000u;
};

} // namespace

std::unique_ptr<IHostVideo> Host_CreateNullVideo()
{
    return std::make_unique<CNullVideo>();
}
