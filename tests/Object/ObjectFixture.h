// A game of objects loaded from a written OBJT chunk, with event code that
// logs each run, and a running room for instances.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Object/Event_Current.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/Run_Frame.h"
#include "archive/TestLink.h"

// A code entry of the test link: its trace name and function.
struct TestCode {
    std::string traceName;
    CodeEntryFunction function;
};

// One run of event code: which entry ran, on what, as which event.
struct EventRun {
    std::string code;
    int32_t self;   // instance id, -1 for none
    int32_t other;
    int32_t type, number, object;
};

class CObjectGame : public ::testing::Test {
public:
    static std::vector<EventRun>& Log()
    {
        static std::vector<EventRun> log;
        return log;
    }
    // Runs while a code entry runs, after it is logged (null: nothing).
    static void (*&Hook())(CInstance* self, CInstance* other)
    {
        static void (*hook)(CInstance*, CInstance*) = nullptr;
        return hook;
    }
    // Each entry logs itself under its name.
    template <const char* Name>
    static void Entry(CInstance* self, CInstance* other)
    {
        Log().push_back({Name, self ? self->m_id : -1, other ? other->m_id : -1, Event_GetState().current.type,
                         Event_GetState().current.number, Event_GetState().current.object});
        if (Hook()) Hook()(self, other);
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> out;
        for (auto& r : Log()) out.push_back(r.code);
        return out;
    }

protected:
    // The code ids are the positions of the names in codeNames.
    void Load(const std::vector<std::optional<archive::ObjectDesc>>& objects,
              const std::vector<TestCode>& codes, uint8_t version = 16)
    {
        for (auto& c : codes) link.AddCode(c.traceName, c.function);
        link.Install();
        archive::HeaderDesc header;
        header.version = version;
        header.lastInstanceId = 100000;
        archive::CArchiveWriter w = archive::MinimalArchive(header);
        w.Chunk("OBJT").Data().clear();
        archive::WriteObjects(w, objects, version);
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result) << loaded->debug.text;
        ObjectLists_Rebuild();
        room = new CGameRoom();
        Room_SetCurrent(room);
        Room_SetPending(RoomRequest::None);
        Log().clear();
    }
    void TearDown() override
    {
        Hook() = nullptr;
        Run_ClearQueues();
        Instance_FreeAll();
        delete room;
        Room_SetCurrent(nullptr);
        Room_SetPending(RoomRequest::None);
        ObjectLists_Free();
        ObjectLists_FreeSpare();
        Object_FreeAll();
        Event_GetState().current = CurrentEvent{};
        Event_GetState().depth = 0;
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        loaded.reset();
        archive::CTestLink::Uninstall();
        Log().clear();
    }
    CInstance* Make(int32_t object, float depth = 0)
    {
        CInstance* inst = room->CreateInstanceAtDepth(0, 0, int(depth), object);
        return inst;
    }

    archive::CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;
    CGameRoom* room = nullptr;
};
