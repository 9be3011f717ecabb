#include "IO/Process.h"

#include <cctype>
#include <string>
#include <vector>

#include "Host/Host_FileSystem.h"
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

// "scheme:" in front (two or more letters, digits, '+', '-' or '.', the
// first a letter): a URL, which the opener resolves itself. One letter
// would be a drive name.
bool IsUrl(const char* text)
{
    const char* p = text;
    if (!std::isalpha(static_cast<unsigned char>(*p))) return false;
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
    return *p == ':' && p - text >= 2;
}

} // namespace

bool Process_Execute(const char* program, const char* arguments, const char* folder, int32_t wait)
{
    if (!program || !*program) return false;
    std::vector<std::string> argv{program};
    SplitArguments(arguments, argv);
    return Host_SpawnIn(argv, folder ? folder : "", (wait & 0xFF) == 1, PumpMessages);
}

bool IO_ShellOpen(const char* file, const char*, const char* folder)
{
    if (!file || !*file) return false;
    if (!IsUrl(file)) {
        std::string path = file;
        if (path[0] != '/' && folder && *folder) {
            path = folder;
            if (path.back() != '/') path += '/';
            path += file;
        }
        if (Host_PathKind(path) == HostPathKind::None) return false;
    }
    return Host_Spawn({"xdg-open", file}, false, nullptr);
}
