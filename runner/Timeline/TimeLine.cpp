/*
 * Keeps a timeline as two parallel vectors, times and handlers, where one index names the same
 * moment in both. Load fills them from an archive record, Prepare readies the loaded events, and
 * the script functions add, replace or remove moments later. The timeline owns its events, so
 * whatever drops a moment deletes its event too.
 */
#include "Timeline/TimeLine.h"

#include <algorithm>

#include "Archive/ArchiveReader.h"
#include "Object/Event.h"
#include "Object/Event_Current.h"

CTimeLine::~CTimeLine()
{
    Clear();
}

bool CTimeLine::Load(const CArchiveReader& a, size_t record)
{
    Clear();
    uint32_t count = 0;
    // The table's extent is checked before anything is reserved, so a false count cannot cause a
    // huge allocation. Entries are 8 bytes: the time, then the offset of the event body.
    if (!a.U32(record + 4, &count) || !a.Has(record + 8, size_t(count) * 8) || !Archive_ClaimCopy(size_t(count) * 8))
        return false;
    m_times.reserve(count);
    m_moments.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t time = 0;
        uint32_t body = 0;
        a.I32(record + 8 + size_t(i) * 8, &time);
        a.U32(record + 12 + size_t(i) * 8, &body);
        auto* event = new CEvent();
        // The event is not in the vector yet, so Clear would miss it and it is deleted separately;
        // a failed load leaves the timeline empty.
        if (!event->Load(body)) {
            delete event;
            Clear();
            return false;
        }
        // Times keep the record's order, so the record itself must be ascending for the sorted
        // insert in AddMomentScript to work.
        m_times.push_back(time);
        m_moments.push_back(TimeLineMoment{event, -1});
    }
    return true;
}

void CTimeLine::Clear()
{
    for (TimeLineMoment& m : m_moments) delete m.event;
    m_moments.clear();
    m_times.clear();
}

bool CTimeLine::Prepare()
{
    // The loop overwrites the current event's type and number for each moment; both are put back
    // afterwards.
    const CurrentEvent saved = Event_GetState().current;
    for (size_t i = 0; i < m_moments.size(); ++i) {
        Event_SetCurrent(100000, m_times[i]);
        if (m_moments[i].event) m_moments[i].event->Prepare();
    }
    Event_SetCurrent(saved.type, saved.number);
    return true;
}

TimeLineMoment CTimeLine::GetMomentEvent(int32_t i) const
{
    if (i < 0 || i >= GetMomentCount()) return TimeLineMoment{};
    // The copy still points to an event the timeline owns, valid only until that moment is
    // replaced or removed.
    return m_moments[size_t(i)];
}

int32_t CTimeLine::GetMomentTime(int32_t i) const
{
    if (i < 0 || i >= GetMomentCount()) return 0;
    return m_times[size_t(i)];
}

int32_t CTimeLine::FindMoment(int32_t time) const
{
    for (size_t i = 0; i < m_times.size(); ++i)
        if (m_times[i] == time) return int32_t(i);
    return -1;
}

int32_t CTimeLine::FirstMomentAtOrAfter(double t) const
{
    const int32_t n = GetMomentCount();
    // With times 10, 20, 30, t = 20 gives 1, t = 20.5 gives 2 and t = 31 gives 3, the count.
    for (int32_t i = 0; i < n; ++i)
        if (t <= double(m_times[size_t(i)])) return i;
    return n;
}

int32_t CTimeLine::LastMomentAtOrBefore(double t) const
{
    // With times 10, 20, 30, t = 20.5 gives 1 and t = 5 gives -1.
    for (int32_t i = GetMomentCount() - 1; i >= 0; --i)
        if (t >= double(m_times[size_t(i)])) return i;
    return -1;
}

void CTimeLine::AddMomentScript(int32_t time, int32_t script)
{
    if (FindMoment(time) >= 0) return;
    // One offset serves both inserts, which keeps the vectors in step: 15 into 10, 20 lands at
    // index 1.
    const auto at = std::upper_bound(m_times.begin(), m_times.end(), time) - m_times.begin();
    m_times.insert(m_times.begin() + at, time);
    m_moments.insert(m_moments.begin() + at, TimeLineMoment{nullptr, script});
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script)
{
    const int32_t i = FindMoment(time);
    if (i < 0) return;
    delete m_moments[size_t(i)].event;
    m_moments[size_t(i)] = TimeLineMoment{nullptr, script};
}

void CTimeLine::ClearMoment(int32_t time)
{
    const int32_t i = FindMoment(time);
    if (i < 0) return;
    delete m_moments[size_t(i)].event;
    m_moments.erase(m_moments.begin() + i);
    m_times.erase(m_times.begin() + i);
}
