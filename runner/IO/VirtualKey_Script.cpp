/*
 * Turns script calls into changes on the shared pool of virtual buttons. Adding fills a free slot
 * without the shown flag; the other calls go through one handle lookup first.
 */
#include "IO/VirtualKey_Script.h"

#include "Debug/Error_Report.h"
#include "IO/Input_VirtualButtons.h"

int32_t VirtualKey_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key)
{
    if (key < 0 || key > 255) return -1;
    VirtualButton* b = IO_AllocVirtualButton();
    if (!b) return -1;
    *b = VirtualButton{VirtualButton_InUse, b->slotIndex, x, y, x + width, y + height, width, height, 0, 0, key, 0};
    // Slot 0 gives handle 1, so a valid handle is never 0.
    return b->slotIndex + 1;
}

namespace {

// Null after a bad handle, which makes the calling function do nothing.
VirtualButton* KeyByHandle(int32_t handle)
{
    VirtualButton* b = IO_VirtualButtonByHandle(handle);
    if (!b) Error_ReportRuntime("Illegal virtual key handle", false);
    return b;
}

} // namespace

void VirtualKey_Delete(int32_t handle)
{
    if (VirtualButton* b = KeyByHandle(handle)) IO_FreeVirtualButton(b->slotIndex);
}

void VirtualKey_Show(int32_t handle)
{
    if (VirtualButton* b = KeyByHandle(handle)) b->flags |= VirtualButton_Shown;
}

void VirtualKey_Hide(int32_t handle)
{
    if (VirtualButton* b = KeyByHandle(handle)) b->flags &= ~VirtualButton_Shown;
}
