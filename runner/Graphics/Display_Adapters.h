// The adapter table (one record per display, the first is the current
// adapter), its mode lists and the desktop functions the display builtins
// use. A display mode is set by going full screen in a mode of the list;
// one the list lacks is refused (false) and nothing changes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DisplayModeRecord {
    int16_t width = 0, height = 0;
    uint8_t bitsPerPixel = 0;   // 16 or 32
    uint8_t refreshRate = 0;
    uint16_t modeNumber = 0;
    int32_t adapter = 0;
};

struct AdapterRecord {
    uint32_t flags = 0;         // bit 0: the desktop is taller than wide
    std::string description;    // the GL renderer
    std::string deviceName;
    int desktopX = 0, desktopY = 0, desktopWidth = 640, desktopHeight = 480;
    int desktopBitsPerPixel = 8, desktopRefreshRate = 60;
    bool interlaced = false;
    // The monitor's work area; unknown when its width is 0.
    int workLeft = 0, workTop = 0, workRight = 0, workBottom = 0;
    int ordinal = 0;
    std::vector<DisplayModeRecord> modes;
};

// What a host display reports, before it enters the table.
struct DisplayModeInfo {
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};
struct DisplayInfo {
    std::string name;
    int x = 0, y = 0;
    int workX = 0, workY = 0, workWidth = 0, workHeight = 0;
    bool desktopKnown = false;
    DisplayModeInfo desktop;
    std::vector<DisplayModeInfo> modes;
};

// Builds the table from the host's displays, or from one virtual screen
// when there is no window.
void Display_EnumerateAdapters();
// Builds the table from the given displays (the renderer names every one).
void Display_BuildAdapters(const std::vector<DisplayInfo>& displays, const std::string& renderer);
const std::vector<AdapterRecord>& Display_GetAdapters();
void Display_ResetAdapters();
// The current adapter's description, empty without adapters.
std::string Display_GetAdapterDescription();
// Every adapter's description (the renderer's name, known once the device
// is made).
void Display_SetAdapterDescription(const std::string& description);

// The mode of a list that best fits the wanted size: the smallest mode that
// holds it, else the nearest in area (32 bits, then nearer 60 Hz, on ties).
std::optional<DisplayModeRecord> Display_FindModeIn(const std::vector<DisplayModeRecord>& modes, int width,
                                                    int height);
// The same over the current adapter's modes.
std::optional<DisplayModeRecord> Display_FindMode(int width, int height);

// Desktop mode changes are refused; the test form changes nothing either.
bool Display_TestMode(int width, int height, int frequency, int bitsPerPixel);
bool Display_SetSize(int width, int height);
bool Display_SetFrequency(int frequency);
bool Display_SetColourDepth(int bitsPerPixel);
// The current adapter's desktop: -1 when unknown.
int Display_GetColourDepth();
int Display_GetFrequency();
int Display_GetOrientation();
// Per adapter: the rectangle's part on its monitor (left, top, right,
// bottom; zeros when it lies off it), then the monitor's work area (zeros
// when unknown).
std::vector<std::array<double, 8>> Display_GetVisibleRects(double x1, double y1, double x2, double y2);
// The system pointer in screen coordinates (0 without a display); moving it
// happens only while the window has the focus.
int Display_GetMouseX();
int Display_GetMouseY();
void Display_SetMousePosition(int x, int y);
