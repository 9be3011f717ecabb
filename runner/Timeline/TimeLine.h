// A timeline: moments (step numbers, ascending) with a handler each, an
// event bound at load time or a script added at run time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Timeline/TimeLine_Table.h"

class CArchiveReader;
class CEvent;

// What a moment runs: an event, or a script index (script >= 0).
struct TimeLineMoment {
    CEvent* event = nullptr;
    int32_t script = -1;
    bool Empty() const { return !event && script < 0; }
};

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Reads a TMLN record at that archive offset; false when the record or
    // a moment's event body runs outside the archive.
    bool Load(const CArchiveReader& archive, size_t recordOffset);
    // Deletes every moment.
    void Clear();
    bool Prepare();

    int32_t GetMomentCount() const { return int32_t(m_times.size()); }
    // The handler of moment i; an empty one outside 0 .. count-1.
    TimeLineMoment GetMomentEvent(int32_t i) const;
    // The time of moment i; 0 outside.
    int32_t GetMomentTime(int32_t i) const;
    // The moment with exactly that time, or -1.
    int32_t FindMoment(int32_t time) const;
    // The first moment with t <= its time; the count when none.
    int32_t FirstMomentAtOrAfter(double t) const;
    // The last moment with its time <= t; -1 when none.
    int32_t LastMomentAtOrBefore(double t) const;
    // A new moment running the script at its sorted place; an existing time
    // is left alone.
    void AddMomentScript(int32_t time, int32_t script);
    // The moment with that time runs the script from now on.
    void SetMomentScript(int32_t time, int32_t script);
    // Removes the moment with exactly that time.
    void ClearMoment(int32_t time);

private:
    std::vector<TimeLineMoment> m_moments;
    std::vector<int32_t> m_times;
};
