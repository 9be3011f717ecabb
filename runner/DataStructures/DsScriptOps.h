// The ds_* operations as a script calls them: by id, reporting "Data
// structure with index does not exist." for an id that names nothing, and
// answering what the script sees. Native code uses DsEntryPoints.h.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "DataStructures/DsPrecision.h"
#include "Platform/MemoryManager.h"

// What an operation gives the script that called it.
struct DsAnswer {
    enum class Kind : uint8_t {
        Keep,      // the call's result stays as it came (a structure that is not there)
        Undefined, // undefined
        Value,     // value, owned by the answer (a number is a real value)
        Text,      // value.ptr: a memory-manager text freed once answered (null: "")
    };
    Kind kind = Kind::Keep;
    RValue value{};

    static DsAnswer Keep() { return DsAnswer{}; }
    static DsAnswer Undefined()
    {
        DsAnswer a;
        a.kind = Kind::Undefined;
        return a;
    }
    static DsAnswer Number(double n)
    {
        DsAnswer a;
        a.kind = Kind::Value;
        RValue_SetReal(&a.value, n);
        return a;
    }
    static DsAnswer Flag(bool b) { return Number(b ? 1.0 : 0.0); }
    // A copy of a stored value; undefined when there is none. With
    // clearMarks the top byte of the kind word is dropped, so no nested
    // mark reaches a script.
    static DsAnswer Stored(const RValue* stored, bool clearMarks = false)
    {
        if (!stored) return Undefined();
        DsAnswer a;
        a.kind = Kind::Value;
        // The number kinds copied here, as RValue_Copy copies them.
        switch (RValue_Kind(stored)) {
        case VALUE_REAL:
        case VALUE_INT64:
        case VALUE_BOOL:
            a.value.v64 = stored->v64;
            a.value.flags = stored->flags;
            a.value.kind = stored->kind;
            break;
        case VALUE_INT32:
            a.value.v32 = stored->v32;
            a.value.flags = stored->flags;
            a.value.kind = stored->kind;
            break;
        default: RValue_Copy(&a.value, stored); break;
        }
        if (clearMarks) a.value.kind &= KIND_MASK;
        return a;
    }
    static DsAnswer TakeText(char* text)
    {
        DsAnswer a;
        a.kind = Kind::Text;
        a.value.ptr = text;
        return a;
    }
};

// Puts the answer in the result: kept, undefined, the value moved in, or
// the text (then freed).
inline void DsAnswer_Deliver(const DsAnswer& answer, RValue* result)
{
    switch (answer.kind) {
    case DsAnswer::Kind::Keep: return;
    case DsAnswer::Kind::Undefined:
        RValue_Release(result);
        RValue_SetUndefined(result);
        return;
    case DsAnswer::Kind::Value:
        RValue_Release(result);
        *result = answer.value;
        return;
    case DsAnswer::Kind::Text: {
        char* text = static_cast<char*>(answer.value.ptr);
        RValue_SetString(result, text ? text : "");
        MemoryManager_Free(text);
        return;
    }
    }
}

// Any structure.
void DsOp_SetPrecision(double epsilon);
// Whether a structure of the kind (DS_KIND_*) has the id; never reports.
bool DsOp_Exists(int32_t id, int32_t kind);

// ds_stack
int32_t DsStackOp_Create();
void DsStackOp_Destroy(int32_t id);
void DsStackOp_Clear(int32_t id);
void DsStackOp_Copy(int32_t id, int32_t sourceId);
DsAnswer DsStackOp_Size(int32_t id);
DsAnswer DsStackOp_Empty(int32_t id);
// Pushes count values in order.
void DsStackOp_Push(int32_t id, const RValue* values, int32_t count);
DsAnswer DsStackOp_Pop(int32_t id);
DsAnswer DsStackOp_Top(int32_t id);
DsAnswer DsStackOp_Write(int32_t id);
// A null text (a wrong kind already reported) reads nothing.
void DsStackOp_Read(const char* text, bool legacy, int32_t id);

// ds_queue
void DsQueueOp_Clear(int32_t id);
void DsQueueOp_Destroy(int32_t id);
void DsQueueOp_Copy(int32_t id, int32_t sourceId);
DsAnswer DsQueueOp_Size(int32_t id);
DsAnswer DsQueueOp_Empty(int32_t id);
void DsQueueOp_Enqueue(int32_t id, const RValue* values, int32_t count);
DsAnswer DsQueueOp_Dequeue(int32_t id);
DsAnswer DsQueueOp_Head(int32_t id);
DsAnswer DsQueueOp_Tail(int32_t id);
DsAnswer DsQueueOp_Write(int32_t id);
void DsQueueOp_Read(const char* text, bool legacy, int32_t id);

// ds_priority
int32_t DsPriorityOp_Create();
void DsPriorityOp_Destroy(int32_t id);
void DsPriorityOp_Clear(int32_t id);
void DsPriorityOp_Copy(int32_t id, int32_t sourceId);
DsAnswer DsPriorityOp_Size(int32_t id);
DsAnswer DsPriorityOp_Empty(int32_t id);
void DsPriorityOp_Add(int32_t id, const RValue* value, const RValue* priority);
void DsPriorityOp_ChangePriority(int32_t id, const RValue* value, const RValue* priority);
DsAnswer DsPriorityOp_FindPriority(int32_t id, const RValue* value);
void DsPriorityOp_DeleteValue(int32_t id, const RValue* value);
// The removed value; 0 when the queue is empty.
DsAnswer DsPriorityOp_DeleteMin(int32_t id);
DsAnswer DsPriorityOp_DeleteMax(int32_t id);
DsAnswer DsPriorityOp_FindMin(int32_t id);
DsAnswer DsPriorityOp_FindMax(int32_t id);
DsAnswer DsPriorityOp_Write(int32_t id);
void DsPriorityOp_Read(const char* text, bool legacy, int32_t id);

// ds_map: each operation holds "DsMutex" throughout. Creating, destroying,
// clearing and adding are in DsEntryPoints.h.
DsAnswer DsMapOp_FindValue(int32_t id, const RValue* key);
// Adds or replaces a value naming a nested map or list. Adding takes the
// nested id from a number value only (anything else names nothing);
// replacing is given the id as the script's int32 reading of the value, and
// a map cannot be put in itself ("Unable to use same map for replace").
bool DsMapOp_AddNested(int32_t id, const RValue* key, const RValue* nested, DsNested kind);
bool DsMapOp_ReplaceNested(int32_t id, const RValue* key, const RValue* nested, int32_t nestedId, DsNested kind);
void DsMapOp_Copy(int32_t id, int32_t sourceId);
DsAnswer DsMapOp_Size(int32_t id);
DsAnswer DsMapOp_Empty(int32_t id);
void DsMapOp_Set(int32_t id, const RValue* key, const RValue* value);
// The value set, whether or not the map is there.
DsAnswer DsMapOp_SetPre(int32_t id, const RValue* key, const RValue* value);
// The value the key held, or the value set where it held none.
DsAnswer DsMapOp_SetPost(int32_t id, const RValue* key, const RValue* value);
bool DsMapOp_Replace(int32_t id, const RValue* key, const RValue* value);
void DsMapOp_Delete(int32_t id, const RValue* key);
DsAnswer DsMapOp_Exists(int32_t id, const RValue* key);
// Keys of a walk; undefined at either end and for a map that is not there.
DsAnswer DsMapOp_FindPrevious(int32_t id, const RValue* key);
DsAnswer DsMapOp_FindNext(int32_t id, const RValue* key);
DsAnswer DsMapOp_FindFirst(int32_t id);
DsAnswer DsMapOp_FindLast(int32_t id);
DsAnswer DsMapOp_Write(int32_t id);
void DsMapOp_Read(int32_t id, const char* text);

// ds_list. Creating is in DsEntryPoints.h.
// An id past the table reports a bad id; an empty slot inside it is ignored.
void DsListOp_Destroy(int32_t id);
void DsListOp_Clear(int32_t id);
void DsListOp_Copy(int32_t id, int32_t sourceId);
DsAnswer DsListOp_Size(int32_t id);
DsAnswer DsListOp_Empty(int32_t id);
void DsListOp_Add(int32_t id, const RValue* values, int32_t count);
void DsListOp_Insert(int32_t id, int32_t position, const RValue* value);
void DsListOp_Replace(int32_t id, int32_t position, const RValue* value);
void DsListOp_Delete(int32_t id, int32_t position);
DsAnswer DsListOp_FindIndex(int32_t id, const RValue* value);
// The value at the position without its nested mark; undefined outside the
// list and for a list that is not there.
DsAnswer DsListOp_FindValue(int32_t id, int32_t position);
// Marks the value at the position as naming a nested structure; the value,
// or undefined.
DsAnswer DsListOp_MarkAs(int32_t id, int32_t position, DsNested kind);
void DsListOp_Sort(int32_t id, bool ascending);
void DsListOp_Shuffle(int32_t id);
DsAnswer DsListOp_Write(int32_t id);
void DsListOp_Read(const char* text, bool legacy, int32_t id);
// Setting past the end grows the list.
void DsListOp_Set(int32_t id, int32_t position, const RValue* value);
// The value the position held; undefined for a negative position or a list
// that is not there.
DsAnswer DsListOp_SetPost(int32_t id, int32_t position, const RValue* value);
// The value set.
DsAnswer DsListOp_SetPre(int32_t id, int32_t position, const RValue* value);

// ds_grid. Creating is DsGrid_New (DsGrid.h). A rectangle is given by two
// corners, a disk by its centre and radius. Setting or reading a cell
// outside the grid writes "Grid <id>, index out of bounds writing [x,y] -
// size is [w,h]" to the console and does nothing else.
void DsGridOp_Destroy(int32_t id);
void DsGridOp_Copy(int32_t id, int32_t sourceId);
// A dimension of 0 or less is a runtime error.
void DsGridOp_Resize(int32_t id, int32_t width, int32_t height);
// 0 for a grid that is not there.
double DsGridOp_Width(int32_t id);
double DsGridOp_Height(int32_t id);
void DsGridOp_Clear(int32_t id, const RValue* value);
void DsGridOp_Set(int32_t id, int32_t x, int32_t y, const RValue* value);
// The value set.
DsAnswer DsGridOp_SetPre(int32_t id, int32_t x, int32_t y, const RValue* value);
// The value the cell held.
DsAnswer DsGridOp_SetPost(int32_t id, int32_t x, int32_t y, const RValue* value);
// The cell's value; undefined outside the grid or for a grid not there.
DsAnswer DsGridOp_Get(int32_t id, int32_t x, int32_t y);
// The release-mode pair: a bad id or cell is ignored without a message.
void DsGridOp_SetUnchecked(int32_t id, int32_t x, int32_t y, const RValue* value);
DsAnswer DsGridOp_GetUnchecked(int32_t id, int32_t x, int32_t y);
// operation: DS_GRID_SET, DS_GRID_ADD or DS_GRID_MULTIPLY.
void DsGridOp_Cell(int32_t id, int32_t x, int32_t y, const RValue* value, int32_t operation);
void DsGridOp_Region(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                     int32_t operation);
void DsGridOp_Disk(int32_t id, double x, double y, double r, const RValue* value, int32_t operation);
void DsGridOp_GridRegion(int32_t id, int32_t sourceId, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x,
                         int32_t y, int32_t operation);
// Queries over a rectangle or a disk. statistic: 0 sum, 1 max, 2 min, 3
// mean; max and min of an area holding no cell leave the result.
DsAnswer DsGridOp_Statistic(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t statistic);
DsAnswer DsGridOp_DiskStatistic(int32_t id, double x, double y, double r, int32_t statistic);
// Search for a value: which 0 whether found (1 or 0), 1 its x, 2 its y (-1
// when absent).
DsAnswer DsGridOp_ValueSearch(int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                              int32_t which);
DsAnswer DsGridOp_ValueDiskSearch(int32_t id, double x, double y, double r, const RValue* value, int32_t which);
void DsGridOp_Shuffle(int32_t id);
DsAnswer DsGridOp_Write(int32_t id);
void DsGridOp_Read(int32_t id, const char* text, bool legacy);
void DsGridOp_Sort(int32_t id, int32_t column, bool ascending);
