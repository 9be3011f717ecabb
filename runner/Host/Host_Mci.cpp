/*
 * Provides one shared object that refuses each multimedia command.
 */
#include "Host/Host_Mci.h"

namespace {

class CNoMci final : public IMciHost {
public:
    bool Send(const char* command, char* answer, size_t answerSize, std::string* error) override
    {
        // The answer is emptied only when it has room for the terminator.
        if (answer && answerSize > 0) answer[0] = 0;
        if (error) *error = std::string("no multimedia command interface for \"") + (command ? command : "") + "\"";
        return false;
    }
};

} // namespace

IMciHost* Host_SystemMci()
{
    static CNoMci mci;
    return &mci;
}
