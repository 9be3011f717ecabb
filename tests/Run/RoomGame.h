// A game of objects, rooms and timelines written with the archive writer
// and loaded in-process, with code entries of the test link that log each
// run and may call a per-entry hook. Frames run through Run_Frame on a fake
// clock, so room requests are acted on exactly as in a real run.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Function_Groups.h"
#include "Object/Event_Current.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/Event_Dispatch.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"
#include "Run/Run_Step.h"
#include "Timeline/TimeLine.h"
#include "archive/ArchiveRooms.h"
#include "archive/TestLink.h"

// Entries refer to each other by position: an object event {7, 62, 1} runs codes[1] for type 7,
// number 62, and a room instance with object 0 is made from objects[0].
struct GameDesc {
    std::vector<std::optional<archive::ObjectDesc>> objects;
    std::vector<std::optional<archive::RoomDesc>> rooms;
    std::vector<std::optional<archive::TimelineDesc>> timelines;
    std::vector<std::optional<archive::PathDesc>> paths;
    std::vector<uint32_t> roomOrder;
    // Code ids are positions in this list; each entry logs its name.
    std::vector<std::string> codes;
    uint32_t majorVersion = 1;
    uint8_t version = 16;
};

class CRoomGame : public ::testing::Test {
public:
    // Sizes the name and hook arrays and must agree with the entry table in Load. If it is raised
    // without adding Entry instances there, the new table slots are null pointers.
    static constexpr int kMaxCodes = 24;
    using Hook = std::function<void(CInstance* self, CInstance* other)>;

    struct Run {
        std::string code;
        int32_t self;  // instance id, -1 for none
        int32_t type, number;
        int64_t step;  // the step counter when it ran
    };

    // The log, names and hooks are function statics because a code entry is a plain function
    // pointer with no way to reach the fixture. They outlive a test, so TearDown has to empty
    // them.
    static std::vector<Run>& Log()
    {
        static std::vector<Run> log;
        return log;
    }
    static std::array<std::string, kMaxCodes>& Names()
    {
        static std::array<std::string, kMaxCodes> names;
        return names;
    }
    static std::array<Hook, kMaxCodes>& Hooks()
    {
        static std::array<Hook, kMaxCodes> hooks;
        return hooks;
    }
    // The slot is a template argument so that every code gets a function of its own that knows its
    // index without being passed one.
    template <int I>
    static void Entry(CInstance* self, CInstance* other)
    {
        // Logged before the hook runs, so when a hook sets off further events, the outer run still
        // comes first in the log.
        Log().push_back({Names()[I], self ? self->m_id : -1, Event_GetState().current.type, Event_GetState().current.number,
                         RunState_Get().stepCounter});
        // Most tests hook only some slots, and calling an empty std::function would throw.
        if (Hooks()[I]) Hooks()[I](self, other);
    }

    // The names of the runs, in order.
    static std::vector<std::string> Codes()
    {
        std::vector<std::string> out;
        for (auto& r : Log()) out.push_back(r.code);
        return out;
    }
    static int Count(const std::string& code)
    {
        int n = 0;
        for (auto& r : Log()) n += r.code == code;
        return n;
    }

protected:
    // Must run before Run_StartGame, and hooks may be set before or after it, since it leaves them
    // alone. An ASSERT here ends only this method, not the test that called it.
    void Load(const GameDesc& game)
    {
        static const CodeEntryFunction entries[kMaxCodes] = {
            Entry<0>,  Entry<1>,  Entry<2>,  Entry<3>,  Entry<4>,  Entry<5>,  Entry<6>,  Entry<7>,
            Entry<8>,  Entry<9>,  Entry<10>, Entry<11>, Entry<12>, Entry<13>, Entry<14>, Entry<15>,
            Entry<16>, Entry<17>, Entry<18>, Entry<19>, Entry<20>, Entry<21>, Entry<22>, Entry<23>};
        ASSERT_LE(game.codes.size(), size_t(kMaxCodes));
        for (size_t i = 0; i < game.codes.size(); ++i) {
            Names()[i] = game.codes[i];
            link.AddCode(game.codes[i], entries[i]);
        }
        link.Install();
        archive::HeaderDesc header;
        header.version = game.version;
        header.majorVersion = game.majorVersion;
        header.roomOrder = game.roomOrder;
        archive::CArchiveWriter w = archive::MinimalArchive(header);
        // Drops what the minimal archive put into this chunk, so that it holds just the objects
        // described by the game.
        w.Chunk("OBJT").Data().clear();
        archive::WriteObjects(w, game.objects, game.version);
        archive::WriteRooms(w, game.rooms);
        archive::WriteTimelines(w, game.timelines);
        if (!game.paths.empty()) archive::WritePaths(w, game.paths);
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result) << loaded->debug.text;
        // Counts in a test therefore start from Run_StartGame, whose Create events are included.
        Log().clear();
    }
    void SetUp() override
    {
        s_now = 10000000;
        // The source is set before Timer_Init, here and in TearDown, so the timer is initialised
        // with the clock it will go on using.
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
        // A room creation code ends headless runs; tests run rooms in-process.
        Switches_Get().headless = false;
        Switches_Get().noAudio = true;
        Frame_ResetState();
        RunState_Get().running = 1;
        RunState_Get().waitingForDebugger = 0;
        Room_SetPending(RoomRequest::None);
        Joystick_ResetState();
        // The builtin table is emptied and given two groups only. A test that calls builtins of
        // another group registers it itself, as the HTTP test does after Load.
        Code_Function_Free();
        Function_Instance_Register();
        Function_Misc_Register();
    }
    // Tears down from users to what they use: the game ends while its objects, entries and hooks
    // still exist, then instances go before rooms, rooms before object types, and the archive
    // before the link. Names and hooks are cleared only after that, because an entry that runs
    // during the ending still reads them.
    void TearDown() override
    {
        Run_FinishGame();
        Run_FreeCarriedInstances();
        Run_ClearQueues();
        Instance_FreeAll();
        Room_Free();
        TimeLine_FreeAll();
        ObjectLists_Free();
        ObjectLists_FreeSpare();
        Object_FreeAll();
        loaded.reset();
        archive::CTestLink::Uninstall();
        Code_Function_Free();
        // Hooks may capture a test's data, and one left behind would run in the next test that
        // uses the same slot.
        for (auto& h : Hooks()) h = nullptr;
        for (auto& n : Names()) n.clear();
        Log().clear();
        Event_GetState().current = CurrentEvent{};
        Event_GetState().depth = 0;
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        Room_SetPending(RoomRequest::None);
        Run_ClearRoomIndex();
        RunState_Get().running = 0;
        RunState_Get().stepCounter = 0;
        // Other tests get default switches with headless on, which SetUp turns off again for this
        // fixture.
        Switches_Get() = CommandLineSwitches{};
        Switches_Get().headless = true;
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Run_Frame();
    }
    // Calls a builtin by name with real arguments; the result as a real.
    static double Call(const char* name, CInstance* self, std::vector<double> args = {})
    {
        int32_t id = -1;
        // Only EXPECT is possible here, because ASSERT needs a function returning void.
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        // Sized up front and never grown, so the pointers taken into it below stay valid.
        std::vector<RValue> values(args.size());
        std::vector<RValue*> pointers;
        for (size_t i = 0; i < args.size(); ++i) {
            RValue_SetReal(&values[i], args[i]);
            pointers.push_back(&values[i]);
        }
        RValue result;
        // A value that marks no answer: the caller gets -12345 both when the builtin leaves the
        // result alone and when it returns something other than a real.
        RValue_SetReal(&result, -12345);
        Builtin_CallById(self, self, &result, int32_t(args.size()), id, pointers.data());
        const double r = result.kind == VALUE_REAL ? result.val : -12345;
        RValue_Release(&result);
        for (auto& v : values) RValue_Release(&v);
        return r;
    }
    // The live instances of an object in the current room.
    static std::vector<CInstance*> InstancesOf(int32_t object)
    {
        std::vector<CInstance*> out;
        if (!Room_Current()) return out;
        // Deactivated instances are kept in another list and so are left out, as are instances of
        // any other object index, even a child object's.
        for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
            if (i->m_objectIndex == object && i->IsLive()) out.push_back(i);
        return out;
    }

    archive::CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;

private:
    static inline int64_t s_now = 0;
    // Each reading advances the time by 1 us, so a loop that spins until a deadline ends. Sleep
    // only adds to the same counter, so frames take no real time.
    static int64_t Clock() { return ++s_now; }
    static void Sleep(int64_t us) { s_now += us; }
};
