// Legacy sounds added from the file areas, replaced and deleted through
// their builtins, on a null audio device.
#include "IO/FileAreaFixture.h"

#include "Debug/ErrorState.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/LegacySound.h"
#include "Sound/WaveImage.h"

namespace SoundResource_test {

namespace {

std::string Wave(uint32_t dataBytes)
{
    const std::vector<uint8_t> image = WaveImage(1, 22050, 16, dataBytes);
    return std::string(image.begin(), image.end());
}

class SoundResource : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        Function_SoundResource_Register();
        m_device = new ALCdevice_null;
        ALCdevice_SetupSpeakers(m_device);
        m_context = alcCreateContext(m_device);
        alcMakeContextCurrent(m_context);
    }
    void TearDown() override
    {
        SoundList_Clear();
        LegacySlots_Free();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        delete m_device;
        fa::FileAreaTest::TearDown();
    }
    double Add(const char* file, double kind, double preload)
    {
        return Real("sound_add", {vt::Str(file), vt::Real(kind), vt::Real(preload)});
    }

    static std::string LastReport()
    {
        const char* text = Error_GetLastText();
        return text ? text : "";
    }

private:
    ALCdevice_null* m_device = nullptr;
    ALContextRec* m_context = nullptr;
};

} // namespace

// The save area is looked in first; a preloaded sound has its slot at
// once; a missing file gives -1 and leaves an empty entry behind.
TEST_F(SoundResource, AddReadsTheSaveAreaFirstAndPreloads)
{
    fa::WriteAll(game / "sfx" / "boom.wav", Wave(400));
    fa::WriteAll(save / "sfx" / "boom.wav", Wave(100));
    fa::WriteAll(game / "late.wav", Wave(200));

    ASSERT_EQ(Add("sfx/boom.wav", 0, 1), 0);
    const CLegacySound* boom = SoundList_Get(0);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->data.size(), 144u);
    EXPECT_EQ(boom->fileName, "boom.wav");
    EXPECT_EQ(boom->extension, ".wav");
    EXPECT_EQ(Text("sound_get_name", {vt::Real(0)}), "sfx/boom.wav");
    EXPECT_GE(boom->hardwareId, 0);
    EXPECT_NE(LegacySlot_Source(boom->hardwareId, 0), 0u);

    // Without preload the slot is made on first use.
    ASSERT_EQ(Add("late.wav", 2, 0), 1);
    EXPECT_EQ(SoundList_Get(1)->hardwareId, -1);
    EXPECT_EQ(Real("sound_get_preload", {vt::Real(1)}), 0);
    EXPECT_EQ(Real("sound_get_kind", {vt::Real(1)}), 2);
    Call("sound_restore", {vt::Real(1)});
    const int32_t slot = SoundList_Get(1)->hardwareId;
    EXPECT_GE(slot, 0);
    Call("sound_restore", {vt::Real(1)});  // already loaded: the same slot
    EXPECT_EQ(SoundList_Get(1)->hardwareId, slot);
    Call("sound_discard", {vt::Real(1)});
    EXPECT_EQ(SoundList_Get(1)->hardwareId, -1);

    EXPECT_EQ(Add("nothing.wav", 0, 1), -1);
    EXPECT_EQ(Sound_GetCount(), 3);
    EXPECT_EQ(Add("../outside.wav", 0, 1), -1);
    EXPECT_EQ(Real("sound_get_kind", {vt::Real(9)}), -1);
    EXPECT_EQ(Real("sound_get_preload", {vt::Real(9)}), 0);
}

// Replacing keeps the name and frees the old slot; a file that cannot be
// read keeps the old sound. Deleting frees the slot and the name.
TEST_F(SoundResource, ReplaceAndDelete)
{
    fa::WriteAll(game / "a.wav", Wave(100));
    fa::WriteAll(game / "b.wav", Wave(300));
    ASSERT_EQ(Add("a.wav", 0, 1), 0);
    const int32_t oldSlot = SoundList_Get(0)->hardwareId;
    ASSERT_GE(oldSlot, 0);

    EXPECT_EQ(Real("sound_replace", {vt::Real(0), vt::Str("missing.wav"), vt::Real(2), vt::Real(1)}), 0);
    EXPECT_EQ(SoundList_Get(0)->fileName, "a.wav");
    EXPECT_NE(LegacySlot_Source(oldSlot, 0), 0u);

    EXPECT_EQ(Real("sound_replace", {vt::Real(0), vt::Str("b.wav"), vt::Real(2), vt::Real(1)}), 1);
    EXPECT_EQ(Text("sound_get_name", {vt::Real(0)}), "a.wav");
    EXPECT_EQ(Real("sound_get_kind", {vt::Real(0)}), 2);
    EXPECT_EQ(SoundList_Get(0)->data.size(), 344u);
    EXPECT_EQ(LegacySlot_Source(oldSlot, 0), 0u);
    const int32_t newSlot = SoundList_Get(0)->hardwareId;
    EXPECT_GE(newSlot, 0);

    Error_ResetState();
    EXPECT_EQ(Real("sound_replace", {vt::Real(5), vt::Str("b.wav"), vt::Real(0), vt::Real(1)}), 0);
    EXPECT_EQ(LastReport(), "");

    EXPECT_EQ(Real("sound_delete", {vt::Real(0)}), 1);
    EXPECT_EQ(Real("sound_exists", {vt::Real(0)}), 0);
    EXPECT_EQ(Text("sound_name", {vt::Real(0)}), "<undefined>");
    EXPECT_EQ(LegacySlot_Source(newSlot, 0), 0u);
    EXPECT_EQ(Real("audio_delete", {vt::Real(0)}), 0);
    EXPECT_NE(LastReport().find("Trying to delete non-existing sound."), std::string::npos);
    // The freed slot serves the next sound.
    ASSERT_EQ(Add("b.wav", 0, 1), 1);
    EXPECT_LE(SoundList_Get(1)->hardwareId, newSlot);
}

}  // namespace SoundResource_test
