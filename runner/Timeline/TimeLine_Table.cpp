/*
 * Owns the timelines in a file-wide table, with pointers and names in parallel vectors that share
 * one index. Loading fills both from named archive records, and preparing then visits each live
 * slot. Deleting a timeline leaves a null slot, so the indices scripts hold for other timelines
 * stay valid, and lookups have to allow for null.
 */
#include "Timeline/TimeLine_Table.h"

#include <string>
#include <vector>

#include "Archive/Archive_NamedRecords.h"
#include "Object/Event_Current.h"
#include "Timeline/TimeLine.h"

namespace {

// The timeline table: one slot per timeline index (null for a deleted one)
// and each slot's name.
struct TimeLine_TableState {
    std::vector<CTimeLine*> timelines;
    std::vector<std::string> names;
};
TimeLine_TableState s_timelineTable;

void DeleteAll()
{
    // Clearing both vectors restarts the numbering at 0; deleting a null slot is harmless.
    for (CTimeLine* t : s_timelineTable.timelines) delete t;
    s_timelineTable.timelines.clear();
    s_timelineTable.names.clear();
}

} // namespace

void TimeLine_Init()
{
    DeleteAll();
}

void TimeLine_FreeAll()
{
    DeleteAll();
}

bool TimeLine_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    // The record loader gets both vectors and DeleteAll as a callback; the lambda reads one
    // record's moments into its timeline.
    return Archive_LoadNamedRecords(chunk, size, "Timeline", &s_timelineTable.timelines,
                                    &s_timelineTable.names, &DeleteAll,
                                    [](const CArchiveReader& a, uint32_t record, CTimeLine* timeline) {
                                        return timeline->Load(a, record);
                                    });
}

bool TimeLine_Prepare()
{
    // The timeline's index stands in as the current object while its moments are prepared.
    // CTimeLine::Prepare restores the type and number itself, so only the object is saved here.
    const int32_t saved = Event_GetState().current.object;
    for (size_t i = 0; i < s_timelineTable.timelines.size(); ++i) {
        if (!s_timelineTable.timelines[i]) continue;
        Event_SetCurrentObject(int32_t(i));
        s_timelineTable.timelines[i]->Prepare();
    }
    Event_SetCurrentObject(saved);
    return true;
}

int32_t TimeLine_GetCount()
{
    return int32_t(s_timelineTable.timelines.size());
}

CTimeLine* TimeLine_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(s_timelineTable.timelines.size())) return nullptr;
    return s_timelineTable.timelines[size_t(index)];
}

bool TimeLine_Exists(int32_t index)
{
    return TimeLine_Get(index) != nullptr;
}

const char* TimeLine_GetName(int32_t index)
{
    if (!TimeLine_Exists(index)) return "<undefined>";
    // The pointer reaches into the stored string, so it must not be kept across an add, a delete
    // or a reload.
    return s_timelineTable.names[size_t(index)].c_str();
}

int32_t TimeLine_FindByName(const char* name)
{
    if (!name) return -1;
    // A deleted slot still has a name entry, so the pointer is tested before the name is compared.
    for (size_t i = 0; i < s_timelineTable.timelines.size(); ++i)
        if (s_timelineTable.timelines[i] && s_timelineTable.names[i] == name) return int32_t(i);
    return -1;
}

int32_t TimeLine_Add()
{
    // The index counts deleted slots too and none is reused: after three adds and one delete, the
    // next timeline is 3, named "__newtimeline3".
    const int32_t index = int32_t(s_timelineTable.timelines.size());
    s_timelineTable.names.push_back("__newtimeline" + std::to_string(index));
    s_timelineTable.timelines.push_back(new CTimeLine());
    return index;
}

bool TimeLine_Delete(int32_t index)
{
    CTimeLine* t = TimeLine_Get(index);
    if (!t) return false;
    delete t;
    // Nulling the slot instead of erasing it keeps the later indices unchanged.
    s_timelineTable.timelines[size_t(index)] = nullptr;
    s_timelineTable.names[size_t(index)].clear();
    return true;
}
