#include "IO/Process.h"

#include <string>
#include <vector>

#include "Host/Host_Spawn.h"
#include "Platform/MessagePump.h"

namespace {

void PumpMessages()
{
    MessagePump_Process();
}

// Words separated by blanks; double quotes group words and are dropped.
void SplitArguments(const char* text, std::vector<std::string>& out)
{
    if (!text) return;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(word);
}

} // namespace

bool Process_Execute(const char* program, const char* arguments, const char*, bool wait)
{
    if (!program || !*program) return false;
    std::vector<std::string> argv{program};
    SplitArguments(arguments, argv);
    return Host_Spawn(argv, wait, PumpMessages);
}

bool IO_ShellOpen(const char* file, const char*, const char*)
{
    if (!file || !*file) return false;
    return Host_Spawn({"xdg-open", file}, false, nullptr);
}
