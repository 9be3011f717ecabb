// The ds_* operations as a script calls them: by id, reporting "Data
// structure with index does not exist." for an id that names nothing, and
// answering what the script sees. Native code uses DsEntryPoints.h.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// What an operation gives the script that called it.
struct DsAnswer {
    enum class Kind : uint8_t {
        Keep,      // the call's result stays as it came (a structure that is not there)
        Undefined, // undefined
        Number,    // number
        Value,     // value, owned by the answer
        Text,      // text, a memory-manager text freed once answered (null: "")
    };
    Kind kind = Kind::Keep;
    double number = 0.0;
    RValue value{};
    char* text = nullptr;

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
        a.kind = Kind::Number;
        a.number = n;
        return a;
    }
    static DsAnswer Flag(bool b) { return Number(b ? 1.0 : 0.0); }
    // A copy of a stored value; undefined when there is none. With
    // clearMarks the top byte of the kind word is dropped, so no nested
    // mark reaches a script.
    static DsAnswer Stored(const RValue* stored, bool clearMarks = false);
    static DsAnswer TakeText(char* text)
    {
        DsAnswer a;
        a.kind = Kind::Text;
        a.text = text;
        return a;
    }
};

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
