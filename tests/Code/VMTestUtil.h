// Running assembled bytecode in tests: a code entry over the bytes, the
// error path kept alive (errors are recorded, the process goes on), and a
// bare stack for calling single handlers.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/RValue.h"
#include "Code/VM.h"
#include "Code/VMAssembler.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Debug/Console.h"
#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Main/Runner.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Frame.h"

namespace vmtest {

// Collects what is printed.
class CTextConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char buffer[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_text += buffer;
    }
    const std::string& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
};

inline bool AcceptBox(const char*, bool)
{
    return false;
}

// Errors are reported and recorded but do not end the process.
class VMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        ErrorHook_StandIns() = ErrorHookStandIns{};
        ErrorHook_StandIns().codeErrorBox = &AcceptBox;
        m_savedExit = Runner_IsGameChangeWithExit();
        Runner_SetGameChangeWithExit(true);
        m_savedOutput = Console_Output();
        Console_SetOutput(&m_output);
        ClearReports();
        VM_SetReportObserver(&Observe);
        // Messages name variables through the slot tables, as for the newer
        // archives, whatever an earlier test loaded.
        Code_Variable_SetNewStyleTables(true);
    }
    void TearDown() override
    {
        VM_SetReportObserver(nullptr);
        Code_Variable_SetNewStyleTables(false);
        Console_SetOutput(m_savedOutput);
        Runner_SetGameChangeWithExit(m_savedExit);
        ErrorHook_StandIns() = ErrorHookStandIns{};
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        Room_SetPending(RoomRequest::None);
    }
    static std::string LastError() { return Error_LastRuntimeMessage(); }
    static int ErrorCount() { return Error_RuntimeMessageCount(); }
    // Every report since the last clear, as the output console printed them.
    static bool Reported(const std::string& message)
    {
        for (const std::string& m : Reports())
            if (m == message) return true;
        return false;
    }
    static void ClearReports()
    {
        Error_ClearLastRuntimeMessage();
        Reports().clear();
    }
    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s;
        return s;
    }
    static void Observe(const char* message) { Reports().push_back(message); }

    bool m_savedExit = false;
    tagIConsole* m_savedOutput = nullptr;
    CTextConsole m_output;
};

// A code entry owning a copy of assembled bytes.
struct Program {
    explicit Program(const vmasm::Asm& a, const char* name = "brl_test", uint16_t locals = 4)
        : bytes(a.Build()), code(-1, false)
    {
        code.m_bytecode = new VMBuffer(bytes.data(), int32_t(bytes.size()));
        code.m_name = name;
        code.m_locals = locals;
    }
    bool Run(RValue* result, CInstance* self = nullptr, CInstance* other = nullptr, int32_t argc = 0,
             RValue* args = nullptr)
    {
        return VM_RunCode(&code, self, other, result, nullptr, argc, args, nullptr);
    }
    std::vector<uint8_t> bytes;
    CCode code;
};

// A stack block with its tags, for calling one handler directly.
struct BareStack {
    BareStack()
    {
        frame.stackSize = 4096;
        frame.block = static_cast<uint8_t*>(MM_Alloc(size_t(frame.stackSize), true));
        frame.tags = static_cast<uint8_t*>(MM_Alloc(size_t(frame.stackSize / 4) + VM_TAG_SLACK, true));
        frame.arguments = reinterpret_cast<RValue*>(frame.block + frame.stackSize);
        VM_SetRoomFloor(&frame);
        sp = VM_Ceiling(&frame);
    }
    ~BareStack()
    {
        MemoryManager_Free(frame.block);
        MemoryManager_Free(frame.tags);
    }
    BareStack(const BareStack&) = delete;
    BareStack& operator=(const BareStack&) = delete;

    // Pushes an entry of a type code (a value for .v; a string record for .s).
    void PushEntry(uint32_t type, const RValue& v)
    {
        switch (type) {
        case VMT_DOUBLE: sp = VM_PushData(&frame, sp, v.val); break;
        case VMT_FLOAT: sp = VM_PushData(&frame, sp, float(v.val)); break;
        case VMT_INT:
        case VMT_BOOL: sp = VM_PushData(&frame, sp, v.v32); break;
        case VMT_LONG: sp = VM_PushData(&frame, sp, v.v64); break;
        case VMT_STRING: sp = VM_PushString(&frame, sp, v.pStr); break;
        case VMT_VAR: sp = VM_PushValue(&frame, sp, v); break;
        default: break;
        }
    }
    // Bytes on the stack.
    int64_t Depth() const { return VM_Ceiling(&frame) - sp; }
    // The top entry read as a value of its type (the stack keeps it).
    RValue Top(uint32_t type) const
    {
        RValue v;
        VM_EntryToValue(&v, type, sp);
        return v;
    }
    // Pops and releases whatever lies on the stack.
    void Clear()
    {
        while (sp < VM_Ceiling(&frame)) {
            if (VM_IsValueEntry(&frame, sp)) {
                RValue v = VM_LoadValue(sp);
                RValue_Release(&v);
                sp += 16;
            } else if (VM_IsStringEntry(&frame, sp)) {
                RValue v;
                VM_EntryToValue(&v, VMT_STRING, sp);
                RValue_Release(&v);
                sp += 8;
            } else {
                sp += 4;
            }
        }
    }

    VMFrame frame;
    uint8_t* sp;
};

} // namespace vmtest
