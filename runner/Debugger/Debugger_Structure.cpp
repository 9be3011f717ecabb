// The game's structure (command 2), breakpoints (command 9) and watches
// (command 10).
#include "Archive/DebugInfo_Instances.h"
#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/VMBuffer.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debugger/Debugger.h"
#include "Debugger/Debugger_Watch.h"
#include "Debugger/Debugger_Write.h"
#include "Code/RValue.h"
#include "Code/VM_Frame.h"
#include "Object/Event.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"
#include "Timeline/TimeLine.h"
#include "Timeline/TimeLine_Table.h"

namespace {

constexpr uint32_t kOsLinux = 6;

uint64_t Address(const void* p)
{
    return uint64_t(reinterpret_cast<uintptr_t>(p));
}

// Where a code's first instruction lies: its buffer plus its offset there.
uint64_t CodeAddress(const CCode* code)
{
    // 0 stands for a code that has no loaded bytes. Otherwise a buffer at 0x5000 with offset 0x40
    // gives 0x5040.
    if (!code || !code->m_bytecode || !code->m_bytecode->data) return 0;
    return Address(code->m_bytecode->data) + uint64_t(code->m_bytecodeOffset);
}

// Like the other sections, this one opens with its own fixed word and then a count. The count is
// filled in at the end, because the codes are a linked list.
void WriteCode(CDebugWriter& w)
{
    w.U32(0x434F4445);
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    for (CCode* c = Code_ListHead(); c; c = c->m_next) {
        w.U32(uint32_t(c->m_index));
        w.String(c->m_name);
        const VMBuffer* b = c->m_bytecode;
        // Bytes go out only with a code that starts its buffer. One that begins further in sends
        // length 0, so a shared buffer is not repeated for it; the addresses written by
        // WriteScripts and WriteCodeRef tell where it lies.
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
        // A script without code sends -1 and no addresses, so the reader must test the index
        // before reading on. WriteCodeRef differs: it writes an address of 0 even when there is no
        // code.
        if (index >= 0) {
            // First the start of the buffer, then the first instruction of this script; the two
            // are equal when the offset is 0.
            w.U64(code->m_bytecode ? Address(code->m_bytecode->data) : 0);
            w.U64(CodeAddress(code));
        }
        w.String(s ? s->m_name : nullptr);
    }
}

// A code reference: u32 code index, u64 the address of its first
// instruction, string name (with name).
void WriteCodeRef(CDebugWriter& w, const CCode* code, bool withName)
{
    w.U32(uint32_t(code ? code->m_index : -1));
    w.U64(CodeAddress(code));
    if (withName) w.String(code ? code->m_name : nullptr);
}

void WriteObjects(CDebugWriter& w)
{
    w.U32(0x4F424A5F);
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    const int32_t total = Object_GetCount();
    for (int32_t i = 0; i < total; ++i) {
        CObjectType* o = ObjectType_Find(i);
        // Indices without an object are skipped, so each object carries its own index and the
        // count is filled in afterwards.
        if (!o) continue;
        w.U32(uint32_t(i));
        // One bit per property: an object that is visible and persistent but not solid gives 2 + 4
        // = 6.
        w.U32((o->Solid() ? 1u : 0u) | (o->Visible() ? 2u : 0u) | (o->Persistent() ? 4u : 0u));
        w.U32(uint32_t(o->m_spriteIndex));
        w.U32(uint32_t(o->m_maskIndex));
        w.U32(uint32_t(o->m_depth));
        w.U32(uint32_t(o->m_parentIndex));
        w.String(o->m_name);
        // Each event type writes a handler count, even 0, because the type number itself is not
        // sent and is known only by position.
        for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
            const CObjectType::EventSlot& slot = o->m_events[type];
            const size_t handlers = w.Placeholder();
            uint32_t h = 0;
            for (int32_t sub = 0; slot.events && sub < slot.count; ++sub) {
                const CEvent* e = slot.events[sub];
                if (!e || !e->m_code) continue;
                w.U32(uint32_t(sub));
                WriteCodeRef(w, e->m_code, true);
                ++h;
            }
            w.Fill(handlers, h);
        }
        ++n;
    }
    w.Fill(count, n);
}

// Names of variable slots (global scope -5, instance -1) that have one.
void WriteSlotNames(CDebugWriter& w, int32_t scope, int32_t slots)
{
    // Asking for slot -1 yields the pointer the lookup returns for a name it does not know. The
    // loop compares pointers, not text, so this depends on the lookup returning that same pointer
    // each time.
    const char* unknown = Code_Variable_GetSlotName(nullptr, -5, -1);
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    for (int32_t i = 0; i < slots; ++i) {
        const char* name = Code_Variable_GetSlotName(nullptr, scope, VARIABLE_SLOT_BASE + i);
        if (!name || name == unknown) continue;
        w.S32(VARIABLE_SLOT_BASE + i);
        w.String(name);
        ++n;
    }
    w.Fill(count, n);
}

void WriteNames(CDebugWriter& w)
{
    w.U32(0x46554E43);
    const int32_t builtins = Builtin_GetCount();
    w.U32(uint32_t(builtins > 0 ? builtins : 0));
    for (int32_t i = 0; i < builtins; ++i) {
        const BuiltinEntry* e = Builtin_GetEntry(i);
        // A missing entry sends an empty name to hold its place, as the position in this list is
        // the only index the reader gets.
        w.String(e ? e->name : "");
    }
    if (!Archive_NewerFormat()) {
        w.U32(uint32_t(BuiltinVar_Count() > 0 ? BuiltinVar_Count() : 0));
        for (int32_t i = 0; i < BuiltinVar_Count(); ++i) w.String(Variable_GetBuiltinName(i));
    }
    WriteSlotNames(w, -5, Code_Variable_GlobalCount());
    WriteSlotNames(w, -1, Code_Variable_InstanceCount());
    // Each code entry with local names: its name and its locals (the older
    // naming keeps no local names).
    const char* unknown = Code_Variable_GetSlotName(nullptr, -5, -1);
    const size_t scripts = w.Placeholder();
    uint32_t withLocals = 0;
    // Without the newer tables the loop starts at null, and the section is just a count of 0.
    for (CCode* c = Code_Variable_NewStyleTables() ? Code_ListHead() : nullptr; c; c = c->m_next) {
        if (!c->m_name) continue;
        const char* first = Code_Variable_GetSlotName(c->m_name, -7, VARIABLE_SLOT_BASE);
        if (!first || first == unknown) continue;
        w.String(c->m_name);
        const size_t locals = w.Placeholder();
        uint32_t k = 0;
        // Locals are probed upwards until the first slot without a name, so k ends as their
        // number: names in slots 0 to 2 stop the loop at k = 3, and 3 is filled in.
        for (;; ++k) {
            const char* name = Code_Variable_GetSlotName(c->m_name, -7, VARIABLE_SLOT_BASE + int32_t(k));
            if (!name || name == unknown) break;
            // The lookup above uses VARIABLE_SLOT_BASE, but the number sent counts from 200000:
            // the third local goes out as 200002.
            w.S32(200000 + int32_t(k));
            w.String(name);
        }
        w.Fill(locals, k);
        ++withLocals;
    }
    w.Fill(scripts, withLocals);
    if (!Archive_NewerFormat()) {
        // The string table is not given out by address here.
        w.U64(0);
        w.U32(0);
    }
}

void WriteRooms(CDebugWriter& w)
{
    w.U32(0x43434F44);
    const std::unordered_map<int32_t, const char*> names = DebugInfo_InstanceNames();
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
            // No address follows this word, unlike in the references written by WriteCodeRef.
            w.U32(0xFFFFFFFFu);
        }
        // The instances of the room's record that have creation code, named
        // by the debug information ("<null>" for one it does not name).
        const size_t instances = w.Placeholder();
        uint32_t k = 0;
        if (room)
            for (const RoomInstanceRecord& rec : room->instanceRecords) {
                // A negative index means the instance has no creation code and is not looked up;
                // such records are left out of the count.
                const CCode* c = rec.creationCode >= 0 ? Code_GetByIndex(rec.creationCode) : nullptr;
                if (!c) continue;
                WriteCodeRef(w, c, false);
                const auto name = names.find(rec.id);
                w.String(name != names.end() ? name->second : nullptr);
                w.U32(uint32_t(rec.id));
                ++k;
            }
        w.Fill(instances, k);
    }
}

void WriteTimelines(CDebugWriter& w)
{
    w.U32(0x544D4C4E);
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    const int32_t total = TimeLine_GetCount();
    for (int32_t i = 0; i < total; ++i) {
        const CTimeLine* t = TimeLine_Get(i);
        if (!t) continue;
        w.String(TimeLine_GetName(i));
        const int32_t moments = t->GetMomentCount();
        w.U32(uint32_t(moments));
        for (int32_t m = 0; m < moments; ++m) {
            w.U32(uint32_t(t->GetMomentTime(m)));
            const TimeLineMoment moment = t->GetMomentEvent(m);
            const CCode* code = moment.event ? moment.event->m_code : nullptr;
            // The script is used only when the moment's event gives no code. If neither gives any,
            // the reference below is written with index -1 and address 0.
            if (!code && moment.script >= 0) {
                const CScript* s = Script_Get(moment.script);
                code = s ? s->GetCode() : nullptr;
            }
            WriteCodeRef(w, code, false);
        }
        ++n;
    }
    w.Fill(count, n);
}

} // namespace

// The sections follow each other without a length of their own, so a reader can reach one only by
// reading those before it. Their order and their fields have to match what the debugger reads.
void Debug_WriteGameStructure(CDebugWriter& w)
{
    w.U32(0x5645525F);
    w.U32(8);
    w.U32(kOsLinux);
    WriteCode(w);
    WriteObjects(w);
    WriteScripts(w);
    WriteNames(w);
    WriteRooms(w);
    WriteTimelines(w);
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
        // Each entry is checked before it is applied. If a later one is cut short, the breakpoints
        // set or removed before it stay that way, and breakpointsReceived is not set by this
        // request.
        if (!r.Ok()) return false;
        if (set) Breakpoint_Add(address, condition, int32_t(length));
        else Breakpoint_Remove(address);
    }
    // Set for an empty list as well: it records that a list came, not that there are breakpoints.
    Debugger_Get().breakpointsReceived = true;
    return true;
}

bool Debug_EvaluateWatches(CDebugWriter& w, CDebugReader& r)
{
    // A watch is at least its id and the six counts of an empty blob.
    const uint32_t n = r.Count(4 + 4 + 4 + 4 + 4 + 4 + 4);
    if (!r.Ok()) return false;
    w.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = r.U32();
        DebugCodeBlob blob;
        // A blob has no fixed length, so after one that cannot be read the start of the next watch
        // is unknown and the whole request fails.
        if (!Debug_ReadCodeBlob(r, &blob)) return false;
        w.U32(id);
        RValue value;
        if (Debug_EvaluateBlob(blob, VM_CurrentFrame(), &value)) {
            Debug_WriteValue(w, &value);
        } else {
            // A watch that fails sends this text as its value, so each id in the reply is followed
            // by exactly one value.
            RValue failed;
            RValue_SetReal(&failed, 0);
            RValue_SetString(&failed, "Unable to evaluate");
            Debug_WriteValue(w, &failed);
            RValue_Release(&failed);
        }
        RValue_Release(&value);
    }
    return true;
}
