#include "Timeline/TimeLine_Table.h"

#include <string>
#include <vector>

#include "Archive/Archive_NamedRecords.h"
#include "Object/Event_Current.h"
#include "Timeline/TimeLine.h"

namespace {

std::vector<CTimeLine*> s_timelines;
std::vector<std::string> s_names;

void DeleteAll()
{
    for (CTimeLine* t : s_timelines) delete t;
    s_timelines.clear();
    s_names.clear();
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
    return Archive_LoadNamedRecords(chunk, size, "Timeline", &s_timelines, &s_names, &DeleteAll,
                                    [](const CArchiveReader& a, uint32_t record, CTimeLine* timeline) {
                                        return timeline->Load(a, record);
                                    });
}

bool TimeLine_Prepare()
{
    const int32_t saved = Event_GetState().current.object;
    for (size_t i = 0; i < s_timelines.size(); ++i) {
        if (!s_timelines[i]) continue;
        Event_SetCurrentObject(int32_t(i));
        s_timelines[i]->Prepare();
    }
    Event_SetCurrentObject(saved);
    return true;
}

int32_t TimeLine_GetCount()
{
    return int32_t(s_timelines.size());
}

CTimeLine* TimeLine_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(s_timelines.size())) return nullptr;
    return s_timelines[size_t(index)];
}

bool TimeLine_Exists(int32_t index)
{
    return TimeLine_Get(index) != nullptr;
}

const char* TimeLine_GetName(int32_t index)
{
    if (!TimeLine_Exists(index)) return "<undefined>";
    return s_names[size_t(index)].c_str();
}

int32_t TimeLine_FindByName(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < s_timelines.size(); ++i)
        if (s_timelines[i] && s_names[i] == name) return int32_t(i);
    return -1;
}

int32_t TimeLine_Add()
{
    const int32_t index = int32_t(s_timelines.size());
    s_names.push_back("__newtimeline" + std::to_string(index));
    s_timelines.push_back(new CTimeLine());
    return index;
}

bool TimeLine_Delete(int32_t index)
{
    CTimeLine* t = TimeLine_Get(index);
    if (!t) return false;
    delete t;
    s_timelines[size_t(index)] = nullptr;
    s_names[size_t(index)].clear();
    return true;
}
