// Steam started in-process against the stand-in library, which the runner
// finds beside the test program: builtins are called by name, the frame
// pump is run by hand, and the Steam events posted are read back as maps.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Function/BuiltinFixture.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Function/Function_Groups.h"
#include "Host/Host_Library.h"
#include "IO/AsyncRequest.h"
#include "Platform/SharedString.h"
#include "Steam/Steam.h"
#include "Steam/standin/StandIn.h"
#include "TestPaths.h"

class CSteamConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        text_ += text;
    }
    std::string text_;
};

class CSteamTest : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Buffer_RegisterBuiltins();
        Function_Data_Structures_Register();
        m_saved = Console_Output();
        Console_SetOutput(&m_console);
        m_library = Host_LibraryOpen(BRANTLE_STEAM_STANDIN);
        ASSERT_NE(m_library, nullptr);
        reinterpret_cast<void (*)()>(Host_LibrarySymbol(m_library, "StandIn_Reset"))();
        m_state = reinterpret_cast<StandInState* (*)()>(Host_LibrarySymbol(m_library, "StandIn_State"))();
    }
    void TearDown() override
    {
        Steam_Shutdown();
        Steam_ResetFailure();
        GameHeader_Get().steamAppId = 0;
        for (int32_t map : TakeEvents()) DsMap_Destroy(map);
        Host_LibraryClose(m_library);
        Console_SetOutput(m_saved);
        CBuiltinTest::TearDown();
    }

    // Starts Steam as a game with this app id does, registering the family.
    void Start(uint32_t appId = 480)
    {
        GameHeader_Get().steamAppId = appId;
        Steam_RegisterBuiltins();
    }
    // Starts Steam with the user's stats delivered.
    void StartReady()
    {
        Start();
        State()->pending.clear();
        StandIn_Queue(State(), UserStatsReceived_t{480, 1, State()->user});
        Steam_Update();
        TakeConsole();
    }
    StandInState* State() { return m_state; }
    std::string TakeConsole()
    {
        std::string t = m_console.text_;
        m_console.text_.clear();
        return t;
    }
    bool ConsoleHas(const std::string& text) const { return m_console.text_.find(text) != std::string::npos; }

    // The maps of the Steam events now due, in list order (the pump's).
    std::vector<int32_t> TakeEvents()
    {
        std::vector<int32_t> maps;
        for (HTTP_REQ_CONTEXT* r = AsyncRequest_Head(); r;) {
            HTTP_REQ_CONTEXT* next = r->next;
            if (r->state == ASYNC_STATE_COMPLETE && r->completion) {
                int map = -1;
                const int subtype = r->completion(r, r->userData, &map);
                if (subtype == 69)
                    maps.push_back(map);
                else if (map >= 0)
                    DsMap_Destroy(map);
                // The map is the test's now.
                if (r->cleanup == AsyncEvent_Cleanup && r->userData) static_cast<AsyncEventData*>(r->userData)->mapId = -1;
                if (r->cleanup) r->cleanup(r);
                AsyncRequest_Remove(r);
            }
            r = next;
        }
        return maps;
    }
public:
    // A key of a map as text: strings as they are, numbers (64-bit too) in
    // decimal, "<none>" for a missing key.
    static std::string Field(int32_t map, const char* key)
    {
        CDS_KeyMap* m = DsMap_Get(map);
        if (!m) return "<no map>";
        RValue k;
        RValue_SetUndefined(&k);
        RValue_InitString(&k, key);
        KeyMapEntry* e = m->Find(&k);
        RValue_Release(&k);
        if (!e) return "<none>";
        switch (RValue_Kind(&e->value)) {
        case VALUE_STRING: return e->value.pStr ? e->value.pStr->Text() : "";
        case VALUE_INT64: return std::to_string(e->value.v64);
        default: {
            char t[64];
            std::snprintf(t, sizeof t, "%.17g", e->value.val);
            return t;
        }
        }
    }
    static int64_t Int64Of(const RValue& v) { return v.kind == VALUE_INT64 ? v.v64 : int64_t(v.val); }

protected:

    CSteamConsole m_console;
    tagIConsole* m_saved = nullptr;
    HostLibrary* m_library = nullptr;
    StandInState* m_state = nullptr;
};
