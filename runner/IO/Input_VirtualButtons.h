// Virtual buttons: rectangles in GUI space that turn pointer contacts into
// key or mouse-button presses. They are hit-tested once per frame and are
// part of a saved game.
#pragma once
#include <cstdint>

class IniFile;

struct VirtualButton {
    int16_t flags;      // bit 0 in use, bit 1 shown
    int16_t slotIndex;  // handles are this + 1
    int32_t x, y, right, bottom, width, height;
    int32_t u, v;       // read from the options file; unused
    int32_t key;        // 1-255, or 0 for the mouse button
    int32_t mouseButton;
};

constexpr int IO_VirtualButtonSlots = 128;
constexpr int16_t VirtualButton_InUse = 1;
constexpr int16_t VirtualButton_Shown = 2;

// Makes the 128-slot table (slot i knows its index i); Free drops it.
void IO_MakeVirtualButtonTable();
// Makes the table unless it exists (the options file may have filled it).
void IO_EnsureVirtualButtonTable();
void IO_FreeVirtualButtonTable();
// The first free slot, or null (also before the table is made).
VirtualButton* IO_AllocVirtualButton();
void IO_FreeVirtualButton(int32_t slot);
// Every slot free and hidden (the room ended).
void IO_FreeAllVirtualButtons();
// The slot for a script handle (slot + 1), or null.
VirtualButton* IO_VirtualButtonByHandle(int32_t handle);
int32_t IO_VirtualButtonCount();
const VirtualButton* IO_VirtualButtonSlot(int32_t slot);
// Replaces the table with saved slots; refused (false, nothing changed) when
// the count is outside 0-128.
bool IO_RestoreVirtualButtons(const VirtualButton* slots, int32_t count);
// The per-frame hit test over the frame's pointer records; presses are ORed
// on top of the frame copy.
void IO_UpdateVirtualButtons();
// Draws the shown buttons as white quads over the window, GUI coordinates
// mapped onto the application surface's area.
void IO_DrawVirtualButtons();
// The [IO_VIRTUAL_BUTTONS] section of the options file; makes the table
// first when input start-up has not yet.
void IO_LoadVirtualButtons(IniFile* options);
// How window positions map to GUI positions (gx = m11 x + m21 y + m41,
// gy = m12 x + m22 y + m42); identity until a GUI projection sets it.
void IO_SetWindowToGui(const double matrix[6]);
// A window point through the window-to-GUI transform.
void IO_WindowToGui(double x, double y, double* guiX, double* guiY);
