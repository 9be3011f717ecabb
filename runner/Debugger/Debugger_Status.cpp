// Status, instances, object members, call stacks and array rows.
#include <algorithm>
#include <string>

#include "Archive/GameHeader.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/PropertyMap.h"
#include "Code/RValue.h"
#include "Code/VM.h"
#include "Code/VM_Frame.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/DebugLink.h"
#include "Debug/Profiler.h"
#include "Debugger/Debugger.h"
#include "Debugger/Debugger_Live.h"
#include "Code/Code_Variable.h"
#include "Debugger/Debugger_Write.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"

namespace {

void WriteConsoleText(CDebugWriter& w)
{
    w.String(Debug_TakeConsoleText());
}

// When its flag is off, a section still writes a single 0, so that the sections after it stay
// where the reader expects them. The instance list, draw state and surfaces do the same.
void WriteGlobals(CDebugWriter& w, int32_t flags)
{
    if (!(flags & 8)) {
        w.U32(0);
        return;
    }
    Debug_WriteSlots(w, GlobalScriptObject(), 0);
}

// The order is list, stack, map, queue, priority, grid. It differs from the kind numbers used for
// page requests, where map comes before stack.
void WriteDsCounts(CDebugWriter& w)
{
    w.U32(uint32_t(Ds_ListTable().count));
    w.U32(uint32_t(Ds_StackTable().count));
    w.U32(uint32_t(Ds_MapTable().count));
    w.U32(uint32_t(Ds_QueueTable().count));
    w.U32(uint32_t(Ds_PriorityTable().count));
    w.U32(uint32_t(Ds_GridTable().count));
}

void WriteInstanceList(CDebugWriter& w, int32_t flags)
{
    if (!(flags & 1)) {
        w.U32(0);
        return;
    }
    // The length is known only after the walk, so its place is reserved here and filled at the
    // end. With no current room it is filled with 0.
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    if (Room_Current())
        for (CInstance* in = Room_Current()->activeInstances.head; in; in = in->m_roomNext) {
            w.U32(uint32_t(in->m_id));
            w.U32(uint32_t(in->m_objectIndex));
            ++n;
        }
    w.Fill(count, n);
}

// The cached render states 1-35, the vertex colour (ARGB), the draw alpha
// byte and the 3D switch.
void WriteDrawState(CDebugWriter& w, int32_t flags)
{
    if (!(flags & 2)) {
        w.U32(0);
        return;
    }
    // 35 render states, counted from 1, and the three words after them make 38. This number has to
    // change together with kGpuRenderStates.
    w.U32(38);
    for (uint32_t i = 1; i < uint32_t(kGpuRenderStates); ++i) w.U32(CGpuState::GetRenderState(i));
    w.U32(Draw_GetColourD3D());
    w.U32(Draw_GetAlphaByte());
    w.U32(Graphics_Get3DMode() ? 1 : 0);
}

// The texture count; when there are textures, the application surface's id
// and every surface id of the table.
void WriteSurfaces(CDebugWriter& w, int32_t flags)
{
    if (!(flags & 4)) {
        w.U32(0);
        return;
    }
    const int32_t textures = TextureList_SlotCount();
    w.S32(textures);
    // Nothing follows a count of 0, so the reader must not expect a surface id or list after it.
    if (textures <= 0) return;
    w.S32(Surface_ApplicationId());
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    SurfaceIterator it;
    while (const SurfaceRecord* record = SurfaceTable_NextEntry(it)) {
        w.U32(uint32_t(record->id));
        ++n;
    }
    w.Fill(count, n);
}

void WriteArguments(CDebugWriter& w, const RValue* arguments, int32_t count)
{
    // A negative count is sent as 0, and the loop below does not run for it either.
    w.U32(uint32_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) Debug_WriteValue(w, &arguments[i]);
}

int32_t InstanceId(const CInstance* in)
{
    return in ? in->m_id : 0;
}

// Each script call nested in a frame: the code record's address, offset,
// self, other, arguments and locals (at most 100 a frame).
void WriteFrames(CDebugWriter& w, int32_t flags)
{
    if (!(flags & 64)) {
        // All ones and not 0, because this section otherwise opens with an argument count, for
        // which 0 is a normal value.
        w.U32(0xFFFFFFFFu);
        return;
    }
    WriteArguments(w, VM_CurrentArguments(), VM_CurrentArgumentCount());
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    for (VMFrame* f = VM_CurrentFrame(); f; f = f->previous) {
        // WriteFrameDump has already written the current frame's own code, self, other and locals,
        // so only the calls nested in it are added here.
        if (f != VM_CurrentFrame()) {
            w.U64(uint64_t(reinterpret_cast<uintptr_t>(f->code)));
            w.U32(uint32_t(f->instructionOffset));
            w.U32(uint32_t(InstanceId(f->self)));
            w.U32(uint32_t(InstanceId(f->other)));
            WriteArguments(w, f->arguments, f->argumentCount);
            Debug_WriteSlots(w, f->locals, 0);
            ++n;
        }
        // Calls nested in this frame, innermost first ([0] is the outermost).
        int32_t written = 0;
        // With a call count of 4 this writes records 3, 2 and 1. In a deep recursion the limit
        // keeps the 100 innermost calls and drops the outer ones.
        for (int32_t i = VM_CallCount(f) - 1; i >= 1 && written < 100; --i, ++written) {
            const VMCallRecord& c = f->calls[i];
            // A record without a view has its code pointer in saved.
            const uint8_t* code = c.view ? c.view->code : c.saved.code;
            w.U64(uint64_t(reinterpret_cast<uintptr_t>(code)));
            w.U32(uint32_t(c.pc));
            w.U32(uint32_t(InstanceId(c.self)));
            w.U32(uint32_t(InstanceId(c.other)));
            WriteArguments(w, c.arguments, c.argumentCount);
            Debug_WriteSlots(w, c.locals, 0);
            ++n;
        }
    }
    w.Fill(count, n);
}

// The reader finds each part by its position, so the order of these writes is part of the format.
// With no running frame, UINT64_MAX takes the place of the code address and the whole frame part
// is left out; the parts from the globals on follow in both cases.
void WriteFrameDump(CDebugWriter& w, int32_t flags)
{
    if (VMFrame* f = VM_CurrentFrame()) {
        w.U64(uint64_t(reinterpret_cast<uintptr_t>(f->code)));
        w.U32(uint32_t(f->instructionOffset));
        w.U32(uint32_t(InstanceId(f->self)));
        w.U32(uint32_t(InstanceId(f->other)));
        if (flags & 16) Debug_WriteSlots(w, f->locals, 0);
        else w.U32(0);
        // A frame without a self gives the same 0 as a request that did not ask for it.
        if ((flags & 32) && f->self) {
            w.U32(1);
            Debug_WriteInstance(w, f->self);
        } else {
            w.U32(0);
        }
        WriteFrames(w, flags);
    } else {
        w.U64(UINT64_MAX);
    }
    WriteGlobals(w, flags);
    WriteConsoleText(w);
    WriteDsCounts(w);
    WriteInstanceList(w, flags);
    WriteDrawState(w, flags);
    WriteSurfaces(w, flags);
    w.String(Debug_TakeLastError());
}

} // namespace

// The flags here are not those of Debug_WriteCallStack: bit 1 turns the profiler on and bit 2 sets
// pacingOff. A clear bit turns neither of them off again. The request is read and checked before
// the first word of the reply is written.
bool Debug_WriteStatus(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t echo = r.U32();
    const int32_t flags = r.S32();
    if (!r.Ok()) return false;
    w.U32(Debugger_Get().paused ? 1 : 0);
    w.U32(echo);
    if (Archive_NewerFormat()) {
        w.U32(uint32_t(Debugger_Get().fpsSamples.size()));
        for (float s : Debugger_Get().fpsSamples) w.F32(s);
        // Cleared once written, so the next status carries only samples taken since this one.
        Debugger_Get().fpsSamples.clear();
        w.S32(int32_t(Frame_RealFps()));
    } else {
        // The average since the last status, as both numbers are reset below: a total of 180 over
        // 3 counts gives 60. The test avoids a division by zero when nothing has been counted.
        w.S32(Debugger_Get().fpsCount > 0 ? int32_t(Debugger_Get().fpsTotal / Debugger_Get().fpsCount) : 0);
    }
    Debugger_Get().fpsTotal = 0;
    Debugger_Get().fpsCount = 0;
    w.U32(uint32_t(MemoryManager_GetTotalBytes()));
    w.U64(0);
    if (Archive_NewerFormat()) {
        const std::vector<DebugTag> tags = Debug_TakeTags();
        w.U16(uint16_t(tags.size()));
        for (const DebugTag& t : tags) {
            w.U16(t.kind);
            w.String(t.text);
        }
    }
    WriteConsoleText(w);
    if (flags & 1) g_Profiler.Enable(true);
    if (flags & 2) Debugger_Get().pacingOff = true;
    g_Profiler.WriteDebugData(w.Buffer());
    return true;
}

bool Debug_WriteInstances(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t n = r.Count(4);
    if (!r.Ok()) return false;
    w.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t id = r.S32();
        w.U32(uint32_t(id));
        CInstance* in = Instance_Find(id);
        // Every id asked for gets an answer, in the order of the request, with 0 for one that is
        // not found. An id asked for twice is answered twice.
        if (!in) {
            w.U32(0);
            continue;
        }
        w.U32(1);
        Debug_WriteInstance(w, in);
    }
    return r.Ok();
}

bool Debug_WriteObjectMembers(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t n = r.Count(8);
    if (!r.Ok()) return false;
    w.U32(n);
    DebugLiveSet live;
    // The walk covers everything the game can reach, so it is done once for all entries and not at
    // all for an empty request.
    if (n) Debug_CollectLive(&live);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t address = r.U64();
        w.U64(address);
        ZuObjectBase* object = live.Object(address);
        if (!object) {
            w.U32(0);
            continue;
        }
        w.U32(1);
        const size_t count = w.Placeholder();
        uint32_t members = 0;
        // Slot variables by their names in the global or the instance table,
        // then the members the object holds by variable id.
        const int32_t scope = object == GlobalScriptObject() ? -5 : -1;
        for (int32_t k = 0; object->m_slots && k < object->m_slotCount; ++k) {
            const RValue* v = &object->m_slots[k];
            // Unset slots are left out, which is why the member count is filled in afterwards. The
            // name still comes from the slot's position k, not from the number of members written.
            if (RValue_Kind(v) == (VALUE_UNSET & KIND_MASK)) continue;
            w.String(Code_Variable_GetSlotName(nullptr, scope, VARIABLE_SLOT_BASE + k));
            Debug_WriteValue(w, v);
            ++members;
        }
        ZuObjectBase_Fill(object);
        if (object->m_map) {
            int32_t cursor = 0, key = 0;
            while (const RValue* value = object->m_map->Next(&cursor, &key)) {
                w.String(Code_Variable_GetName(nullptr, scope, key));
                Debug_WriteValue(w, value);
                ++members;
            }
        }
        w.Fill(count, members);
    }
    return r.Ok();
}

// The first word tells the reader which of two replies follows. While the game runs there is no
// stack in it, only globals, structure counts and the instance list; when paused, the memory total
// and the full frame dump follow.
bool Debug_WriteCallStack(CDebugWriter& w, CDebugReader& r)
{
    const int32_t flags = r.S32();
    if (!r.Ok()) return false;
    w.U32(Debugger_Get().paused ? 1 : 0);
    if (!Debugger_Get().paused) {
        WriteGlobals(w, flags);
        WriteDsCounts(w);
        WriteInstanceList(w, flags);
        return true;
    }
    w.U32(uint32_t(MemoryManager_GetTotalBytes()));
    w.U64(0);
    WriteFrameDump(w, flags);
    return true;
}

bool Debug_WriteArrayRows(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t n = r.Count(12);
    if (!r.Ok()) return false;
    w.U32(n);
    DebugLiveSet live;
    if (n) Debug_CollectLive(&live);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t address = r.U64();
        const int32_t first = r.S32();
        w.U64(address);
        // Only an array the game still reaches is read.
        const ValueArray* array = live.Array(address);
        // An address that is not live counts as an array of 0 rows. Then sent is 0 for any first,
        // and the row loop below never touches the null pointer.
        const int32_t total = array && array->rows ? array->rowCount : 0;
        int32_t start = first, sent;
        if (first < 0) {
            start = 0;
            // A negative first asks for the whole array, which is sent only when it has at most 10
            // rows; otherwise the reader gets just the total.
            sent = total <= 10 ? total : 0;
        } else {
            // With 25 rows, first 20 sends 5 rows, and first 30 gives -5, which is raised to 0.
            sent = std::clamp(total - first, 0, 10);
        }
        w.U32(uint32_t(total));
        w.U32(uint32_t(start));
        w.U32(uint32_t(sent));
        for (int32_t row = start; row < start + sent; ++row) {
            const ValueArrayRow& rr = array->rows[row];
            // A row without items is sent with length 0, whatever length it records.
            w.U32(uint32_t(rr.items ? rr.length : 0));
            for (int32_t k = 0; rr.items && k < rr.length; ++k) Debug_WriteValue(w, &rr.items[k]);
        }
    }
    return r.Ok();
}
