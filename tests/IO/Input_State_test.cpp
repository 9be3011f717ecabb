// The input state from the intake's side: sequences of host events between
// updates, and what the frame copy then shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IO/Input_State.h"

namespace Input_State_test {

namespace {

constexpr int A = 65, B = 66;

struct IntakeCase {
    const char* what;
    // One entry per frame: the events before its update.
    std::vector<std::function<void()>> frames;
    // Checked after the last update.
    std::function<void()> check;
};

class InputIntake : public ::testing::TestWithParam<IntakeCase> {};

// Runs the events of each frame followed by one update, then checks once after the last. A press,
// release or wheel step is therefore seen only if it came in the last frame, while held state
// carries over from earlier ones.
TEST_P(InputIntake, FrameCopyShowsTheSequence)
{
    IO_InitState();
    IO_Update();  // the first update seeds the message copy from the frame copy
    for (const auto& events : GetParam().frames) {
        events();
        IO_Update();
    }
    GetParam().check();
}

const IntakeCase kIntakeCases[] = {
    {"a held key is pressed in one frame only; autorepeat never presses again",
     {[] { IO_OnKeyDown(A, false); }, [] { IO_OnKeyDown(A, true); }, [] { IO_OnKeyDown(A, true); }},
     [] {
         EXPECT_EQ(IO_KeyHeld(A), 1);
         // The press belonged to the first of three frames, and the autorepeat events of the later
         // two do not renew it.
         EXPECT_EQ(IO_KeyPressed(A), 0);
         EXPECT_EQ(IO_GetCurrentKey(), A);
     }},
    {"the first frame of a held key is pressed",
     {[] { IO_OnKeyDown(A, false); }},
     [] {
         EXPECT_EQ(IO_KeyPressed(A), 1);
         EXPECT_EQ(IO_GetLastKey(), A);
     }},
    {"press and release between updates report both, held 0",
     {[] {
         IO_OnKeyDown(A, false);
         IO_OnKeyUp(A);
     }},
     [] {
         EXPECT_EQ(IO_KeyPressed(A), 1);
         EXPECT_EQ(IO_KeyReleased(A), 1);
         // The frame copy shows the state at the update, so the key is no longer held, but the
         // short tap is not lost: both edges are reported.
         EXPECT_EQ(IO_KeyHeld(A), 0);
         EXPECT_EQ(IO_GetCurrentKey(), 0);
     }},
    {"A, B, release B makes A current again",
     {[] {
         IO_OnKeyDown(A, false);
         IO_OnKeyDown(B, false);
         IO_OnKeyUp(B);
     }},
     [] { EXPECT_EQ(IO_GetCurrentKey(), A); }},
    {"releasing A while B is held leaves B current",
     {[] {
         IO_OnKeyDown(A, false);
         IO_OnKeyDown(B, false);
         // A is not the current key at this point, so its release changes nothing about B.
         IO_OnKeyUp(A);
     }},
     [] { EXPECT_EQ(IO_GetCurrentKey(), B); }},
    {"A, B autorepeating, release B leaves no current key",
     {[] {
         IO_OnKeyDown(A, false);
         IO_OnKeyDown(B, false);
         // This repeat is the only difference from the case where A becomes current again. After
         // it, releasing B leaves 0 as the current key even though A is still held.
         IO_OnKeyDown(B, true);
         IO_OnKeyUp(B);
     }},
     [] {
         EXPECT_EQ(IO_GetCurrentKey(), 0);
         EXPECT_EQ(IO_KeyHeld(A), 1);
     }},
    {"a key mapped above 255 is ignored",
     {[] {
         IO_SetKeyMap(A, 300);
         IO_OnKeyDown(A, false);
     }},
     [] {
         // Code 1 asks for any key, so this shows that the press was recorded nowhere.
         EXPECT_EQ(IO_KeyDown(1), false);
         EXPECT_EQ(IO_GetLastKey(), 0);
     }},
    {"a mapped key is recorded under its new code",
     {[] {
         IO_SetKeyMap(A, B);
         IO_OnKeyDown(A, false);
     }},
     [] {
         EXPECT_EQ(IO_KeyHeld(B), 1);
         EXPECT_EQ(IO_KeyHeld(A), 0);
     }},
    {"focus loss clears every key and device 0's buttons",
     {[] {
         IO_OnKeyDown(A, false);
         IO_OnKeyDown(18, false);
         IO_OnMouseDown(1, 5, 5);
         IO_OnChar('x');
     },
      [] { IO_ResetState(); }},
     [] {
         // Code 0 asks for no key at all, so one check covers both A and 18. The reset comes
         // before an update, so it must also hold when the frame copy is made again.
         EXPECT_TRUE(IO_KeyDown(0));
         EXPECT_FALSE(IO_CheckMouseButton(0, -1));
         EXPECT_EQ(std::string(IO_GetKeyboardString()), "");
         EXPECT_EQ(IO_GetLastKey(), 0);
     }},
    {"a mouse press and release in one frame report both, and held 0",
     {[] {
         IO_OnMouseDown(2, 1, 1);
         IO_OnMouseUp(2, 1, 1);
     }},
     [] {
         EXPECT_EQ(IO_MouseButtonPressed(2, 0), 1);
         EXPECT_EQ(IO_MouseButtonReleased(2, 0), 1);
         EXPECT_EQ(IO_MouseButtonHeld(2, 0), 0);
         // The last button outlives its release, while the current button goes back to 0.
         EXPECT_EQ(IO_DeviceLastButton(0), 2);
         EXPECT_EQ(IO_DeviceMouseButton(0), 0);
     }},
    {"a button pressed in an earlier frame reports only its release",
     {[] { IO_OnMouseDown(1, 1, 1); }, [] { IO_OnMouseUp(1, 1, 1); }},
     [] {
         // The press was reported in the first frame, and holding a button does not report it
         // again.
         EXPECT_EQ(IO_MouseButtonPressed(1, 0), 0);
         EXPECT_EQ(IO_MouseButtonReleased(1, 0), 1);
     }},
    {"the wheel counts for one frame",
     {[] { IO_OnWheelUp(); }, [] { IO_OnWheelDown(); }},
     [] {
         // The upward step belonged to the first frame and is gone after the second update, which
         // shows only the downward one.
         EXPECT_EQ(IO_WheelUp(0), 0);
         EXPECT_EQ(IO_WheelDown(0), 1);
     }},
    {"pointer motion reaches the frame copy at the update",
     {[] { IO_OnMouseMove(12, -3); }},
     [] {
         EXPECT_EQ(IO_DeviceX(0), 12);
         EXPECT_EQ(IO_DeviceY(0), -3);
     }},
};

// GoogleTest allows only letters, digits and underscores in these names, so the sentences in what
// cannot be used. The number is the position in the table from 0: case5 is the one where B
// autorepeats. Inserting an entry renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Sequences, InputIntake, ::testing::ValuesIn(kIntakeCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Alt comes from the host as 18 and its side; both are held and released
// together.
TEST(InputIntakeKeys, AltAndItsSideAreHeldAndReleasedTogether)
{
    IO_InitState();
    IO_Update();
    IO_OnKeyDown(18, false);
    IO_OnKeyDown(165, false);
    IO_Update();
    EXPECT_EQ(IO_KeyHeld(18), 1);
    EXPECT_EQ(IO_KeyHeld(165), 1);
    // Only the side that the host sent is held; 18 does not bring in the other one.
    EXPECT_EQ(IO_KeyHeld(164), 0);
    IO_OnKeyUp(18);
    IO_OnKeyUp(165);
    IO_Update();
    EXPECT_EQ(IO_KeyReleased(18), 1);
    EXPECT_EQ(IO_KeyReleased(165), 1);
    EXPECT_TRUE(IO_KeyDown(0));
}

TEST(InputIntakeText, BackspaceOnAnEmptyStringChangesOnlyTheLastCharacter)
{
    IO_InitState();
    IO_Update();
    IO_OnChar(8);
    IO_OnChar(9);  // control characters are never appended
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), "");
    // The last character follows the tab even though the string ignored it.
    EXPECT_EQ(IO_GetLastChar(), 9);
    IO_OnChar('h');
    IO_OnChar('i');
    IO_OnChar(8);
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), "h");
}

TEST(InputIntakeText, AfterTheLimitTheStringRestartsFromItsLastUnit)
{
    IO_InitState();
    IO_Update();
    // 1022 a's and one z make 1023 units, the longest string that typing builds here. The next
    // character starts a new string from the last unit, so q after z gives "zq".
    for (int i = 0; i < 1022; ++i) IO_OnChar('a');
    IO_OnChar('z');
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1023u);
    IO_OnChar('q');
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), "zq");
}

// Code points beyond the first plane take two units: a string of 1,024 of
// them must stop at 512, whole pairs only, and never run past the table.
TEST(InputKeyboardString, AssignmentCountsUnitsAndKeepsPairsWhole)
{
    IO_InitState();
    IO_Update();
    std::string text;
    for (int i = 0; i < 1024; ++i) text += "\xF0\x9F\x98\x80";  // U+1F600
    IO_SetKeyboardString(text.c_str());
    const std::string back = IO_GetKeyboardString();
    // 1024 units hold 512 pairs, and each code point is four bytes in UTF-8, hence 512 * 4 bytes.
    // The text is read back without an update, so an assignment shows at once, unlike typed
    // characters.
    EXPECT_EQ(back, text.substr(0, 512 * 4));
    // Index 1024 is the terminator's place, just after the last unit of a full string.
    EXPECT_EQ(IO_Frame().string[1024], 0);
    EXPECT_EQ(IO_Frame().stringLength, 1024);

    std::string odd = "x";
    for (int i = 0; i < 1024; ++i) odd += "\xF0\x9F\x98\x80";
    IO_SetKeyboardString(odd.c_str());
    // The x takes one unit and 511 pairs take 1022, which makes 1023. Another pair would need
    // 1025, so one unit stays unused rather than holding half a pair.
    EXPECT_EQ(IO_Frame().stringLength, 1023);  // the 512th pair would not fit whole
    IO_SetKeyboardString(nullptr);
    EXPECT_EQ(std::string(IO_GetKeyboardString()), "");
    // Typing continues where the assignment ended.
    IO_SetKeyboardString("ab");
    IO_OnChar('c');
    IO_Update();
    EXPECT_EQ(std::string(IO_GetKeyboardString()), "abc");
}

// Key code 0 asks for none and 1 for any; for mouse buttons 0 asks for none and -1 for any. Other
// codes outside the tables answer false instead of being looked up.
TEST(InputQueries, AnyAndNoneFormsAndRanges)
{
    IO_InitState();
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(0));
    EXPECT_FALSE(IO_KeyDown(1));
    EXPECT_TRUE(IO_CheckMouseButton(0, 0));
    EXPECT_FALSE(IO_CheckMouseButton(0, -1));
    IO_OnKeyDown(A, false);
    IO_OnMouseDown(1, 0, 0);
    IO_Update();
    EXPECT_FALSE(IO_KeyDown(0));
    EXPECT_TRUE(IO_KeyDown(1));
    EXPECT_TRUE(IO_CheckKeyPressed(1));
    EXPECT_FALSE(IO_CheckKeyPressed(0));
    EXPECT_FALSE(IO_CheckKeyPressed(300));
    EXPECT_FALSE(IO_CheckKeyReleased(-1));
    EXPECT_TRUE(IO_CheckMouseButton(0, -1));
    EXPECT_FALSE(IO_CheckMouseButton(0, 0));
    // A device out of range holds nothing: none is 1, left 0.
    EXPECT_TRUE(IO_CheckMouseButton(12, 0));
    EXPECT_FALSE(IO_CheckMouseButton(12, 1));
    EXPECT_FALSE(IO_CheckMouseButton(0, 4));
    // A code past the key map has no entry and comes back as it is.
    EXPECT_EQ(IO_MapKey(300), 300);
}

TEST(InputQueries, ClearingDeviceZerosButtonClearsBothCopies)
{
    IO_InitState();
    IO_Update();
    IO_OnMouseDown(1, 0, 0);
    IO_Update();
    IO_ClearMouseButton(1, 0);
    EXPECT_EQ(IO_MouseButtonHeld(1, 0), 0);
    // The update carries held buttons over from the message copy, so clearing the frame copy alone
    // would bring the button back at the next update.
    EXPECT_EQ(IO_Message().mouseHeld[0], 0);
    IO_Update();  // the held state does not come back from the message copy
    EXPECT_EQ(IO_MouseButtonHeld(1, 0), 0);
}

} // namespace

}  // namespace Input_State_test
