// The input record file: its exact size per frame, a recording played back
// into the same reads, and files that end in the middle of a record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IO/Input_Record.h"
#include "IO/Input_State.h"

namespace Input_Record_test {

namespace {

// Gives a path in a directory named after the running test, so tests that use the same file name
// do not meet. It must be called from inside a test, because current_test_info() is null
// elsewhere. Only that directory is created, not subdirectories within name.
std::string TempFile(const char* name)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / (std::string("input_record_test") + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// One frame as a game would read it. The defaulted comparison covers every member, so a field
// added here is checked in the replay without further code.
struct FrameReads {
    bool a, aPressed, aReleased, left, wheel;
    std::string typed;
    bool operator==(const FrameReads&) const = default;
};

FrameReads Read()
{
    return {IO_KeyDown(65), IO_CheckKeyPressed(65), IO_CheckKeyReleased(65), IO_CheckMouseButton(0, 1),
            IO_WheelUp(0) != 0, IO_GetKeyboardString()};
}

// What happens before each of the recorded frames.
void Input(int frame)
{
    // Frames 0 and 5 have no events, so the recording starts and ends with an idle frame, and
    // frame 5 also shows that the button release of frame 4 lasts one frame.
    switch (frame) {
    case 1: IO_OnKeyDown(65, false); break;
    case 2:
        IO_OnChar('o');
        IO_OnChar('k');
        IO_OnMouseDown(1, 3, 4);
        IO_OnWheelUp();
        break;
    case 3: IO_OnKeyUp(65); break;
    case 4: IO_OnMouseUp(1, 3, 4); break;
    default: break;
    }
}

TEST(InputRecord, RecordingIsReplayedFrameByFrame)
{
    const std::string path = TempFile("frames.dat");
    constexpr int kFrames = 6;
    IO_InitState();
    InputRecord_Open(true, path, false, "");
    std::vector<FrameReads> recorded;
    for (int f = 0; f < kFrames; ++f) {
        Input(f);
        // Events come before the update and reads after it. The replay loop keeps the same order,
        // so index f means the same frame in both.
        IO_Update();
        recorded.push_back(Read());
    }
    InputRecord_Close();
    // The file is exactly one fixed-size record per update, with no header or trailer, so six
    // frames give six records.
    EXPECT_EQ(std::filesystem::file_size(path), kFrames * InputRecord_Bytes);

    // Clears the state the recording left behind; what the replay reads can then come only from
    // the file.
    IO_ResetAllForTests();
    InputRecord_Open(false, "", true, path);
    for (int f = 0; f < kFrames; ++f) {
        IO_OnKeyDown(66, false);  // live input never reaches the frames
        IO_Update();
        EXPECT_TRUE(Read() == recorded[size_t(f)]) << "frame " << f;
        EXPECT_FALSE(IO_KeyDown(66));
    }
}

// The file holds two records, an idle frame and one with key 65 going down. The third update of
// the replay has no record left: the key stays held, but its press is not reported again.
TEST(InputRecord, PastTheEndHeldStaysAndPressesClear)
{
    const std::string path = TempFile("held.dat");
    IO_InitState();
    InputRecord_Open(true, path, false, "");
    IO_Update();
    IO_OnKeyDown(65, false);
    IO_Update();
    InputRecord_Close();

    IO_ResetAllForTests();
    InputRecord_Open(false, "", true, path);
    IO_Update();
    IO_Update();
    EXPECT_TRUE(IO_CheckKeyPressed(65));
    IO_Update();
    EXPECT_TRUE(IO_KeyDown(65));
    EXPECT_FALSE(IO_CheckKeyPressed(65));
}

TEST(InputRecord, ACutLastRecordIsTheEndAndStringsAreAlwaysTerminated)
{
    InputFrameState frame{};
    for (int i = 0; i < IO_StringUnits; ++i) frame.string[i] = 'x';  // no terminator at all
    frame.keyHeld[65] = frame.keyPressed[65] = 1;
    std::vector<uint8_t> bytes(InputRecord_Bytes);
    InputRecord_Encode(frame, bytes.data());
    InputFrameState second{};
    second.keyHeld[66] = 1;
    std::vector<uint8_t> cut(InputRecord_Bytes);
    InputRecord_Encode(second, cut.data());
    // Only the first 100 bytes of the second record are added, so the file ends in the middle of
    // it.
    bytes.insert(bytes.end(), cut.begin(), cut.begin() + 100);
    const std::string path = TempFile("cut.dat");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the playback opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    IO_InitState();
    InputRecord_Open(false, "", true, path);
    IO_Update();
    // Every unit of the recorded string was 'x', yet the text read back stops at 1024, as the last
    // place is kept for the terminator.
    EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(1024, 'x'));
    IO_Update();  // the cut record is not applied, not even in part
    EXPECT_TRUE(IO_KeyDown(65));
    EXPECT_FALSE(IO_KeyDown(66));
    // The cut record counts as the end of the file, so the press from the first record clears
    // while the key stays held.
    EXPECT_FALSE(IO_CheckKeyPressed(65));
}

TEST(InputRecord, AFileThatDoesNotOpenLeavesPlaybackOnWithNoInput)
{
    IO_InitState();
    // The directory "missing" is never created, so the open fails. Playback must stay on
    // regardless, and the live key press below is kept out.
    InputRecord_Open(false, "", true, TempFile("missing/none.dat"));
    IO_Update();
    IO_OnKeyDown(65, false);
    IO_Update();
    EXPECT_FALSE(IO_KeyDown(65));
}

} // namespace

}  // namespace Input_Record_test
