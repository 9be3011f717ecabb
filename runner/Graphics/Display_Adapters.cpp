/*
 * Keeps a table of the host's displays and their modes, and answers queries about screen, mode and
 * pointer from it and the host. Enumeration gathers the displays, or makes up a virtual one, and
 * Display_BuildAdapters turns them into records. Most functions then read only the first record,
 * so the table must be built before they can give more than their empty answers. Setting a mode
 * looks for an exact match in the table, asks the window for it and only then changes the shared
 * DisplayState.
 */
#include "Graphics/Display_Adapters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Graphics/Display.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "Host/Host_Video.h"

namespace {
std::vector<AdapterRecord> s_adapters;

DisplayModeInfo FromHost(const HostDisplayMode& m)
{
    return {m.width, m.height, m.bitsPerPixel, m.refreshRate};
}
} // namespace

void Display_BuildAdapters(const std::vector<DisplayInfo>& displays, const std::string& renderer)
{
    s_adapters.clear();
    for (const DisplayInfo& info : displays) {
        AdapterRecord a;
        // The ordinal is the record's index in the table, and its modes carry it too.
        a.ordinal = int(s_adapters.size());
        a.description = renderer.substr(0, 511);
        a.deviceName = info.name.substr(0, 511);
        // An unknown desktop keeps the record's defaults, 640 x 480, and so never gets the
        // portrait flag below.
        if (info.desktopKnown) {
            a.desktopX = info.x, a.desktopY = info.y;
            a.desktopWidth = info.desktop.width, a.desktopHeight = info.desktop.height;
            a.desktopBitsPerPixel = info.desktop.bitsPerPixel;
            a.desktopRefreshRate = info.desktop.refreshRate;
        }
        if (a.desktopWidth < a.desktopHeight) a.flags |= 1;
        if (info.workWidth > 0 && info.workHeight > 0) {
            a.workLeft = info.workX, a.workTop = info.workY;
            // Right and bottom are one past the last pixel: left 100 and width 800 give right 900.
            a.workRight = info.workX + info.workWidth, a.workBottom = info.workY + info.workHeight;
        }
        uint16_t number = 0;
        for (const DisplayModeInfo& m : info.modes) {
            // Skipped modes use up a number too, so modeNumber stays the index in the host's list:
            // if mode 0 has 24 bits, the first record has number 1.
            const uint16_t n = number++;
            // Only high- and full-colour modes can carry the device; sizes
            // beyond the record's range cannot be a real mode.
            if (m.bitsPerPixel != 16 && m.bitsPerPixel != 32) continue;
            if (m.width <= 0 || m.height <= 0 || m.width > 32767 || m.height > 32767) continue;
            DisplayModeRecord r;
            r.width = int16_t(m.width), r.height = int16_t(m.height);
            r.bitsPerPixel = uint8_t(m.bitsPerPixel);
            // The field has 8 bits. Without the clamp a rate of 300 would wrap to 44; with it, 255
            // is stored.
            r.refreshRate = uint8_t(std::clamp(m.refreshRate, 0, 255));
            r.modeNumber = n;
            r.adapter = a.ordinal;
            a.modes.push_back(r);
        }
        s_adapters.push_back(std::move(a));
    }
}

void Display_EnumerateAdapters()
{
    IHostVideo* window = Graphics_GetWindow();
    // A context still to be made is not made for its name: the description
    // is filled in when the device is made.
    const std::string renderer = window && window->HasContext() ? window->Renderer() : std::string();
    std::vector<DisplayInfo> displays;
    if (window && window->HasWindow()) {
        for (const HostDisplay& h : Host_ListDisplays()) {
            DisplayInfo d;
            d.name = h.name, d.x = h.x, d.y = h.y;
            d.workX = h.workX, d.workY = h.workY, d.workWidth = h.workWidth, d.workHeight = h.workHeight;
            // A desktop without width counts as not reported.
            d.desktopKnown = h.desktop.width > 0;
            d.desktop = FromHost(h.desktop);
            for (const HostDisplayMode& m : h.modes) d.modes.push_back(FromHost(m));
            displays.push_back(std::move(d));
        }
    }
    if (displays.empty()) {
        // Without a window there is one screen: the virtual one.
        DisplayInfo d;
        d.name = "virtual";
        d.desktopKnown = true;
        // The virtual desktop is also its own only mode and work area, so lookups work without a
        // window.
        d.desktop = {Display_GetState().virtualScreenWidth, Display_GetState().virtualScreenHeight, 32, 60};
        d.modes.push_back(d.desktop);
        d.workWidth = d.desktop.width, d.workHeight = d.desktop.height;
        displays.push_back(d);
    }
    Display_BuildAdapters(displays, renderer);
}

const std::vector<AdapterRecord>& Display_GetAdapters()
{
    return s_adapters;
}

void Display_ResetAdapters()
{
    s_adapters.clear();
}

void Display_SetAdapterDescription(const std::string& description)
{
    for (AdapterRecord& a : s_adapters) a.description = description.substr(0, 511);
}

std::string Display_GetAdapterDescription()
{
    // The device is started first because the description may be filled in only then.
    Graphics_StartDevice();
    return s_adapters.empty() ? std::string() : s_adapters[0].description;
}

// Two passes: first a mode that holds the wanted size, then, if none does, the one nearest in
// area.
std::optional<DisplayModeRecord> Display_FindModeIn(const std::vector<DisplayModeRecord>& modes, int w, int h)
{
    std::optional<DisplayModeRecord> best;
    int64_t bestH = 999999999, bestW = 999999999;
    for (const DisplayModeRecord& m : modes) {
        const int64_t dh = int64_t(m.height) - h, dw = int64_t(m.width) - w;
        // A mode must be nearer in both directions to replace the best. For 800 x 600, 1280 x 720
        // does not replace 1024 x 768: it is nearer in height but farther in width. Of equal sizes
        // the first stays.
        if (dh >= 0 && dh < bestH && dw >= 0 && dw < bestW) {
            bestH = dh, bestW = dw;
            best = m;
        }
    }
    if (best) return best;
    // A wanted area of zero has no ratio: every mode is as far as any other.
    const double wanted = double(w) * double(h);
    double bestDistance = 1e8;
    for (const DisplayModeRecord& m : modes) {
        // For 1000 x 1000, 800 x 600 is at distance 0.52 and 1024 x 768 at about 0.21, so the
        // latter wins.
        const double distance = wanted > 0 ? std::fabs(1.0 - double(m.width) * double(m.height) / wanted) : 1.0;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m;
        } else if (best && distance == bestDistance && m.bitsPerPixel == 32) {
            if (best->bitsPerPixel != 32 ||
                std::abs(60 - int(m.refreshRate)) < std::abs(60 - int(best->refreshRate)))
                best = m;
        }
    }
    return best;
}

std::optional<DisplayModeRecord> Display_FindMode(int width, int height)
{
    if (s_adapters.empty()) return std::nullopt;
    return Display_FindModeIn(s_adapters[0].modes, width, height);
}

namespace {

// The mode of the current adapter's list with every asked field (those
// above 0); a size not asked is the current screen's.
std::optional<DisplayModeRecord> MatchingMode(int width, int height, int frequency, int bits)
{
    // The size must match exactly, unlike in Display_FindModeIn, and the first match in list order
    // is returned.
    if (s_adapters.empty()) return std::nullopt;
    if (width <= 0) width = Display_GetScreenWidth();
    if (height <= 0) height = Display_GetScreenHeight();
    for (const DisplayModeRecord& m : s_adapters[0].modes) {
        if (m.width != width || m.height != height) continue;
        if (frequency > 0 && m.refreshRate != frequency) continue;
        if (bits > 0 && m.bitsPerPixel != bits) continue;
        return m;
    }
    return std::nullopt;
}

} // namespace

// Only a window can take a display mode: full screen in it.
bool Display_TestMode(int width, int height, int frequency, int bits)
{
    IHostVideo* window = Graphics_GetWindow();
    return window && window->HasWindow() && MatchingMode(width, height, frequency, bits).has_value();
}

bool Display_SetMode(int width, int height, int frequency, int bits)
{
    IHostVideo* window = Graphics_GetWindow();
    if (!window || !window->HasWindow()) return false;
    const std::optional<DisplayModeRecord> mode = MatchingMode(width, height, frequency, bits);
    // The rate is passed on only if the caller asked for one, else 0. The state below changes only
    // after the window accepts, so a refusal leaves it untouched.
    if (!mode || !window->SetFullscreenMode(mode->width, mode->height, frequency > 0 ? mode->refreshRate : 0))
        return false;
    DisplayState& d = Display_MutableState();
    // The windowed size is saved only when coming from a window; a switch between fullscreen modes
    // keeps the earlier one. Display_ResetDevice goes back to it when fullscreen ends.
    if (!d.fullscreen) {
        d.savedWindowedWidth = d.windowedWidth;
        d.savedWindowedHeight = d.windowedHeight;
    }
    d.fullscreen = true;
    d.modeWidth = mode->width;
    d.modeHeight = mode->height;
    return true;
}

bool Display_SetSize(int width, int height)
{
    // Zeros mean not asked, so any rate and depth will do.
    return Display_SetMode(width, height, 0, 0);
}

bool Display_SetFrequency(int frequency)
{
    // Without a size, MatchingMode takes the current screen's, so only the rate is chosen here.
    return Display_SetMode(0, 0, frequency, 0);
}

bool Display_SetColourDepth(int bits)
{
    return Display_SetMode(0, 0, 0, bits);
}

int Display_GetColourDepth()
{
    // The depth is the desktop's as recorded when the table was built, not that of a mode set
    // since.
    return s_adapters.empty() ? -1 : s_adapters[0].desktopBitsPerPixel;
}

int Display_GetFrequency()
{
    return s_adapters.empty() ? -1 : s_adapters[0].desktopRefreshRate;
}

int Display_GetOrientation()
{
    return 0;
}

int Display_GetMouseX()
{
    int x = 0, y = 0;
    // If the host has no pointer position to give, the answer is 0.
    return Host_GetGlobalMouse(x, y) ? x : 0;
}

int Display_GetMouseY()
{
    int x = 0, y = 0;
    return Host_GetGlobalMouse(x, y) ? y : 0;
}

void Display_SetMousePosition(int x, int y)
{
    if (Window_IsActive()) Host_SetGlobalMouse(x, y);
}

std::vector<std::array<double, 8>> Display_GetVisibleRects(double x1, double y1, double x2, double y2)
{
    std::vector<std::array<double, 8>> rows;
    for (const AdapterRecord& a : s_adapters) {
        // Starts as zeros, which stay for an unknown work area or a rectangle off the monitor.
        // Each adapter adds a row either way, so the row index matches its ordinal.
        std::array<double, 8> row{};
        if (a.workRight > a.workLeft) {
            const double left = a.workLeft, top = a.workTop, right = a.workRight, bottom = a.workBottom;
            row[4] = left, row[5] = top, row[6] = right, row[7] = bottom;
            // The comparisons are strict, so a rectangle that only touches an edge does not count
            // as visible.
            if (x2 > left && x1 < right && y2 > top && y1 < bottom) {
                // With a work area of (0, 0, 1920, 1040), the rectangle (1800, 100, 2000, 300) is
                // clipped to (1800, 100, 1920, 300).
                row[0] = std::max(x1, left), row[1] = std::max(y1, top);
                row[2] = std::min(x2, right), row[3] = std::min(y2, bottom);
            }
        }
        rows.push_back(row);
    }
    return rows;
}
