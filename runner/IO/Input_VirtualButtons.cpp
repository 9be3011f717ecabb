/*
 * Keeps a table of on-screen buttons and turns pointer contacts on them into key or mouse input in
 * the frame copy. At each update the down pointers are moved from window to GUI coordinates and
 * tested against the button rectangles, giving a bit mask. Comparing it with the mask of the
 * update before tells presses, holds and releases apart. The buttons come from the options file,
 * from a restored table or from callers that fill a slot themselves, and those marked as shown can
 * be drawn. All of it shares the static s_buttons.
 */
#include "IO/Input_VirtualButtons.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "Code/Constants.h"
#include "Code/RValue.h"
#include "Code/ValueConvert.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/Display_State.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/Window_ViewPorts.h"
#include "IO/IniFile.h"
#include "IO/Input_State.h"

namespace {

// An edge of a button whose position and size come from a file: kept in range.
int32_t Clamped(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The buttons, their texture, the mask of the last frame and the matrix from
// the window to the GUI layer.
struct VirtualButtonState {
    // Null until made, so the functions here check it first. A slot counts from 0 and a handle is
    // the slot plus 1, which leaves handle 0 matching no button.
    std::unique_ptr<VirtualButton[]> table;
    int32_t count = 0;
    std::string texture;
    uint32_t previousMask = 0;
    // m11, m12, m21, m22, m41, m42.
    double toGui[6] = {1, 0, 0, 1, 0, 0};
};

VirtualButtonState s_buttons;

bool InUse(const VirtualButton& b)
{
    return (b.flags & VirtualButton_InUse) != 0;
}

void Apply(uint8_t& pressed, uint8_t& held, uint8_t& released, bool down, bool flip)
{
    // The first update with the button down sets pressed alone, later ones held alone, and the one
    // after it lifts released. Bits are only added, so a real key that is down at the same time is
    // not cancelled.
    pressed |= uint8_t(down && flip);
    held |= uint8_t(down && !flip);
    released |= uint8_t(flip && !down);
}

int32_t ConstantValue(const char* name)
{
    const RValue* v = Constant_Find(name);
    // An unknown name gives 0, which the update treats as no key and no button.
    return v ? int32_t(RValue_ToReal(const_cast<RValue*>(v))) : 0;
}

} // namespace

void IO_MakeVirtualButtonTable()
{
    s_buttons.count = IO_VirtualButtonSlots;
    s_buttons.table = std::make_unique<VirtualButton[]>(size_t(s_buttons.count));
    // Each slot stores its own index and is otherwise zero, which makes it free for
    // IO_AllocVirtualButton.
    for (int32_t i = 0; i < s_buttons.count; ++i)
        s_buttons.table[i] = VirtualButton{0, int16_t(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s_buttons.previousMask = 0;
}

void IO_EnsureVirtualButtonTable()
{
    if (!s_buttons.table) IO_MakeVirtualButtonTable();
}

void IO_FreeVirtualButtonTable()
{
    s_buttons.table.reset();
    s_buttons.count = 0;
    s_buttons.previousMask = 0;
    s_buttons.texture.clear();
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    IO_SetWindowToGui(identity);
}

VirtualButton* IO_AllocVirtualButton()
{
    for (int32_t i = 0; s_buttons.table && i < s_buttons.count; ++i)
        if (s_buttons.table[i].flags == 0) return &s_buttons.table[i];
    return nullptr;
}

void IO_FreeVirtualButton(int32_t slot)
{
    if (s_buttons.table && slot >= 0 && slot < s_buttons.count) s_buttons.table[slot].flags = 0;
}

void IO_FreeAllVirtualButtons()
{
    for (int32_t i = 0; s_buttons.table && i < s_buttons.count; ++i) s_buttons.table[i].flags = 0;
}

VirtualButton* IO_VirtualButtonByHandle(int32_t handle)
{
    return s_buttons.table && handle >= 1 && handle <= s_buttons.count ? &s_buttons.table[handle - 1] : nullptr;
}

int32_t IO_VirtualButtonCount()
{
    return s_buttons.table ? s_buttons.count : 0;
}

const VirtualButton* IO_VirtualButtonSlot(int32_t slot)
{
    return s_buttons.table && slot >= 0 && slot < s_buttons.count ? &s_buttons.table[slot] : nullptr;
}

bool IO_RestoreVirtualButtons(const VirtualButton* slots, int32_t count)
{
    if (count < 0 || count > IO_VirtualButtonSlots) return false;
    // The table gets its full size even for a smaller count, so a later restore with more buttons
    // still fits. count then limits every search, including the one for a free slot.
    if (!s_buttons.table) s_buttons.table = std::make_unique<VirtualButton[]>(IO_VirtualButtonSlots);
    s_buttons.count = count;
    for (int32_t i = 0; i < count; ++i) s_buttons.table[i] = slots[i];
    return true;
}

void IO_UpdateVirtualButtons()
{
    if (!s_buttons.table) return;
    uint32_t mask = 0;
    PointerRecord* records = IO_FramePointerRecords();
    for (int r = 0; r < IO_PointerRecordCount; ++r) {
        PointerRecord& rec = records[r];
        // Only contacts with bit 31 set, meaning down, take part.
        if (!(uint32_t(rec.flags) & 0x80000000u)) continue;
        // With m11 and m22 at 0.5 and the rest 0, window point (200, 100) becomes (100, 50). The
        // cast drops the fraction.
        const int32_t gx = int32_t(s_buttons.toGui[0] * rec.x + s_buttons.toGui[2] * rec.y + s_buttons.toGui[4]);
        const int32_t gy = int32_t(s_buttons.toGui[1] * rec.x + s_buttons.toGui[3] * rec.y + s_buttons.toGui[5]);
        // The mask has one bit per slot for the first 32 slots only.
        for (int32_t i = 0; i < s_buttons.count && i < 32; ++i) {
            const VirtualButton& b = s_buttons.table[i];
            // The right and bottom edges lie outside: x 10 and right 20 cover 10 to 19, so buttons
            // side by side never share a point. Several pointers on one button set the same bit.
            if (InUse(b) && b.x <= gx && gx < b.right && b.y <= gy && gy < b.bottom) mask |= 1u << i;
        }
        // The contact is used up; the next update copies it in again from the intake's records if
        // it is still down.
        rec.flags = 0;
    }
    // If the old mask is 01 and the new one 10, both bits have changed: slot 0 is released and
    // slot 1 pressed.
    const uint32_t changed = mask ^ s_buttons.previousMask;
    InputFrameState& f = IO_FrameForUpdate();
    for (int32_t i = 0; i < s_buttons.count && i < 32; ++i) {
        const VirtualButton& b = s_buttons.table[i];
        if (!InUse(b)) continue;
        const bool down = (mask >> i) & 1u, flip = (changed >> i) & 1u;
        if (b.key > 0 && b.key < IO_KeyCount) {
            Apply(f.keyPressed[b.key], f.keyHeld[b.key], f.keyReleased[b.key], down, flip);
        } else if (b.key == 0 && b.mouseButton >= 1 && b.mouseButton <= IO_ButtonCount) {
            const int k = b.mouseButton - 1;
            Apply(f.mousePressed[0][k], f.mouseHeld[0][k], f.mouseReleased[0][k], down, flip);
        }
    }
    s_buttons.previousMask = mask;
}

void IO_DrawVirtualButtons()
{
    uint32_t shown = 0;
    // Counted first because the reservation below needs the exact number of vertices, six per
    // button. The drawing loop must therefore use the same test.
    for (int i = 0; i < IO_VirtualButtonCount(); ++i)
        if (const VirtualButton* b = IO_VirtualButtonSlot(i); b && (b->flags & VirtualButton_Shown)) ++shown;
    if (shown == 0) return;
    const DisplayState& d = Display_GetState();
    const int windowWidth = d.clientWidth, windowHeight = d.clientHeight;
    int guiWidth = GUI_GetWidth(), guiHeight = GUI_GetHeight();
    // A GUI size of -1 falls back to the window's size.
    if (guiWidth == -1) guiWidth = windowWidth;
    if (guiHeight == -1) guiHeight = windowHeight;
    // Nothing to map onto.
    if (guiWidth == 0 || guiHeight == 0) return;
    DebugOverlay_BeginDraw();
    auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(4, nullptr, 24, 6 * shown));
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(left, top, right, bottom);
    // Scales from the GUI to the application surface, taking the margin to be equal on both sides.
    // With a GUI width of 320, a window width of 1000 and left at 20, x 160 becomes 0.5 * 960 + 20
    // = 500.
    auto sx = [&](double gx) { return float(gx / guiWidth * (windowWidth - 2 * left) + left); };
    auto sy = [&](double gy) { return float(gy / guiHeight * (windowHeight - 2 * top) + top); };
    for (int i = 0; i < IO_VirtualButtonCount(); ++i) {
        const VirtualButton* b = IO_VirtualButtonSlot(i);
        if (!b || !(b->flags & VirtualButton_Shown)) continue;
        const float x0 = sx(b->x), x1 = sx(b->right), y0 = sy(b->y), y1 = sy(b->bottom);
        *v++ = QuadVertex{x0, y0, 0.5f, 0xFFFFFFFFu, 0, 0};
        *v++ = QuadVertex{x1, y0, 0.5f, 0xFFFFFFFFu, 0, 0};
        *v++ = QuadVertex{x1, y1, 0.5f, 0xFFFFFFFFu, 0, 0};
        *v++ = QuadVertex{x1, y1, 0.5f, 0xFFFFFFFFu, 0, 0};
        *v++ = QuadVertex{x0, y1, 0.5f, 0xFFFFFFFFu, 0, 0};
        *v++ = QuadVertex{x0, y0, 0.5f, 0xFFFFFFFFu, 0, 0};
    }
    DebugOverlay_EndDraw();
}

void IO_LoadVirtualButtons(IniFile* options)
{
    if (!options) return;
    // The options file is read before input start-up; the buttons it names
    // need their table then already.
    IO_EnsureVirtualButtonTable();
    const char* section = "IO_VIRTUAL_BUTTONS";
    const int count = options->ReadInt(section, "NUM_BUTTONS", 0);
    if (const char* texture = options->ReadString(section, "TEXTURE", nullptr)) s_buttons.texture = texture;
    // No more buttons can exist than the table has slots: a count beyond
    // them (a damaged file says 2147483647) must not walk every number.
    for (int i = 0; i < count && i < IO_VirtualButtonSlots; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IO_BUTTON_%d", i);
        VirtualButton* b = IO_AllocVirtualButton();
        // Buttons already in the table take up slots too, so it can fill before count is reached.
        if (!b) break;
        b->x = options->ReadInt(name, "X", 0);
        b->y = options->ReadInt(name, "Y", 0);
        b->width = options->ReadInt(name, "W", 0);
        b->height = options->ReadInt(name, "H", 0);
        b->u = options->ReadInt(name, "U", 0);
        b->v = options->ReadInt(name, "V", 0);
        // Added in 64 bits and then clamped, so x 2147483647 with width 10 gives right 2147483647
        // instead of overflowing.
        b->right = Clamped(int64_t(b->x) + b->width);
        b->bottom = Clamped(int64_t(b->y) + b->height);
        int32_t key = 0;
        if (const char* text = options->ReadString(name, "KEY", nullptr)) {
            // A VK_ name is looked up as a constant, an MB_ name or leading blank means no key,
            // and other text gives the code of its first character, so "A" is 65.
            if (strncasecmp(text, "VK_", 3) == 0)
                key = ConstantValue(text);
            else if (strncasecmp(text, "MB_", 3) == 0 || std::isspace(uint8_t(text[0])))
                key = 0;
            else
                key = uint8_t(text[0]);
        }
        b->key = uint8_t(key);
        int32_t button = 0;
        if (const char* text = options->ReadString(name, "BUTTON", nullptr))
            if (strncasecmp(text, "MB_", 3) == 0) button = ConstantValue(text);
        b->mouseButton = uint8_t(button);
        // Set last, this takes the slot, so the next round gets another one. The button is not
        // marked as shown and will not be drawn until something marks it.
        b->flags = VirtualButton_InUse;
    }
}

void IO_SetWindowToGui(const double matrix[6])
{
    // The six values must come in the order m11, m12, m21, m22, m41, m42; the next update uses
    // them.
    std::memcpy(s_buttons.toGui, matrix, sizeof s_buttons.toGui);
}

void IO_WindowToGui(double x, double y, double* guiX, double* guiY)
{
    *guiX = s_buttons.toGui[0] * x + s_buttons.toGui[2] * y + s_buttons.toGui[4];
    *guiY = s_buttons.toGui[1] * x + s_buttons.toGui[3] * y + s_buttons.toGui[5];
}
