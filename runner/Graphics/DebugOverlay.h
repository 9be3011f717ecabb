// The runner's diagnostic layer drawn over each finished frame: timing bars,
// a frames-per-second line, an information banner with two on-screen
// switches, and the frame-rate statistics printed at shutdown. Which parts
// show is the switch word Switches_Get().debugOverlay.
#pragma once
#include <cstdint>

enum DebugOverlayBits : int {
    DebugOverlay_Banner = 1, DebugOverlay_Fps = 2, DebugOverlay_Switches = 8, DebugOverlay_Audio = 0x10,
    DebugOverlay_Audio2 = 0x20,
};

// The full windowed width stands for this many microseconds.
constexpr float kDebugOverlaySpan = 66666.664f;

void DebugOverlay_Init();
// Closes the frame's markers, updates the statistics, handles the switches
// and draws what the switch word asks for. Call before presenting.
void DebugOverlay_EndFrame();
// Microseconds the last frame end spent synchronising and presenting.
void DebugOverlay_SetPresentTime(int64_t microseconds);

void DebugOverlay_BeginDraw();
void DebugOverlay_EndDraw();
// A plain rectangle in a device colour (0xAARRGGBB).
void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t deviceColour);
// Text in the overlay font; colour 0xAABBGGRR. Returns the advance.
float DebugOverlay_DrawText(float x, float y, float sx, float sy, uint32_t colour, const char* text, int maxChars);
float DebugOverlay_TextWidth(const char* text, int maxChars);
float DebugOverlay_Print(float x, float y, uint32_t colour, const char* format, ...);
float DebugOverlay_PrintCentred(float y, int width, uint32_t colour, const char* format, ...);
// Drawn four times offset by one pixel in the outline colour, then in the
// text colour. Returns the advance + 2 (0 without a format).
float DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...);
void DebugOverlay_DrawTimingBars();
void DebugOverlay_DrawBanner();
// The audio views: the playing sources of the current audio context (switch
// bit 0x10) and the sync group picked for debugging (0x20).
void DebugOverlay_DrawAudioSources();
void DebugOverlay_DrawSyncGroup();
// Rows of the audio views are this far apart: the overlay font's tallest
// line ('@') and two texels.
int DebugOverlay_LineHeight();
void DebugOverlay_HandleMouse();

// The last frame's figures.
int DebugOverlay_LastFps();
float DebugOverlay_LastRealFps();
// Frames ended, and the statistics kept from the 102nd on.
int DebugOverlay_FramesCounted();
void DebugOverlay_GetStats(int& minFps, int& maxFps, int& avgFps);
// Prints the statistics between two lines of dashes.
void Graphics_ReportFps();

struct PlatformTexture;
// The texture made from the overlay font image (null before Init or without a device).
const PlatformTexture* DebugOverlay_Texture();
// The device is going: the overlay texture with it.
void DebugOverlay_ForgetTexture();
// Start values (tests, start of a run).
void DebugOverlay_Reset();
