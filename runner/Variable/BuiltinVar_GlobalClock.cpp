// Frame rates, the clock and the calendar, the running event, the
// application surface and the font page size.
#include <ctime>

#include "Code/ArgReaders.h"
#include "Font/Font_TexturePageSize.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/Surface.h"
#include "Object/Event_Current.h"
#include "Platform/Timer.h"
#include "Run/Run_Frame.h"
#include "Support/Date.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

template <int std::tm::* Field, int Offset>
bool GetCalendar(ZuObjectBase*, int32_t, RValue* out)
{
    const std::tm now = Date_CurrentTm();
    return BuiltinVar_OutReal(out, now.*Field + Offset);
}

} // namespace

BUILTIN_VAR_GETTER(GV_Fps)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Frame_Get().fps);
}

BUILTIN_VAR_GETTER(GV_FpsReal)
{
    (void)self, (void)arrayIndex;
    // The overlay measures each shown frame; a run without a display keeps
    // the main loop's own measure.
    return BuiltinVar_OutReal(out, DebugOverlay_FramesCounted() > 0 ? DebugOverlay_LastRealFps() : Frame_RealFps());
}

// Whole milliseconds of the microsecond clock, never rounded up.
BUILTIN_VAR_GETTER(GV_CurrentTime)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, double(Timer_GetMicroseconds() / 1000));
}

BUILTIN_VAR_GETTER(GV_CurrentYear)
{
    return GetCalendar<&std::tm::tm_year, 1900>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentMonth)
{
    return GetCalendar<&std::tm::tm_mon, 1>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentDay)
{
    return GetCalendar<&std::tm::tm_mday, 0>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentWeekday)
{
    return GetCalendar<&std::tm::tm_wday, 0>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentHour)
{
    return GetCalendar<&std::tm::tm_hour, 0>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentMinute)
{
    return GetCalendar<&std::tm::tm_min, 0>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_CurrentSecond)
{
    return GetCalendar<&std::tm::tm_sec, 0>(self, arrayIndex, out);
}

BUILTIN_VAR_GETTER(GV_EventType)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Event_GetState().current.type);
}

BUILTIN_VAR_GETTER(GV_EventNumber)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Event_GetState().current.number);
}

BUILTIN_VAR_GETTER(GV_EventObject)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Event_GetState().current.object);
}

BUILTIN_VAR_GETTER(GV_EventAction)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, Event_GetState().current.action);
}

BUILTIN_VAR_GETTER(GV_ApplicationSurface)
{
    (void)self, (void)arrayIndex;
    // A game that holds the id may read or draw the surface at any time.
    AppSurface_NoteNamed();
    return BuiltinVar_OutReal(out, Surface_ApplicationId());
}

BUILTIN_VAR_GETTER(GV_FontTexturePageSize)
{
    (void)self, (void)arrayIndex;
    RValue_Release(out);
    out->v64 = Font_GetTexturePageSize();
    out->flags = 0;
    out->kind = VALUE_INT64;
    return true;
}

BUILTIN_VAR_SETTER(SV_FontTexturePageSize)
{
    (void)self, (void)arrayIndex;
    Font_SetTexturePageSize(Arg_GetInt64(value, 0));
    return true;
}
