/*
 * Turns a timeline index into its object through TimeLine_Get and passes the request on, after a
 * null test for indices without a timeline.
 */
#include "Timeline/TimeLine_Script.h"

#include "Debug/Console.h"
#include "Timeline/TimeLine.h"
#include "Timeline/TimeLine_Table.h"

void TimeLine_ClearMomentOf(int32_t index, int32_t step)
{
    if (CTimeLine* t = TimeLine_Get(index)) t->ClearMoment(step);
}

void TimeLine_ClearOf(int32_t index)
{
    // Only the moments go; the timeline keeps its index and name.
    if (CTimeLine* t = TimeLine_Get(index)) t->Clear();
}

void TimeLine_SetMomentScriptOf(int32_t index, int32_t step, int32_t script)
{
    CTimeLine* t = TimeLine_Get(index);
    if (!t) return;
    // Both calls are needed: adding ignores a time that exists, and setting ignores one that
    // doesn't.
    if (t->FindMoment(step) < 0) t->AddMomentScript(step, script);
    else t->SetMomentScript(step, script);
}

int32_t TimeLine_MomentCountOf(int32_t index)
{
    const CTimeLine* t = TimeLine_Get(index);
    return t ? t->GetMomentCount() : -1;
}

int32_t TimeLine_LastMomentOf(int32_t index)
{
    const CTimeLine* t = TimeLine_Get(index);
    // An empty timeline asks for moment -1 and so reads 0, not -1.
    return t ? t->GetMomentTime(t->GetMomentCount() - 1) : -1;
}

void TimeLine_MomentAddDeprecated()
{
    OutputConsoleOutput("timeline_moment_add :: deprecated function\n");
}
