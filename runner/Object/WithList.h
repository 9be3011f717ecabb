// The with-list that the targets of a with-block over an object are
// collected in: the object's live instances (with its descendants'), then
// those waiting in the object-change and activation queues. An instance is
// in it at most once, linked through its own with-list node.
#pragma once
#include <cstdint>

class CInstance;

void WithList_Clear();
// Appends, or moves an instance already listed to the end.
void WithList_Append(CInstance* instance);
// Appends when not listed; true when it was listed already.
bool WithList_AppendCheck(CInstance* instance);
int32_t WithList_Count();
// Writes the listed instances in order to out (count entries) and empties
// the list.
void WithList_Drain(CInstance** out);
void WithList_AddObjectInstances(int32_t objectIndex);
void WithList_AddChangedInstances(int32_t objectIndex);
void WithList_AddActivatedInstances(int32_t objectIndex);
