// The timelines as a script changes and reads them, by index: an index that
// names no timeline changes nothing and reads as -1.
#pragma once
#include <cstdint>

void TimeLine_ClearMomentOf(int32_t index, int32_t step);
void TimeLine_ClearOf(int32_t index);
// The moment at the step runs the script; a moment is added there when
// there is none.
void TimeLine_SetMomentScriptOf(int32_t index, int32_t step, int32_t script);
int32_t TimeLine_MomentCountOf(int32_t index);
// The step of the last moment.
int32_t TimeLine_LastMomentOf(int32_t index);
// Moments are given scripts only (timeline_moment_add_script); the older
// builtin only says so on the console.
void TimeLine_MomentAddDeprecated();
