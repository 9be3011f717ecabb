// Dialogs shown by a helper program (started from an argument vector, never
// through a shell) that prints its answer on its standard output.
#pragma once
#include <map>
#include <string>
#include <vector>
#include <sys/types.h>

#include "Host/Host_Dialogs.h"

class CHostHelperDialogs final : public IHostDialogs {
public:
    // The answer read from the helper stops at this many bytes.
    static constexpr size_t kAnswerCap = 65536;
    explicit CHostHelperDialogs(std::string program) : m_program(std::move(program)) {}
    ~CHostHelperDialogs() override;
    int Open(const HostDialogRequest& request) override;
    bool Poll(int handle, HostDialogAnswer* answer) override;

private:
    struct Running {
        pid_t pid = -1;
        int out = -1;
        HostDialogKind kind = HostDialogKind::Message;
        std::string output;
        // A login asks twice: the user name, then the password.
        bool askingPassword = false;
        std::string userName;
        HostDialogRequest request;
    };
    // Starts the helper with the arguments; false when it cannot run.
    bool Spawn(std::vector<std::string> argv, Running& running);
    std::string m_program;
    std::map<int, Running> m_running;
    int m_next = 1;
};

// The arguments of a login's second question: the password, its default
// filled in and hidden as it is typed. (The first asks for the user name.)
std::vector<std::string> Host_DialogHelperPasswordArguments(const HostDialogRequest& request);

// The helper's path when it is on PATH, else empty.
std::string Host_FindDialogHelper();
