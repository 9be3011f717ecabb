// A shell command run on a virtual X server of its own. The server picks a
// free display itself (-displayfd) and writes its number once it takes
// connections, so runs side by side never meet on one display and nothing
// waits on a readiness signal that may come before anyone listens. When the
// command is done the server is ended, found by name among the shell's own
// children (never by a process id that may be reused by then). The result
// is the command's exit status; a server that never came up gives 125.
#pragma once
#include <cstdlib>
#include <string>

// The window tests come in twins: a test that needs a display runs directly
// where one exists, and its twin runs it on a virtual X server where none
// does. The half with nothing to do skips through this; the test scripts
// name such skips as expected (scripts/test-skips), and in CI any other skip
// fails the run.
#define SKIP_TWIN_RUNS_IT(why) GTEST_SKIP() << "its twin runs it: " << why

inline bool VirtualDisplay_Available()
{
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// One shell word holding the text.
inline std::string VirtualDisplay_Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// screen is WIDTHxHEIGHTxDEPTH; command is run by sh with DISPLAY set.
inline std::string OnVirtualDisplay(const std::string& screen, const std::string& command)
{
    const std::string script =
        "f=$(mktemp) || exit 125; "
        "Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp 3>\"$f\" 2>/dev/null & "
        "i=0; while [ ! -s \"$f\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; "
        "d=$(cat \"$f\"); rm -f \"$f\"; "
        "if [ -z \"$d\" ]; then pkill -x -P $$ Xvfb; exit 125; fi; "
        "DISPLAY=:$d sh -c \"$0\"; s=$?; "
        "pkill -x -P $$ Xvfb; wait; exit $s";
    return "sh -c " + VirtualDisplay_Quote(script) + " " + VirtualDisplay_Quote(command);
}
