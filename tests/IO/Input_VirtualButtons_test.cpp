// Virtual buttons: contacts over frames, the 32-slot hit mask, and restoring
// a saved table.
#include <gtest/gtest.h>

#include <vector>

#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"

namespace Input_VirtualButtons_test {

namespace {

// Takes a free slot and fills in a key button, or returns null when no slot is left. The right and
// bottom edges are stored beside the size and must agree with it: x 0 and width 80 give right 80.
VirtualButton* AddKey(int x, int y, int w, int h, int key)
{
    VirtualButton* b = IO_AllocVirtualButton();
    if (!b) return nullptr;
    b->x = x, b->y = y, b->width = w, b->height = h, b->right = x + w, b->bottom = y + h;
    b->key = key;
    // VirtualButton_Shown is left out, so these buttons are hidden. The contact test shows that a
    // hidden button still presses its key.
    b->flags = VirtualButton_InUse;
    return b;
}

TEST(VirtualButtons, AContactPressesInItsFirstFrameAndReleasesAfterItsLast)
{
    IO_InitState();
    IO_MakeVirtualButtonTable();
    IO_Update();
    ASSERT_NE(AddKey(0, 400, 80, 80, 37), nullptr);
    // The point lies inside the button, which covers x from 0 to 80 and y from 400 to 480.
    IO_OnMouseMove(40, 440);
    struct Frame {
        bool contact;
        // In the first frame of a contact only pressed is 1; held starts with the second frame. A
        // real key is already held in the frame of its press.
        uint8_t pressed, held, released;
    } frames[] = {{true, 1, 0, 0}, {true, 0, 1, 0}, {true, 0, 1, 0}, {false, 0, 0, 1}, {false, 0, 0, 0}};
    int n = 0;
    for (const Frame& f : frames) {
        // The left button drives the first pointer record like a touch.
        if (f.contact) IO_OnMouseDown(1, 40, 440);
        IO_Update();
        EXPECT_EQ(IO_KeyPressed(37), f.pressed) << "frame " << n;
        EXPECT_EQ(IO_KeyHeld(37), f.held) << "frame " << n;
        EXPECT_EQ(IO_KeyReleased(37), f.released) << "frame " << n;
        // Sent after the reads, so it belongs to the next frame. If that frame has a contact, its
        // button press follows before the update and the key stays held; if not, the release
        // shows.
        if (f.contact) IO_OnMouseUp(1, 40, 440);
        ++n;
    }
}

TEST(VirtualButtons, OnlyTheFirst32SlotsEverPressAndBadKeysPressNothing)
{
    IO_InitState();
    IO_MakeVirtualButtonTable();
    IO_Update();
    // These take slots 0 to 39 and lie away from the pointer, so the next button lands in slot 40,
    // past the 32 that can press.
    for (int i = 0; i < 40; ++i) ASSERT_NE(AddKey(1000, 1000, 1, 1, 0), nullptr);
    VirtualButton* slot40 = AddKey(0, 0, 100, 100, 65);
    ASSERT_EQ(slot40->slotIndex, 40);
    // Freeing slot 3 makes the next allocation reuse it. That button is within the first 32 and
    // under the pointer, so only its key 300 keeps it from pressing.
    IO_FreeVirtualButton(3);
    VirtualButton* slot3 = AddKey(0, 0, 100, 100, 300);  // a key past the table
    ASSERT_EQ(slot3->slotIndex, 3);
    IO_OnMouseMove(10, 10);
    IO_OnMouseDown(1, 10, 10);
    IO_Update();
    // Both buttons lie under the contact, yet no key is down.
    EXPECT_TRUE(IO_KeyDown(0));
}

TEST(VirtualButtons, RestoringASavedTableKeepsFlagsAndRefusesBadCounts)
{
    IO_MakeVirtualButtonTable();
    AddKey(0, 0, 10, 10, 65)->flags |= VirtualButton_Shown;
    AddKey(20, 0, 10, 10, 66);
    AddKey(40, 0, 10, 10, 67)->flags |= VirtualButton_Shown;
    std::vector<VirtualButton> saved;
    // Copies each slot by value, so the saved table is unaffected when the buttons are freed.
    for (int i = 0; i < IO_VirtualButtonCount(); ++i) saved.push_back(*IO_VirtualButtonSlot(i));
    IO_FreeAllVirtualButtons();
    EXPECT_FALSE(IO_RestoreVirtualButtons(saved.data(), -1));
    std::vector<VirtualButton> tooMany(129);
    EXPECT_FALSE(IO_RestoreVirtualButtons(tooMany.data(), 129));
    EXPECT_EQ(IO_VirtualButtonSlot(0)->flags, 0);  // refused before anything changed
    ASSERT_TRUE(IO_RestoreVirtualButtons(saved.data(), int32_t(saved.size())));
    EXPECT_EQ(IO_VirtualButtonSlot(0)->flags, VirtualButton_InUse | VirtualButton_Shown);
    EXPECT_EQ(IO_VirtualButtonSlot(1)->flags, VirtualButton_InUse);  // hidden stays hidden
    EXPECT_EQ(IO_VirtualButtonSlot(2)->key, 67);
    // The fourth slot was free when the table was saved and must still be free after the restore.
    EXPECT_EQ(IO_VirtualButtonSlot(3)->flags, 0);
}

} // namespace

}  // namespace Input_VirtualButtons_test
