#include "Timeline/TimeLine_Table.h"

#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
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
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    DeleteAll();
    const uint32_t n = list.Count();
    s_timelines.assign(n, nullptr);
    s_names.assign(n, std::string());
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0, nameAt = 0;
        if (!list.Record(i, &record)) {
            ok = false;
            continue;
        }
        if (record == 0) continue;
        auto* timeline = new CTimeLine();
        if (!a.U32(record, &nameAt) || !timeline->Load(a, record)) {
            g_DebugConsole->Output("Timeline record %u is damaged\n", i);
            delete timeline;
            ok = false;
            continue;
        }
        s_timelines[i] = timeline;
        s_names[i] = a.StringOrEmpty(nameAt);
    }
    return ok;
}

bool TimeLine_Prepare()
{
    const int32_t saved = g_CurrentEvent.object;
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
