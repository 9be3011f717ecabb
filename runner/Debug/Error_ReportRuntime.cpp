/*
 * Builds the text of a runtime error from three sources: the event context gives the heading, the
 * current VM frame the code position, and the trace list the callers. Error_ReportRuntime gathers
 * these in two console buffers, sets the heading and position between hash rules, appends the
 * trace and hands the result to Error_Display.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "Debug/Trace.h"

namespace {

const char kDashRule[] =
    "--------------------------------------------------------------------------------------------";
const char kHashRule[] =
    "############################################################################################";
// 92 characters and the terminator: both rules must stay equally long.
static_assert(sizeof kDashRule == 93 && sizeof kHashRule == 93);

// Code compiled from object actions carries the action number at the end of
// its "#line" name; a name without trailing digits gives 0.
int ActionNumberFromLineName(const char* name)
{
    // Walks back over the trailing digits, then reads them forwards: a name ending in "_12" gives
    // 12. The value stops at 0x7FFFFFFF, so a long run of digits cannot overflow the int.
    size_t len = std::strlen(name);
    size_t start = len;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    long long n = 0;
    for (size_t i = start; i < len; ++i) {
        n = n * 10 + (name[i] - '0');
        if (n > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return int(n);
}

void WriteHeading(char* heading, size_t size, const char* prefix, const char* message,
                  int actionNumber)
{
    ErrorEventContext ev = ErrorHook_EventContext();
    // Event type -1 selects the shader heading, which uses neither the prefix nor the action
    // number: its titles already say FATAL.
    if (ev.eventType == -1) {
        const char* shader = "";
        bool fragment = false;
        ErrorHook_ShaderCompileState(&shader, &fragment);
        const char* title = fragment ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                     : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
        std::snprintf(heading, size, "%s%s\n\n\n%s\n", title, shader ? shader : "", message);
    } else if (ev.eventType == 100000) {
        const char* timeline = ErrorHook_TimelineName(ev.objectIndex);
        std::snprintf(heading, size, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s",
                      prefix, actionNumber, ev.eventNumber, timeline ? timeline : "", message);
    } else {
        const char* event = ErrorHook_EventName(ev.eventType, ev.eventNumber);
        const char* object = ErrorHook_ObjectName(ev.objectIndex);
        std::snprintf(heading, size, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s",
                      prefix, actionNumber, event ? event : "", object ? object : "", message);
    }
}

} // namespace

void Error_ReportRuntime(const char* message, bool fatal)
{
    if (!message) message = "";
    const char* prefix = fatal ? "FATAL " : "";
    // The index counts from 0 and the report from 1, so index 0 prints as action number 1. A
    // "brl_Object" line name replaces this number below.
    int actionNumber = ErrorHook_EventContext().actionIndex + 1;

    ErrorVMFrameInfo vm{};
    const bool vmCurrent = ErrorHook_CurrentVMFrame(&vm);
    std::string lineName;
    if (vmCurrent && vm.hasDebugInfo && vm.lineName) {
        lineName = vm.lineName;
        if (lineName.compare(0, 10, "brl_Object") == 0)
            actionNumber = ActionNumberFromLineName(lineName.c_str());
    }

    // Callers only: the innermost frame is where the error happened.
    TErrStreamConsole trace;
    trace.Output("%s\n", kDashRule);
    for (TraceFrame* f = Trace_Head() ? Trace_Head()->previous : nullptr; f; f = f->previous) {
        const char* name = f->name ? f->name : "";
        if (f->line < 0)
            trace.Output("called from - %s\n", name);
        else
            trace.Output("called from - %s (line %d)\n", name, f->line);
    }

    // Static, so 32 KB stay off the stack; snprintf cuts a longer heading. The next report
    // overwrites it.
    static char heading[32768];
    WriteHeading(heading, sizeof heading, prefix, message, actionNumber);

    TErrStreamConsole report;
    report.Output("%s\n", kHashRule);
    report.Output("%s\n", heading);
    if (vmCurrent) {
        const char* codeName = vm.codeName ? vm.codeName : "";
        // Without debug info only the code name is printed. With it, an empty line name falls back
        // to the code name.
        if (vm.hasDebugInfo)
            report.Output(" at %s (line %d) - %s\n", lineName.empty() ? codeName : lineName.c_str(),
                          vm.line, vm.lineText ? vm.lineText : "");
        else
            report.Output("at %s\n", codeName);
    }
    report.Output("%s\n", kHashRule);
    report.Output("%s", trace.Text());

    if (!Error_GetState().aborting) Error_Display(report.Text(), fatal);
}
