// The audio system over archives written by the archive writer: the SOND and
// AUDO readers, voices on a pool of sources, fades, lengths and pool sizes.
// The context runs on a null device whose clock never moves, so a started
// source stays playing until it is stopped.
#include <cstring>

#include "Option/GameOptions.h"
#include "Option/Switches.h"
#include "Run/ArchiveTestUtil.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Audio.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/Audio_System.h"
#include "Sound/OggFixture.h"
#include "Sound/SoundTestUtil.h"
#include "Sound/WaveImage.h"

namespace AudioSystem_test {

using namespace archive;

namespace {

// A plain 16-bit PCM WAVE image of the given data size, every byte fill.
std::vector<uint8_t> Wave16(int channels, uint32_t rate, uint32_t dataBytes, uint8_t fill = 0)
{
    return WaveImage(channels, rate, 16, dataBytes, fill);
}

SoundDesc Sound(const std::string& name, uint32_t kind, int32_t audoIndex)
{
    SoundDesc d;
    d.name = name;
    d.kind = kind;
    d.audoIndex = audoIndex;
    return d;
}

OptionsDesc NewSystem()
{
    OptionsDesc o;
    o.flags |= Option_NewAudio;
    return o;
}

class AudioSystemTest : public ALTest {
protected:
    void TearDown() override
    {
        Audio_Reset();
        ALTest::TearDown();
    }
    // Loads the archive, then starts the system and prepares group 0.
    void Start(CLoadedArchive& archive)
    {
        ASSERT_TRUE(archive.result) << archive.debug.text;
        Audio_Init();
        Audio_PrepareSounds();
    }
};

double s_rate = 60.0;
double TestRate()
{
    return s_rate;
}

} // namespace

TEST_F(AudioSystemTest, KindCodesDecodeIntoStreamedAndCompressed)
{
    struct Case {
        uint32_t kind;
        bool streamed, compressed, decodeOnLoad;
    } cases[] = {{0, false, false, false},   {1, true, true, false},    {100, true, true, false},
                 {101, false, false, false}, {102, false, true, false}, {103, false, false, true},
                 {104, false, false, false}};
    for (const Case& c : cases) {
        SoundAsset sound;
        Audio_SetKind(&sound, c.kind);
        EXPECT_EQ(sound.streamedFromFile, c.streamed) << c.kind;
        EXPECT_EQ(sound.compressed, c.compressed) << c.kind;
        EXPECT_EQ(sound.decompressOnLoad, c.decodeOnLoad) << c.kind;
    }
}

// Records and entries that reach outside their chunk leave the sound with
// no data; the good ones beside them still load.
TEST_F(AudioSystemTest, RecordsAndEntriesOutsideTheirChunkLeaveNoData)
{
    CArchiveWriter w = MinimalArchive({}, NewSystem());
    const std::vector<uint8_t> wave = Wave16(1, 22050, 400);
    // AUDO by hand: entry 0 good, 1 longer than the chunk, 2 outside it, 3 hole.
    CChunk& audo = w.Chunk("AUDO");
    audo.U32(4);
    const size_t slots = audo.Size();
    for (int i = 0; i < 4; ++i) audo.U32(0);
    audo.RefAt(slots, audo.Here());
    audo.U32(uint32_t(wave.size())).Bytes(wave.data(), wave.size());
    audo.RefAt(slots + 4, audo.Here());
    audo.U32(0x7FFFFFF0u).U32(0);
    audo.PatchU32(slots + 8, 0xFFFFFFF0u);
    // SOND: sounds on each entry, one on an index past the table, one whose
    // record offset lies outside the chunk, a hole, and a repeated name.
    std::vector<std::optional<SoundDesc>> sounds;
    for (int32_t index : {0, 1, 2, 3, 4, -1})
        sounds.push_back(Sound("snd_" + std::to_string(index + 1), 101, index));
    sounds.push_back(std::nullopt);
    sounds.push_back(Sound("snd_1", 101, 0));
    WriteSounds(w, sounds);
    // A ninth slot: the word after the eight slots, which is the first
    // record's name offset and so points into the string pool, outside SOND.
    w.Chunk("SOND").PatchU32(0, 9);
    std::vector<uint8_t> bytes = w.Build();
    CLoadedArchive a(bytes);
    Start(a);

    ASSERT_EQ(Audio_GetSoundCount(), 9);
    EXPECT_NE(Audio_GetSound(0)->entry, nullptr);
    EXPECT_GT(Audio_GetSound(0)->alBuffer, 0);
    for (int i : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(Audio_GetSound(i)->entry, nullptr) << i;
        EXPECT_EQ(Audio_GetSound(i)->alBuffer, 0) << i;
    }
    EXPECT_EQ(Audio_GetSound(6), nullptr);
    EXPECT_EQ(Audio_GetSound(8), nullptr);
    EXPECT_EQ(Audio_GetSoundName(6), nullptr);
    EXPECT_EQ(Audio_FindSound("snd_1"), 7);
    EXPECT_EQ(Audio_FindSound("snd_9"), -1);
}

namespace {

// One plain 1 s stereo sound (id 0), a 1 s mono compressed Ogg (id 1) and a
// sound whose entry is not a readable WAVE (id 2).
std::vector<uint8_t> TwoSoundArchive()
{
    CArchiveWriter w = MinimalArchive({}, NewSystem());
    WriteSounds(w, {Sound("snd_wave", 101, 0), Sound("snd_ogg", 102, 1), Sound("snd_bad", 101, 2)});
    WriteAudio(w, {Wave16(2, 44100, 176400, 0x10), ReadOggFixture("mono_22050.ogg"), std::vector<uint8_t>(64, 0)});
    return w.Build();
}

ALint SourceInt(int index, ALenum param)
{
    ALint value = 0;
    alGetSourcei(Audio_SourceId(index), param, &value);
    return value;
}

float SourceGain(int index)
{
    float value = 0;
    alGetSourcef(Audio_SourceId(index), AL_GAIN, &value);
    return value;
}

} // namespace

TEST_F(AudioSystemTest, LengthsComeFromTheBufferOrTheOggAndEmptyBuffersLastZero)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    EXPECT_FLOAT_EQ(Audio_GetLength(0), 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetLength(1), 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetLength(7), -1.0f);
    // The undecodable WAVE keeps no buffer: playing it starts nothing.
    EXPECT_EQ(Audio_GetSound(2)->alBuffer, 0);
    // A buffer that never received samples reports no channels or bits.
    ALuint empty = 0;
    alGenBuffers(1, &empty);
    Audio_GetSound(2)->alBuffer = int32_t(empty);
    EXPECT_FLOAT_EQ(Audio_GetLength(2), 0.0f);
}

TEST_F(AudioSystemTest, FullPoolStealsOnlyForAHigherPriority)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    ASSERT_EQ(Audio_SourceCount(), 128);
    int32_t first = 0;
    for (int i = 0; i < 128; ++i) {
        const int32_t id = Audio_PlaySimpleSound(0, 1.0f, 1);
        ASSERT_EQ(id, 400001 + i);
        if (i == 0) first = id;
    }
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0f, 1), -1);
    EXPECT_TRUE(Audio_IsPlaying(first));
    const int32_t stolen = Audio_PlaySimpleSound(0, 2.0f, 1);
    EXPECT_EQ(stolen, 400129);
    EXPECT_FALSE(Audio_IsPlaying(first));
    ASSERT_NE(Audio_FindVoice(stolen), nullptr);
    EXPECT_EQ(Audio_FindVoice(stolen)->sourceIndex, 0);
    EXPECT_EQ(Audio_Voices().size(), 128u);
}

TEST_F(AudioSystemTest, SoftStopSilencesAtOnceAndFreesTheSourceTwoFramesLater)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    const int32_t voice = Audio_PlaySimpleSound(0, 1.0f, 1);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    EXPECT_EQ(SourceInt(0, AL_SOURCE_STATE), ALint(AL_PLAYING));
    Audio_StopSound(voice);
    EXPECT_FLOAT_EQ(SourceGain(0), 0.0f);
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_TRUE(Audio_IsPlaying(0));
    Audio_Tick();
    EXPECT_TRUE(Audio_Voices()[0]->active);
    EXPECT_NE(SourceInt(0, AL_BUFFER), 0);
    Audio_Tick();
    EXPECT_FALSE(Audio_Voices()[0]->active);
    EXPECT_EQ(SourceInt(0, AL_BUFFER), 0);
    EXPECT_FALSE(Audio_IsPlaying(0));
}

TEST_F(AudioSystemTest, GainFadesInFramesOfTheGameAndClampsAtOne)
{
    Audio_SetFrameRateSource(TestRate);
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    const int32_t voice = Audio_PlaySimpleSound(0, 1.0f, 1);
    Audio_SetGain(0, 0.5f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(0), 0.5f);
    Audio_SetGain(0, 2.0f, 1000); // 1000 / (1000 / 60) = 62 frames
    EXPECT_EQ(Audio_GetSound(0)->fadeFramesLeft, 62);
    for (int i = 0; i < 61; ++i) Audio_Tick();
    EXPECT_EQ(Audio_GetSound(0)->fadeFramesLeft, 1);
    Audio_Tick();
    EXPECT_EQ(Audio_GetSound(0)->fadeFramesLeft, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 1.0f);
    // A voice's own gain multiplies the sound's on its source.
    Audio_SetGain(voice, 0.25f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(voice), 0.25f);
    EXPECT_FLOAT_EQ(SourceGain(0), 0.25f);
    Audio_SetGain(0, -3.0f, 0);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 0.0f);
    Audio_SetFrameRateSource(nullptr);
}

TEST_F(AudioSystemTest, UnknownSoundsAndVoiceIdsAreReported)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    CConsoleCapture capture;
    EXPECT_EQ(Audio_PlaySimpleSound(400001, 1.0f, 0), 0);
    EXPECT_EQ(Audio_PlaySimpleSound(3, 1.0f, 0), 0);
    EXPECT_EQ(capture.Text(),
              "Error: no sound exists for soundid 400001\nError: no sound exists for soundid 3\n");
    EXPECT_TRUE(Audio_SoundExists(0));
    EXPECT_FALSE(Audio_SoundExists(3));
    EXPECT_FALSE(Audio_SoundExists(400001));
}

TEST_F(AudioSystemTest, ChannelCountRoundsUpToTheNextMultipleOfFourFromTwo)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    struct Case {
        int asked, sources;
    } cases[] = {{128, 128}, {1, 4}, {2, 4}, {3, 6}, {5, 6}, {4, 4}, {6, 8}};
    for (const Case& c : cases) {
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(Audio_SourceCount(), c.sources) << c.asked;
    }
    // The pool still plays after a rebuild, and keeps to its new size.
    for (int i = 0; i < 8; ++i) EXPECT_GT(Audio_PlaySimpleSound(0, 1.0f, 1), 0) << i;
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0f, 1), -1);
}

TEST_F(AudioSystemTest, LegacyGamesAndNoAudioLeaveTheSystemOff)
{
    {
        CLoadedArchive a(MinimalArchive().Build());
        Start(a);
        EXPECT_FALSE(Audio_InUse());
        EXPECT_EQ(Audio_PlaySimpleSound(0, 1.0f, 0), -1);
        EXPECT_EQ(Audio_SourceCount(), 0);
    }
    CommandLineSwitches switches;
    switches.headless = true;
    switches.noAudio = true;
    Switches_Set(switches);
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    EXPECT_FALSE(Audio_InUse());
    EXPECT_EQ(Audio_SourceCount(), 0);
}

namespace {

float SourceFloat(int index, ALenum param)
{
    float value = 0;
    alGetSourcef(Audio_SourceId(index), param, &value);
    return value;
}

} // namespace

TEST_F(AudioSystemTest, EmittersAreReusedAsLeftAndGrowByEight)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    EXPECT_EQ(Audio_EmitterSlotCount(), 8);
    Audio_SetEmitterPosition(0, 10, 20, 30);
    Audio_SetEmitterFalloff(0, 50, 500, 2);
    Audio_FreeEmitter(0);
    EXPECT_FALSE(Audio_EmitterExists(0));
    EXPECT_EQ(Audio_CreateEmitter(), 0);
    const AudioEmitter* e = Audio_GetEmitter(0);
    EXPECT_FLOAT_EQ(e->x, 10);
    EXPECT_FLOAT_EQ(e->falloffReference, 50);
    EXPECT_FLOAT_EQ(e->falloffMaximum, 500);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    EXPECT_EQ(Audio_EmitterSlotCount(), 16);
    EXPECT_FLOAT_EQ(Audio_GetEmitter(8)->x, 0);
}

TEST_F(AudioSystemTest, VoicesOnAnEmitterFollowItsPositionGainAndPitch)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    CConsoleCapture capture;
    EXPECT_EQ(Audio_PlaySound(0, 0, 1, 1.0f), -1); // no emitter table yet: outside it
    const int32_t e = Audio_CreateEmitter();
    Audio_FreeEmitter(e);
    EXPECT_EQ(Audio_PlaySound(e, 0, 1, 1.0f), -1);
    EXPECT_EQ(capture.Text(), "Audio_PlaySound Attempting to play sound on inactive emitter 0\n");
    EXPECT_EQ(Audio_CreateEmitter(), e);

    Audio_SetEmitterPosition(e, 1, 2, 3);
    Audio_GetSound(0)->pitch = 0.5f;
    const int32_t voice = Audio_PlaySound(e, 0, 1, 1.0f);
    ASSERT_GT(voice, 0);
    EXPECT_EQ(SourceInt(0, AL_SOURCE_RELATIVE), 0);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_PITCH), 0.5f);
    Audio_SetEmitterPitch(e, 2.0f);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_PITCH), 1.0f);
    Audio_SetEmitterFalloff(e, 10, 20, 3);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_REFERENCE_DISTANCE), 10);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_ROLLOFF_FACTOR), 3);

    Audio_SetEmitterPosition(e, 7, 8, 9);
    Audio_SetEmitterGain(e, -1.0f); // ignored
    Audio_Tick();
    ALSourceRec* rec = AL_FindSource(context, Audio_SourceId(0));
    EXPECT_FLOAT_EQ(rec->position[0], 7);
    EXPECT_FLOAT_EQ(rec->position[2], 9);
    EXPECT_FLOAT_EQ(SourceGain(0), 1.0f);
    Audio_SetEmitterGain(e, 0.0f);
    EXPECT_FLOAT_EQ(SourceGain(0), 1.0f); // lands with the next frame
    Audio_Tick();
    EXPECT_FLOAT_EQ(SourceGain(0), 0.0f);

    // Freeing the emitter soft-stops its voice; the source is free two frames on.
    Audio_FreeEmitter(e);
    EXPECT_FALSE(Audio_IsPlaying(voice));
    Audio_Tick();
    Audio_Tick();
    EXPECT_EQ(SourceInt(0, AL_BUFFER), 0);
    EXPECT_TRUE(Audio_GetEmitter(e)->voices.empty() || Audio_GetEmitter(e)->voices[0] == nullptr);
}

namespace {

bool Heard(const std::vector<int16_t>& block)
{
    for (int16_t s : block)
        if (s != 0) return true;
    return false;
}

} // namespace

TEST_F(AudioSystemTest, ListenerMasksDecideWhatTheOutputHears)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    const int32_t voice = Audio_PlaySimpleSound(0, 1.0f, 1);
    EXPECT_TRUE(Heard(Mix(256)));
    struct Case {
        uint32_t mask;
        bool heard;
    } cases[] = {{2, false}, {3, true}, {0xFFFFFFFFu, true}};
    for (const Case& c : cases) {
        Audio_SetSoundMask(voice, c.mask);
        EXPECT_EQ(Audio_GetSoundMask(voice), c.mask);
        EXPECT_EQ(Heard(Mix(256)), c.heard) << c.mask;
    }
    EXPECT_EQ(Audio_GetSoundMask(0), 1u); // sound ids have no mask of their own
    // New plain voices and emitters take the default mask.
    Audio_SetDefaultListenerMask(6);
    EXPECT_EQ(Audio_GetSoundMask(Audio_PlaySimpleSound(0, 1.0f, 1)), 6u);
    EXPECT_EQ(Audio_GetEmitterMask(Audio_CreateEmitter()), 6u);
}

TEST_F(AudioSystemTest, ListenerGainAndFalloffModel)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    EXPECT_EQ(context->distanceModel, ALenum(AL_INVERSE_DISTANCE));
    Audio_SetFalloffModel(4);
    EXPECT_EQ(context->distanceModel, ALenum(AL_LINEAR_DISTANCE_CLAMPED));
    Audio_SetFalloffModel(0);
    EXPECT_EQ(context->distanceModel, ALenum(AL_NONE));
    CConsoleCapture capture;
    Audio_SetFalloffModel(7);
    EXPECT_EQ(capture.Text(), "Attempting to set audio falloff to unknown model\n");
    EXPECT_EQ(context->distanceModel, ALenum(AL_NONE));

    Audio_SetMasterGain(0, -2.0f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(0), 0.0f);
    EXPECT_FLOAT_EQ(context->listenerGain, 0.0f);
    Audio_SetMasterGain(1, 0.5f);
    EXPECT_FLOAT_EQ(Audio_GetMasterGain(1), 0.0f);

    Audio_SetListenerPosition(0, 1, 2, 3);
    Audio_SetListenerPosition(1, 9, 9, 9); // only listener 0 exists
    float data[12];
    ASSERT_TRUE(Audio_GetListenerData(0, data));
    EXPECT_FLOAT_EQ(data[0], 1);
    EXPECT_FLOAT_EQ(data[8], 1); // look-at z
    EXPECT_FLOAT_EQ(data[10], 1); // up y
    EXPECT_FALSE(Audio_GetListenerData(1, data));
    Audio_Tick();
    EXPECT_FLOAT_EQ(context->listenerPosition[2], 3);
}

TEST_F(AudioSystemTest, PauseResumePitchAndTrackPosition)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    const int32_t voice = Audio_PlaySimpleSound(0, 1.0f, 1);
    Audio_PauseSound(0);
    EXPECT_TRUE(Audio_IsPaused(voice));
    EXPECT_TRUE(Audio_IsPlaying(voice)); // a paused voice still counts as playing
    Audio_ResumeAll();
    EXPECT_FALSE(Audio_IsPaused(0));
    EXPECT_EQ(SourceInt(0, AL_SOURCE_STATE), ALint(AL_PLAYING));

    struct Case {
        float asked, kept;
    } pitches[] = {{0.0f, 0.0039f}, {1000.0f, 256.0f}, {1.5f, 1.5f}};
    for (const Case& c : pitches) {
        Audio_SetPitch(0, c.asked);
        EXPECT_FLOAT_EQ(Audio_GetPitch(0), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(SourceFloat(0, AL_PITCH), c.kept) << c.asked;
    }

    // A sound's track position is where later plays start, when inside it.
    Audio_SetTrackPosition(0, 0.25f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.25f);
    Audio_SetTrackPosition(0, 2.0f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.25f);
    const int32_t later = Audio_PlaySimpleSound(0, 1.0f, 0);
    EXPECT_NEAR(Audio_GetTrackPos(later), 0.25f, 0.001f);
    CConsoleCapture capture;
    Audio_SetTrackPosition(200000, 1.0f);
    EXPECT_EQ(capture.Text(), "Error: audio_sound_set_track_position not supported on sound queues.\n");

    EXPECT_EQ(Audio_GetType(0), 0);
    EXPECT_EQ(Audio_GetType(voice), -1);
    EXPECT_STREQ(Audio_GetName(voice), "snd_wave");
    EXPECT_STREQ(Audio_GetName(1), "snd_ogg");
    EXPECT_STREQ(Audio_GetName(9), "<undefined>");
}

TEST_F(AudioSystemTest, PositionedPlaysAreNotRelativeAndTakeTheirFalloff)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    const int32_t voice = Audio_PlaySoundAt(0, 4, 5, 6, 10, 20, 3, 1, 1.0f);
    ASSERT_GT(voice, 0);
    EXPECT_EQ(SourceInt(0, AL_SOURCE_RELATIVE), 0);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_REFERENCE_DISTANCE), 10);
    EXPECT_FLOAT_EQ(SourceFloat(0, AL_MAX_DISTANCE), 20);
    EXPECT_FLOAT_EQ(AL_FindSource(context, Audio_SourceId(0))->position[1], 5);
    CConsoleCapture capture;
    EXPECT_EQ(Audio_PlaySoundAt(7, 0, 0, 0, 1, 2, 1, 0, 1.0f), 0);
    EXPECT_EQ(capture.Text(), "Error: no sound exists for soundid 7\n");
    Audio_StopAllVoices(false);
    EXPECT_FALSE(Audio_IsPlaying(voice));
}

TEST_F(AudioSystemTest, StartingAgainReplacesThePool)
{
    CLoadedArchive a(TwoSoundArchive());
    Start(a);
    int before = 0;
    for (ALSourceRec* s = context->firstSource; s; s = s->next) ++before;
    EXPECT_EQ(before, 128);
    Audio_PlaySimpleSound(0, 1.0f, 1);
    Audio_Init();
    int live = 0;
    for (ALSourceRec* s = context->firstSource; s; s = s->next) ++live;
    EXPECT_EQ(live, 128);
    EXPECT_TRUE(Audio_Voices().empty());
    EXPECT_GT(Audio_PlaySimpleSound(0, 1.0f, 1), 0);
}

TEST_F(AudioSystemTest, SoundsOfGroupsNotLoadedRefuseToPlay)
{
    CArchiveWriter w = MinimalArchive({}, NewSystem());
    SoundDesc music = Sound("snd_music", 101, 1);
    music.group = 1;
    WriteSounds(w, {Sound("snd_wave", 101, 0), music});
    WriteAudio(w, {Wave16(1, 22050, 400, 1), Wave16(1, 22050, 400, 1)});
    WriteAudioGroups(w, {std::string("audiogroup_default"), std::string("music"), std::nullopt});
    // A fourth slot: the word after the three slots, which is the first
    // record's name offset and so points into the string pool, outside AGRP.
    w.Chunk("AGRP").PatchU32(0, 4);
    std::vector<uint8_t> bytes = w.Build();
    CLoadedArchive a(bytes);
    Start(a);
    ASSERT_EQ(AudioGroup_Count(), 4);
    EXPECT_STREQ(AudioGroup_GetName(1), "music");
    EXPECT_STREQ(AudioGroup_GetName(2), "<undefined>");
    EXPECT_STREQ(AudioGroup_GetName(3), "<undefined>");
    EXPECT_STREQ(AudioGroup_GetName(4), "<undefined>");
    // Group 1's data lives in its own file: the archive's AUDO does not bind it.
    EXPECT_EQ(Audio_GetSound(1)->entry, nullptr);
    EXPECT_NE(Audio_GetSound(0)->entry, nullptr);

    CConsoleCapture capture;
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1.0f, 0), -1);
    EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 1, 2, 1, 0, 1.0f), 0);
    EXPECT_EQ(capture.Text(), "snd_music: Audio Group 1 is not loaded\nsnd_music: Audio Group 1 is not loaded\n");
    EXPECT_GT(Audio_PlaySimpleSound(0, 1.0f, 0), 0);
}

}  // namespace AudioSystem_test
