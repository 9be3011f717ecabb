#include "game/VarnholtGame.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

#include "Code/Builtin_Table.h"
#include "Code/CompiledGameLink.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Variable/Variable_Registration.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Console.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Font/Font.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/Window.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_AudioSink.h"
#include "Host/Host_MappedFile.h"
#include "IO/File_Slots.h"
#include "IO/Gamepad.h"
#include "IO/Ini_Current.h"
#include "IO/Input_State.h"
#include "IO/Runner_Directories.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Runner_State.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"
#include "Run/Run_State.h"
#include "Sound/AL_Device.h"
#include "Sound/Audio.h"
#include "Sound/Audio_System.h"
#include "TestPaths.h"
#include "Timeline/TimeLine.h"
#include "Code/ValueTestUtil.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

namespace vg {

namespace {

namespace fs = std::filesystem;

int64_t s_now = 0;
int64_t Clock() { return ++s_now; }
void Sleep(int64_t us) { s_now += us; }

// Everything the run prints, debug lines included.
class CLogConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char buffer[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }
    std::string text;
};
CLogConsole s_log;
tagIConsole* s_savedOutput = nullptr;

std::vector<int> s_sounds;
BuiltinHandler s_playSound = nullptr;
BuiltinHandler s_playSoundOn = nullptr;
std::string s_language;

// Without an audio device sounds never play; the fixture's null audio
// lets each started sound last its length on the frame clock instead.
BuiltinHandler s_soundLength = nullptr;
struct Started {
    int sound;
    int64_t until;
};
std::vector<Started> s_playing;
std::map<int, double> s_lengths;  // given by the test

// A sound starts lasting its length from now; the voices that have ended
// go, so the list holds what plays (the clock never runs back within a game).
void StartPlaying(int sound, double seconds)
{
    std::erase_if(s_playing, [](const Started& s) { return s.until <= s_now; });
    s_playing.push_back({sound, s_now + int64_t(seconds * 1e6)});
}

double SoundLength(CInstance* self, int sound)
{
    if (auto it = s_lengths.find(sound); it != s_lengths.end()) return it->second;
    if (!s_soundLength) return 0;
    RValue arg, result;
    RValue_SetReal(&arg, sound);
    RValue_SetReal(&result, 0);
    s_soundLength(&result, self, self, 1, &arg);
    const double seconds = kit::Num(result);
    RValue_Release(&result);
    return seconds;
}

void RecordPlaySound(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (argc > 0) {
        const int sound = int(kit::Num(args[0]));
        s_sounds.push_back(sound);
        // A length the runner cannot tell without a device counts as a second.
        double seconds = SoundLength(self, sound);
        if (!(seconds > 0)) seconds = 1;
        StartPlaying(sound, seconds);
    }
    if (s_playSound) s_playSound(result, self, other, argc, args);
}

// A sound started on an emitter is recorded as one started anywhere.
void RecordPlaySoundOn(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (argc > 1) {
        const int sound = int(kit::Num(args[1]));
        s_sounds.push_back(sound);
        double seconds = SoundLength(self, sound);
        if (!(seconds > 0)) seconds = 1;
        StartPlaying(sound, seconds);
    }
    if (s_playSoundOn) s_playSoundOn(result, self, other, argc, args);
}

// Stops, pauses and resumes are recorded and passed on; a stop also ends
// the stand-in's voices of that sound, a stop of everything all of them.
std::vector<SoundCall> s_soundCalls;
BuiltinHandler s_stopSound = nullptr, s_stopAll = nullptr, s_pauseSound = nullptr, s_resumeSound = nullptr;

void RecordSoundCall(const char* builtin, BuiltinHandler real, RValue* result, CInstance* self, CInstance* other,
                     int32_t argc, RValue* args)
{
    const int sound = argc > 0 ? int(kit::Num(args[0])) : -1;
    s_soundCalls.push_back({builtin, sound});
    if (real) real(result, self, other, argc, args);
}

void RecordStopSound(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    RecordSoundCall("audio_stop_sound", s_stopSound, result, self, other, argc, args);
    if (argc > 0)
        std::erase_if(s_playing, [&](const Started& s) { return s.sound == int(kit::Num(args[0])); });
}

void RecordStopAll(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args)
{
    RecordSoundCall("audio_stop_all", s_stopAll, result, self, other, 0, args);
    s_playing.clear();
}

void RecordPauseSound(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    RecordSoundCall("audio_pause_sound", s_pauseSound, result, self, other, argc, args);
}

void RecordResumeSound(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    RecordSoundCall("audio_resume_sound", s_resumeSound, result, self, other, argc, args);
}

bool StandInPlaying(int sound)
{
    // A sound the audio system does not hold never plays, whatever was asked.
    if (!Audio_GetSound(sound)) return false;
    for (const Started& s : s_playing)
        if (s.sound == sound && s.until > s_now) return true;
    return false;
}

void SoundIsPlaying(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RValue_SetReal(result, argc > 0 && StandInPlaying(int(kit::Num(args[0]))) ? 1 : 0);
}

// The output of a game started with audio. The mixer thread queues blocks
// while the samples kept are behind the frame clock (in sample frames since
// the start); then the output reports itself full and the mixer waits. So
// between frames the mix stands at the first block at or past the clock,
// whatever the machine's speed.
struct AudioCapture {
    std::mutex lock;
    std::condition_variable queued;
    std::vector<int16_t> samples;  // interleaved stereo
    int64_t clockFrames = 0;
    int64_t Frames() const { return int64_t(samples.size() / 2); }
};
AudioCapture s_capture;

class CCaptureSink final : public IAudioSink {
public:
    int Channels() const override { return 2; }
    int Frequency() const override { return kRate; }
    bool Configure(int channels, int frequency, int) override { return channels == 2 && frequency == kRate; }
    uint32_t QueuedBytes() override
    {
        std::lock_guard<std::mutex> hold(s_capture.lock);
        return s_capture.Frames() < s_capture.clockFrames ? 0 : UINT32_MAX;
    }
    bool Queue(const void* data, uint32_t bytes) override
    {
        {
            std::lock_guard<std::mutex> hold(s_capture.lock);
            const auto* samples = static_cast<const int16_t*>(data);
            s_capture.samples.insert(s_capture.samples.end(), samples, samples + bytes / 2);
        }
        s_capture.queued.notify_all();
        return true;
    }
    const char* Name() const override { return "capture"; }
    static constexpr int kRate = 48000;
};

IAudioSink* OpenCapture(int* outputs)
{
    if (outputs) *outputs = 1;
    return new CCaptureSink();
}

void SystemLanguage(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetString(result, s_language.c_str());
}

BuiltinHandler HandlerOf(const char* name)
{
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) return nullptr;
    const BuiltinEntry* e = Builtin_GetEntry(id);
    return e ? e->handler : nullptr;
}

// Adds the builtin, or replaces the runner's handler of that name.
void PutBuiltin(const std::string& name, BuiltinHandler handler)
{
    if (HandlerOf(name.c_str())) Function_Replace(name.c_str(), handler);
    else Builtin_Register(name.c_str(), handler, -1, 0);
}

int VariableSlot(const std::string& name)
{
    for (int s = 0; s < varnholt::kVariableSlots; ++s)
        if (name == varnholt::kVariableNames[s]) return s;
    ADD_FAILURE() << "no variable " << name;
    return -1;
}

int ObjectIndex(const std::string& name)
{
    for (int32_t i = 0; i < 1000; ++i)
        if (Object_Exists(i) && name == Object_GetName(i)) return i;
    ADD_FAILURE() << "no object " << name;
    return -1;
}

double s_osType = 6;
BuiltinVarGetter s_osTypeGetter = nullptr;

bool OsTypeOverride(ZuObjectBase*, int32_t, RValue* out)
{
    RValue_SetReal(out, s_osType);
    return true;
}

// os_type reads value until the override is taken back.
void OverrideOsType(double value)
{
    const int32_t row = Variable_FindBuiltin("os_type");
    if (row < 0 || row >= BuiltinVar_Count()) return;
    s_osType = value;
    if (!s_osTypeGetter) s_osTypeGetter = BuiltinVar_Row(row).getter;
    g_BuiltinVarTable.rows[row].getter = &OsTypeOverride;
}

void RestoreOsType()
{
    const int32_t row = Variable_FindBuiltin("os_type");
    if (s_osTypeGetter && row >= 0 && row < BuiltinVar_Count()) g_BuiltinVarTable.rows[row].getter = s_osTypeGetter;
    s_osTypeGetter = nullptr;
}

} // namespace

void CVarnholtGame::SetUp()
{
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_root = fs::path(::testing::TempDir()) / ("varnholt_" + name);
    fs::remove_all(m_root);
    save = m_root / "save";
    fs::create_directories(save);
    s_sounds.clear();
    s_playing.clear();
    s_lengths.clear();
    s_soundCalls.clear();
    s_log.text.clear();
}

void CVarnholtGame::Start(const GameOptions& options)
{
    // Without the fixture's own SetUp the game would read and write its
    // files in the build folder, where every later game would find them.
    ASSERT_FALSE(save.empty()) << "a test's SetUp must call CVarnholtGame::SetUp first";
    for (const auto& [file, bytes] : options.saveFiles) {
        std::ofstream f(save / file, std::ios::binary);
        f << bytes;
    }
    s_language = options.systemLanguage;
    s_now = 10000000;
    Timer_SetSource(&Clock, &Sleep);
    Timer_Init();
    Switches_Get().headless = false;
    m_audio = options.audio;
    Switches_Get().noAudio = !m_audio;
    if (m_audio) {
        std::lock_guard<std::mutex> hold(s_capture.lock);
        s_capture.samples.clear();
        s_capture.clockFrames = 0;
        AL_SetAudioOutputOpener(&OpenCapture);
    }
    Frame_ResetState();
    RunState_Get().running = 1;
    RunState_Get().waitingForDebugger = 0;
    Room_SetPending(RoomRequest::None);
    // Fresh input with the identity key map, as the runner's start-up makes it.
    IO_InitState();
    Host_SetPads(&pads);
    pads.PlugController(0);
    // Pad 0 reaches the game through the gamepad table, read each frame.
    Gamepad_BuildTable(8);

    // The game reads its text tables and fonts from its own folder, beside the archive.
    const fs::path archive(VARNHOLT_ARCHIVE);
    fs::path folder = archive.parent_path();
    if (options.prepareGameFolder) {
        folder = m_root / "game";
        fs::create_directories(folder);
        fs::copy(archive.parent_path() / "Texts", folder / "Texts", fs::copy_options::recursive);
        // The fonts are large and only read: linked, not copied.
        fs::create_directory_symlink(archive.parent_path() / "Fonts", folder / "Fonts");
        options.prepareGameFolder(folder);
    }
    m_oldCwd = fs::current_path();
    fs::current_path(folder);
    Runner_SetGameFilePath((folder / "varnholt.win").string());
    Runner_FreeGameDirectory();
    RunState_Get().workingDirectory = folder.string() + "/";
    Runner_SetSaveDirectory(save.string() + "/");

    Display_SetVirtualScreen(options.displayWidth, options.displayHeight);
    // A texture page is decoded when something first draws from it: most
    // tests meet a few of the game's pages, never all of them.
    D3DTexture_SetOnDemand(true);
    m_pixels = options.pixels;
    if (m_pixels) {
        Graphics_SetDeviceMaker(nullptr);
    } else {
        Graphics_SetDeviceMaker([] {
            auto device = std::make_unique<CRecordingGpuDevice>();
            device->SetRecording(false);
            device->SetKeepPixels(false);
            device->SetFrameSize(1920, 1080);
            return std::unique_ptr<IGpuDevice>(std::move(device));
        });
    }
    // The runner's own images (the particle shapes, the default font's
    // glyphs), registered at start-up before any game; and the text state
    // as a fresh run has it, so that the default font is made on this
    // game's device and not kept from a device an earlier game freed.
    BuiltinImage_RegisterTable();
    Text_Shutdown();
    // The game's window, off-screen, made as a headless run of the runner
    // makes it: the window builtins read its size, as the game's scaling of
    // its interface and its presenting of the room do. Its GL context is
    // made only if something asks for it (without pixels, nothing does).
    m_video = Window_Create(1920, 1080, 0);
    ASSERT_TRUE(m_video) << "no off-screen window";
    ASSERT_TRUE(GR_D3D_Init(m_video, 1920, 1080, 0));

    // The built-in variables (x, room_width, mouse_x, ...) as start-up makes them.
    if (BuiltinVar_Count() == 0) Variable_InitBuiltins();
    s_savedOutput = Console_Output();
    Console_SetOutput(&s_log);
    Code_Function_Free();
    // Mapped privately, as the runner maps an archive file: each start
    // gets the file's own bytes, and what its load patches stays in its
    // mapping; untouched pages are never read or copied.
    HostMappedFile mapped;
    ASSERT_TRUE(Host_MapFile(VARNHOLT_ARCHIVE, &mapped)) << VARNHOLT_ARCHIVE;
    // The link without an archive of its own: the load fills the ids.
    CompiledGameLink_SetSource(&kit::Link_Record(nullptr, 0));
    // The builtins are registered by the load's pre-scan; the test's own
    // go in before the names are linked.
    Builtin_EnsureRegistered();
    s_playSound = HandlerOf("audio_play_sound");
    Function_Replace("audio_play_sound", &RecordPlaySound);
    s_playSoundOn = HandlerOf("audio_play_sound_on");
    Function_Replace("audio_play_sound_on", &RecordPlaySoundOn);
    s_soundLength = HandlerOf("audio_sound_length");
    if (!m_audio) Function_Replace("audio_is_playing", &SoundIsPlaying);
    s_stopSound = HandlerOf("audio_stop_sound");
    Function_Replace("audio_stop_sound", &RecordStopSound);
    s_stopAll = HandlerOf("audio_stop_all");
    Function_Replace("audio_stop_all", &RecordStopAll);
    s_pauseSound = HandlerOf("audio_pause_sound");
    Function_Replace("audio_pause_sound", &RecordPauseSound);
    s_resumeSound = HandlerOf("audio_resume_sound");
    Function_Replace("audio_resume_sound", &RecordResumeSound);
    PutBuiltin("os_get_language", &SystemLanguage);
    for (const auto& [builtin, handler] : options.builtins) PutBuiltin(builtin, handler);
    if (options.osType) OverrideOsType(*options.osType);
    m_loaded = std::make_unique<CLoadedArchive>(mapped);
    ASSERT_TRUE(m_loaded->result) << m_loaded->debug.text;
    m_started = true;
    if (m_audio) {
        // As the runner prepares a game's sounds: the output opened, the
        // audio system started on it, the sounds decoded.
        Sound_InitHardware();
        Audio_PrepareSounds();
        m_audioStart = s_now;
    }
    Run_StartGame();
}

void CVarnholtGame::TearDown()
{
    if (m_started) {
        Run_FinishGame();
        Run_FreeCarriedInstances();
        Run_ClearQueues();
        Instance_FreeAll();
        Room_Free();
        TimeLine_FreeAll();
        ObjectLists_Free();
        ObjectLists_FreeSpare();
        Object_FreeAll();
        kit::Result_ReleaseAll();
        // The sounds read from the archive's bytes, and the output with its
        // mixer, go before the archive.
        SoundHardware_Stop();
        m_loaded.reset();
        // The next game of the process sizes its variable tables afresh
        // only when it makes its own global object.
        GlobalScriptObject_Free();
        MemoryManager_Free(Ini_Close());
        for (int id = 1; id < FILE_SLOT_COUNT; ++id) File_CloseTextSlot(id);
        CompiledGameLink_SetSource(nullptr);
        Code_Function_Free();
        // The default font's texture goes with the device.
        Text_Shutdown();
        Graphics_Shutdown();
        Window_Destroy(m_video);
        m_video = nullptr;
        Console_SetOutput(s_savedOutput);
        Runner_SetSaveDirectory("");
        Runner_SetGameFilePath("");
        Runner_FreeGameDirectory();
        fs::current_path(m_oldCwd);
    }
    D3DTexture_SetOnDemand(false);
    AL_SetAudioOutputOpener(nullptr);
    m_audio = false;
    RestoreOsType();
    Gamepad_Shutdown();
    // Also after a start that failed half-way: later tests get the GL device.
    Graphics_SetDeviceMaker(nullptr);
    Host_SetPads(nullptr);
    Display_SetVirtualScreen(1920, 1080);
    Error_ResetState();
    Error_ClearLastRuntimeMessage();
    Room_SetPending(RoomRequest::None);
    Run_ClearRoomIndex();
    RunState_Get().running = 0;
    RunState_Get().stepCounter = 0;
    Switches_Get() = CommandLineSwitches{};
    Switches_Get().headless = true;
    Timer_SetSource(nullptr, nullptr);
    Timer_Init();
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void CVarnholtGame::Frames(int n)
{
    for (int i = 0; i < n && !Ended(); ++i) {
        Run_Frame();
        if (m_audio) MixToNow();
        for (int vk : m_tapped) IO_OnKeyUp(vk);
        m_tapped.clear();
        for (int bit : m_padTapped) pads.controllers[0].buttons &= uint16_t(~(1u << bit));
        m_padTapped.clear();
    }
}

void CVarnholtGame::MixToNow()
{
    std::unique_lock<std::mutex> hold(s_capture.lock);
    s_capture.clockFrames = (s_now - m_audioStart) * CCaptureSink::kRate / 1000000;
    // Only a mixer that stopped altogether keeps the wait this long.
    if (!s_capture.queued.wait_for(hold, std::chrono::seconds(30),
                                   [] { return s_capture.Frames() >= s_capture.clockFrames; })) {
        ADD_FAILURE() << "the mixer stopped at sample frame " << s_capture.Frames();
        m_audio = false;
    }
}

size_t CVarnholtGame::AudioMark() const
{
    std::lock_guard<std::mutex> hold(s_capture.lock);
    return s_capture.samples.size();
}

std::vector<int16_t> CVarnholtGame::AudioSince(size_t mark) const
{
    std::lock_guard<std::mutex> hold(s_capture.lock);
    if (mark >= s_capture.samples.size()) return {};
    return std::vector<int16_t>(s_capture.samples.begin() + std::ptrdiff_t(mark), s_capture.samples.end());
}

void CVarnholtGame::FrameLasting(int64_t microseconds)
{
    s_now += microseconds;
    Frames(1);
}

void CVarnholtGame::GotoRoom(int room)
{
    Run_GotoRoom(room);
    Frames(1);
}

bool CVarnholtGame::FramesUntilRoom(int room, int limit)
{
    // The studio logos before the menu fade for some 560 frames and change
    // nothing else: on the way to the menu they are put at their last step,
    // which leaves for the menu in the next frame. Their own test runs them
    // frame by frame.
    constexpr int kSetup = 0, kMenu = 1;
    if (room == kMenu && Run_CurrentRoomIndex() == kSetup && InstanceCount("obj_setup") == 1)
        SetInstance("obj_setup", "logoNumber", 5);
    for (int i = 0; i < limit && !Ended(); ++i) {
        if (Run_CurrentRoomIndex() == room) return true;
        Frames(1);
    }
    return Run_CurrentRoomIndex() == room;
}

void CVarnholtGame::KeyDown(int vk) { IO_OnKeyDown(vk, false); }
void CVarnholtGame::KeyUp(int vk) { IO_OnKeyUp(vk); }
void CVarnholtGame::Tap(int vk)
{
    IO_OnKeyDown(vk, false);
    m_tapped.push_back(vk);
}
void CVarnholtGame::MouseMove(int x, int y) { IO_OnMouseMove(x, y); }
void CVarnholtGame::MouseDown(int button) { IO_OnMouseDown(button, 0, 0); }
void CVarnholtGame::MouseUp(int button) { IO_OnMouseUp(button, 0, 0); }
void CVarnholtGame::Click(int x, int y)
{
    IO_OnMouseMove(x, y);
    Frames(1);
    IO_OnMouseDown(1, x, y);
    Frames(1);
    IO_OnMouseUp(1, x, y);
    Frames(1);
}
void CVarnholtGame::ShortClick(int x, int y)
{
    IO_OnMouseMove(x, y);
    Frames(1);
    IO_OnMouseDown(1, x, y);
    IO_OnMouseUp(1, x, y);
    Frames(2);
}
void CVarnholtGame::InstantClick(int x, int y)
{
    IO_OnMouseMove(x, y);
    IO_OnMouseDown(1, x, y);
    IO_OnMouseUp(1, x, y);
    Frames(2);
}
void CVarnholtGame::PadButton(int bit, bool down)
{
    uint16_t& b = pads.controllers[0].buttons;
    b = down ? uint16_t(b | (1u << bit)) : uint16_t(b & ~(1u << bit));
}
void CVarnholtGame::PadTap(int bit)
{
    PadButton(bit, true);
    m_padTapped.push_back(bit);
}
void CVarnholtGame::PadStick(double x, double y)
{
    pads.controllers[0].leftX = int16_t(x * 32767);
    pads.controllers[0].leftY = int16_t(y * 32767);
}

RValue* CVarnholtGame::GlobalSlot(const std::string& name)
{
    const int slot = VariableSlot(name);
    return slot < 0 || !GlobalScriptObject() ? nullptr : GlobalScriptObject()->GetSlot(slot);
}

double CVarnholtGame::GlobalReal(const std::string& name)
{
    RValue* v = GlobalSlot(name);
    EXPECT_TRUE(v && kit::IsNumber(*v)) << name << " holds no number";
    return v ? kit::Num(*v) : 0;
}

std::string CVarnholtGame::GlobalText(const std::string& name)
{
    RValue* v = GlobalSlot(name);
    return v ? kit::Text(*v) : "";
}

void CVarnholtGame::SetGlobal(const std::string& name, double value)
{
    RValue v;
    RValue_SetReal(&v, value);
    Variable_SetGlobal(100000 + VariableSlot(name), ARRAY_INDEX_NONE, &v);
}

CInstance* CVarnholtGame::Instance(const std::string& object)
{
    const int index = ObjectIndex(object);
    if (!Room_Current()) return nullptr;
    for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
        if (i->m_objectIndex == index && i->IsLive()) return i;
    return nullptr;
}

std::vector<int32_t> CVarnholtGame::InstanceIds(const std::string& object)
{
    const int index = ObjectIndex(object);
    std::vector<int32_t> ids;
    if (Room_Current())
        for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
            if (i->m_objectIndex == index && i->IsLive()) ids.push_back(i->m_id);
    return ids;
}

int CVarnholtGame::InstanceCount(const std::string& object)
{
    const int index = ObjectIndex(object);
    int n = 0;
    if (Room_Current())
        for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
            n += i->m_objectIndex == index && i->IsLive();
    return n;
}

double CVarnholtGame::InstanceReal(const std::string& object, const std::string& variable)
{
    CInstance* i = Instance(object);
    EXPECT_TRUE(i) << "no " << object;
    if (!i) return 0;
    RValue* v = reinterpret_cast<ZuObjectBase*>(i)->GetSlot(VariableSlot(variable));
    EXPECT_TRUE(v && kit::IsNumber(*v)) << object << "." << variable << " holds no number";
    return v ? kit::Num(*v) : 0;
}

double CVarnholtGame::InstanceBuiltin(const std::string& object, const std::string& variable)
{
    CInstance* i = Instance(object);
    EXPECT_TRUE(i) << "no " << object;
    if (!i) return 0;
    int b = -1;
    for (int k = 0; k < varnholt::bvar::kCount; ++k)
        if (variable == varnholt::kVariableNames[varnholt::kVariableSlots + k]) b = k;
    const int32_t id = kit::Link_BuiltinVariableId(b);
    RValue out = vt::Undefined();
    EXPECT_TRUE(id >= 0 && Variable_Get(reinterpret_cast<ZuObjectBase*>(i), id, ARRAY_INDEX_NONE, &out)) << variable;
    const double r = kit::Num(out);
    RValue_Release(&out);
    return r;
}

void CVarnholtGame::SetInstance(const std::string& object, const std::string& variable, double value)
{
    RValue v;
    RValue_SetReal(&v, value);
    kit::ObjSet(ObjectIndex(object), VariableSlot(variable), v);
}

double CVarnholtGame::GlobalElement(const std::string& name, int index)
{
    RValue* v = GlobalSlot(name);
    EXPECT_TRUE(v) << name;
    if (!v) return 0;
    const kit::Val e = kit::ElementOf(*v, index);
    EXPECT_TRUE(kit::IsNumber(e.v)) << name << "[" << index << "] holds no number";
    return kit::Num(e.v);
}

void CVarnholtGame::SetGlobalElement(const std::string& name, int index, double value)
{
    RValue* v = GlobalSlot(name);
    ASSERT_TRUE(v) << name;
    kit::SetElement(*v, index, kit::Val(value).v);
}

void CVarnholtGame::SetGlobalArray(const std::string& name, const std::vector<double>& values)
{
    kit::Val array;
    for (size_t k = 0; k < values.size(); ++k) kit::SetElement(array.v, int(k), kit::Val(values[k]).v);
    Variable_SetGlobal(100000 + VariableSlot(name), ARRAY_INDEX_NONE, &array.v);
}

double CVarnholtGame::InstanceElement(const std::string& object, const std::string& variable, int index)
{
    const kit::Val e = kit::ObjGet(ObjectIndex(object), VariableSlot(variable), index);
    EXPECT_TRUE(kit::IsNumber(e.v)) << object << "." << variable << "[" << index << "] holds no number";
    return kit::Num(e.v);
}

double CVarnholtGame::Script(const std::string& name, std::vector<double> args)
{
    for (int id = 0; id < varnholt::kCodeEntries; ++id) {
        const CodeTableRow* row = kit::Link_CodeRow(id);
        if (!row || !row->script || std::string(row->traceName) != "brl_Script_" + name) continue;
        std::vector<RValue> values(args.size());
        std::vector<RValue*> pointers;
        for (size_t k = 0; k < args.size(); ++k) {
            RValue_SetReal(&values[k], args[k]);
            pointers.push_back(&values[k]);
        }
        RValue result;
        RValue_SetReal(&result, 0);
        CInstance* self = Room_Current() ? Room_Current()->activeInstances.head : nullptr;
        row->script(self, self, &result, int32_t(args.size()), pointers.data());
        const double r = kit::Num(result);
        RValue_Release(&result);
        return r;
    }
    ADD_FAILURE() << "no script " << name;
    return 0;
}

int CVarnholtGame::Room() const { return Run_CurrentRoomIndex(); }

bool CVarnholtGame::Ended() const
{
    return !RunState_Get().running || Room_Pending() == RoomRequest::EndGame;
}

std::string CVarnholtGame::Log() const
{
    return s_log.text + (m_loaded ? m_loaded->debug.text : std::string());
}

const std::vector<int>& CVarnholtGame::SoundsStarted() const { return s_sounds; }
void CVarnholtGame::SoundLasts(int sound, double seconds) { s_lengths[sound] = seconds; }
const std::vector<SoundCall>& CVarnholtGame::SoundCalls() const { return s_soundCalls; }
bool CVarnholtGame::SoundPlaying(int sound) const { return StandInPlaying(sound); }

void CVarnholtGame::Shot(const std::string& png)
{
    if (m_pixels) Frame(png);
}

bool CVarnholtGame::ShotsWanted()
{
    const char* wanted = std::getenv("VARNHOLT_SHOTS");
    return wanted && *wanted && std::string(wanted) != "0";
}

namespace {

void SavePng(const std::vector<uint32_t>& pixels, int w, int h, const std::string& png)
{
    std::vector<uint32_t> rgba = pixels;
    Image_SwapRedBlue(rgba.data(), rgba.size());
    Image_SetOpaque(rgba.data(), rgba.size());
    std::vector<uint8_t> encoded;
    if (PNG_Encode(rgba.data(), w, h, encoded)) {
        const std::string path = ::testing::TempDir() + png;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()),
                                                    std::streamsize(encoded.size()));
    }
}

} // namespace

std::vector<uint32_t> CVarnholtGame::Frame(const std::string& png)
{
    constexpr int w = 1920, h = 1080;
    std::vector<uint32_t> pixels;
    if (!m_pixels) {
        ADD_FAILURE() << "a frame is read back only from a game started with pixels";
        return pixels;
    }
    PlatformTexture* texture = TextureList_GetHandle(SurfaceTable_GetTexture(Surface_ApplicationId()));
    if (!texture) {
        ADD_FAILURE() << "no application surface";
        return pixels;
    }
    uint32_t* block = D3DTexture_ReadPixels(texture, 0, 0, w, h);
    if (!block) {
        ADD_FAILURE() << "nothing read back";
        return pixels;
    }
    pixels.assign(block, block + size_t(w) * h);
    MemoryManager_Free(block);
    if (!png.empty()) SavePng(pixels, w, h, png);
    return pixels;
}

std::vector<uint32_t> CVarnholtGame::Screen(const std::string& png)
{
    constexpr int w = 1920, h = 1080;
    std::vector<uint32_t> pixels;
    if (!m_pixels) {
        ADD_FAILURE() << "the screen is read back only from a game started with pixels";
        return pixels;
    }
    if (!m_video->ReadPixels(0, 0, w, h, pixels) || pixels.size() != size_t(w) * h) {
        ADD_FAILURE() << "nothing read back from the screen";
        pixels.clear();
        return pixels;
    }
    if (!png.empty()) SavePng(pixels, w, h, png);
    return pixels;
}

void CopyEnglishTablesAs(const fs::path& folder, const std::vector<std::string>& codes)
{
    for (const auto& table : fs::directory_iterator(folder / "Texts")) {
        if (!table.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(table.path())) {
            const std::string name = file.path().filename().string();
            const std::string suffix = "_en.csv";
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string stem = name.substr(0, name.size() - suffix.size());
            for (const std::string& code : codes)
                fs::copy_file(file.path(), table.path() / (stem + "_" + code + ".csv"),
                              fs::copy_options::overwrite_existing);
        }
    }
}

double CallBuiltin(const char* name, std::vector<double> args)
{
    std::vector<kit::Val> values;
    for (double a : args) values.emplace_back(a);
    return CallBuiltinAs(nullptr, name, std::move(values));
}

double CallBuiltinAs(CInstance* self, const char* name, std::vector<kit::Val> args)
{
    std::vector<RValue*> pointers;
    for (kit::Val& v : args) pointers.push_back(&v.v);
    RValue r;
    RValue_SetReal(&r, -1);
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        ADD_FAILURE() << "no builtin " << name;
        return -1;
    }
    Builtin_CallById(self, self, &r, int32_t(args.size()), id, pointers.data());
    const double out = RValue_Kind(&r) == VALUE_STRING ? 0 : kit::Num(r);
    RValue_Release(&r);
    return out;
}

} // namespace vg
