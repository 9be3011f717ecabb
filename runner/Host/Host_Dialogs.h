// Dialogs that ask the user something: a message, a Yes/No question, a line
// of text, a login, a file to open or save. A dialog is opened, then polled
// until it is answered; callers that must wait poll in a loop of their own,
// so the window keeps handling its events. Tests replace the system's
// dialogs through Host_SetDialogs.
#pragma once
#include <string>
#include <vector>

enum class HostDialogKind { Message, Question, Input, Login, OpenFile, SaveFile };

struct HostDialogRequest {
    HostDialogKind kind = HostDialogKind::Message;
    std::string caption;
    // The message, question or prompt.
    std::string text;
    // Input: the default text. Login: the default user name and password.
    std::string defaultText, defaultPassword;
    // File dialogs: "description|pattern|description|pattern", the initial
    // file name, folder and title (empty: none), and the save dialog's
    // default extension.
    std::string filter, fileName, folder, title, defaultExtension;
    // Asked for by an asynchronous form: the game goes on meanwhile.
    bool async = false;
};

struct HostDialogAnswer {
    // OK or Yes, or a file was chosen.
    bool ok = false;
    // Input: the text. Login: the user name. File dialogs: the path.
    std::string text;
    std::string password;
};

class IHostDialogs {
public:
    virtual ~IHostDialogs() = default;
    // A handle of the dialog now shown, or -1 when none can be shown here
    // (no display, headless, no helper program): the caller then answers
    // with the defaults.
    virtual int Open(const HostDialogRequest& request) = 0;
    // True once, when the dialog was answered or closed.
    virtual bool Poll(int handle, HostDialogAnswer* answer) = 0;
};

IHostDialogs* Host_Dialogs();
// Null puts the system's dialogs back.
void Host_SetDialogs(IHostDialogs* dialogs);
// The argument vector the system's dialogs start the helper with: every
// text is one "--name=value" argument, so no text can become an option.
std::vector<std::string> Host_DialogHelperArguments(const HostDialogRequest& request);
