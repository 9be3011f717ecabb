// The timeline table: timelines by index with their names.
#pragma once
#include <cstddef>
#include <cstdint>

class CTimeLine;

// Main-pass reset, the TMLN reader and the prepare step.
void TimeLine_Init();
bool TimeLine_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
bool TimeLine_Prepare();
// Deletes every timeline and the table (shutdown).
void TimeLine_FreeAll();

int32_t TimeLine_GetCount();
bool TimeLine_Exists(int32_t index);
// Null for an index without a timeline.
CTimeLine* TimeLine_Get(int32_t index);
// "<undefined>" for an index without a timeline.
const char* TimeLine_GetName(int32_t index);
// The index of the first timeline whose name equals the text exactly; -1 when none.
int32_t TimeLine_FindByName(const char* name);
// timeline_add: a new empty timeline named "__newtimeline<count>"; its index.
int32_t TimeLine_Add();
// timeline_delete: false when the index has no timeline.
bool TimeLine_Delete(int32_t index);
