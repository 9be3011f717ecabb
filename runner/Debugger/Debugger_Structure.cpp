// The game's structure (command 2), breakpoints (command 9) and watches
// (command 10).
#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/VMBuffer.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debugger/Debugger.h"
#include "Debugger/Debugger_Write.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"

namespace {

constexpr uint32_t kOsLinux = 6;

uint64_t Address(const void* p)
{
    return uint64_t(reinterpret_cast<uintptr_t>(p));
}

// Where a code's first instruction lies: its buffer plus its offset there.
uint64_t CodeAddress(const CCode* code)
{
    if (!code || !code->m_bytecode || !code->m_bytecode->data) return 0;
    return Address(code->m_bytecode->data) + uint64_t(code->m_bytecodeOffset);
}

void WriteCode(CDebugWriter& w)
{
    w.U32(0x434F4445);
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    for (CCode* c = Code_ListHead(); c; c = c->m_next) {
        w.U32(uint32_t(c->m_index));
        w.String(c->m_name);
        const VMBuffer* b = c->m_bytecode;
        if (b && b->data && c->m_bytecodeOffset == 0 && b->length > 0) {
            w.U32(uint32_t(b->length));
            w.BytesPadded(b->data, size_t(b->length));
        } else {
            w.U32(0);
        }
        ++n;
    }
    w.Fill(count, n);
    DebugConsoleOutput("%d code buffers added (%d)\n", int(n), int(w.Size()));
}

void WriteScripts(CDebugWriter& w)
{
    w.U32(0x53435254);
    const int32_t n = Script_GetCount();
    w.U32(uint32_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
        CScript* s = Script_Get(i);
        CCode* code = s ? s->GetCode() : nullptr;
        const int32_t index = code ? code->m_index : -1;
        w.U32(uint32_t(index));
        if (index >= 0) {
            w.U64(code->m_bytecode ? Address(code->m_bytecode->data) : 0);
            w.U64(CodeAddress(code));
        }
        w.String(s ? s->m_name : nullptr);
    }
}

void WriteNames(CDebugWriter& w)
{
    w.U32(0x46554E43);
    const int32_t builtins = Builtin_GetCount();
    w.U32(uint32_t(builtins > 0 ? builtins : 0));
    for (int32_t i = 0; i < builtins; ++i) {
        const BuiltinEntry* e = Builtin_GetEntry(i);
        w.String(e ? e->name : "");
    }
    // Global, instance and local variable names are not listed.
    w.S32(0);
    w.S32(0);
    w.U32(0);
}

void WriteRooms(CDebugWriter& w)
{
    w.U32(0x43434F44);
    const int32_t n = Room_GetCount();
    w.U32(uint32_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
        w.String(Room_GetName(i));
        const CGameRoom* room = Room_Get(i);
        const CCode* code = room ? room->creationCode : nullptr;
        if (code) {
            w.U32(uint32_t(code->m_index));
            w.U64(CodeAddress(code));
        } else {
            w.U32(0xFFFFFFFFu);
        }
        w.U32(0);  // instance creation codes are not listed
    }
}

} // namespace

void Debug_WriteGameStructure(CDebugWriter& w)
{
    w.U32(0x5645525F);
    w.U32(8);
    w.U32(kOsLinux);
    WriteCode(w);
    w.U32(0x4F424A5F);
    w.U32(0);  // objects are not listed
    WriteScripts(w);
    WriteNames(w);
    WriteRooms(w);
    w.U32(0x544D4C4E);
    w.U32(0);  // timelines are not listed
}

bool Debug_SetBreakpoints(CDebugReader& r)
{
    // Each entry is at least its address and the set word.
    const uint32_t n = r.Count(12);
    if (!r.Ok()) return false;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t address = r.U64();
        const uint32_t set = r.U32();
        const uint32_t length = r.U32();
        const uint8_t* condition = r.Bytes(length);
        if (!r.Ok()) return false;
        if (set) Breakpoint_Add(address, condition, int32_t(length));
        else Breakpoint_Remove(address);
    }
    g_Debugger.breakpointsReceived = true;
    return true;
}

bool Debug_EvaluateWatches(CDebugWriter& w, CDebugReader& r)
{
    // A watch is at least its id and the five counts of an empty blob.
    const uint32_t n = r.Count(4 + 4 + 4 + 4 + 4 + 4 + 4);
    if (!r.Ok()) return false;
    w.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = r.U32();
        // The code blob: name, bytecode, variable and builtin references,
        // strings and patch offsets, each count checked against the request.
        r.String();
        const uint32_t bytes = r.U32();
        r.Bytes(bytes);
        const uint32_t groups = r.Count(8);
        for (uint32_t g = 0; g < groups && r.Ok(); ++g) {
            r.String();
            const uint32_t refs = r.Count(8);
            r.Bytes(refs * 8);
        }
        const uint32_t functions = r.Count(8);
        for (uint32_t f = 0; f < functions && r.Ok(); ++f) {
            r.String();
            const uint32_t refs = r.Count(4);
            r.Bytes(refs * 4);
        }
        const uint32_t strings = r.Count(4);
        for (uint32_t s = 0; s < strings && r.Ok(); ++s) r.String();
        const uint32_t patches = r.Count(4);
        r.Bytes(patches * 4);
        if (!r.Ok()) return false;
        // Watch code is not run: every watch answers that it cannot be
        // evaluated.
        w.U32(id);
        w.U32(1);
        w.String("Unable to evaluate");
    }
    return true;
}
