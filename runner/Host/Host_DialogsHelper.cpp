/*
 * Runs zenity as a child process for each dialog and reads its answer from a pipe. Open builds the
 * arguments and Spawn starts the child; its pid and pipe end stay in m_running until Poll finds
 * that it has ended. Poll does not wait for the user: it drains the pipe, checks the child and
 * takes exit status 0 as OK. A login runs two children in turn under one handle, first for the
 * user name, then for the password.
 */
#include "Host/Host_DialogsHelper.h"
#include "Host/Host_Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// "Text|*.txt;*.md|All|*.*" as the helper's filters: "Text | *.txt *.md".
void AddFilters(std::vector<std::string>& args, const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // Parts are taken in pairs and an odd last one is dropped: "Text|*.txt|All" gives only the
    // Text filter. An empty filter splits into one empty part and adds nothing.
    for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        std::string patterns = parts[k + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        args.push_back("--file-filter=" + parts[k] + " | " + patterns);
    }
}

// Removes one newline only, the one zenity prints after its answer; any before it belong to the
// text.
std::string TrimNewline(std::string text)
{
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> Host_DialogHelperArguments(const HostDialogRequest& r)
{
    // The first entry only holds the place of the program name; Spawn overwrites it with
    // m_program.
    std::vector<std::string> args{"zenity"};
    switch (r.kind) {
    case HostDialogKind::Message:
        args.insert(args.end(), {"--info", "--no-markup", "--title=" + r.caption, "--text=" + r.text});
        break;
    case HostDialogKind::Question:
        args.insert(args.end(), {"--question", "--no-markup", "--title=" + r.caption, "--text=" + r.text});
        break;
    case HostDialogKind::Input:
        args.insert(args.end(),
                    {"--entry", "--title=" + r.caption, "--text=" + r.text, "--entry-text=" + r.defaultText});
        break;
    case HostDialogKind::Login:
        // The helper's own login form cannot show defaults: the user name is
        // asked first with its default, the password next.
        args.insert(args.end(), {"--entry", "--title=" + r.caption, "--text=Username", "--entry-text=" + r.defaultText});
        break;
    case HostDialogKind::OpenFile:
    case HostDialogKind::SaveFile: {
        args.push_back("--file-selection");
        if (r.kind == HostDialogKind::SaveFile) args.insert(args.end(), {"--save", "--confirm-overwrite"});
        if (!r.title.empty()) args.push_back("--title=" + r.title);
        // Folder "/tmp" and name "a.txt" give "/tmp/a.txt"; without a name the result is "/tmp/",
        // whose slash marks it as a folder to start in.
        std::string start = r.folder;
        if (!start.empty() && start.back() != '/') start += '/';
        start += r.fileName;
        if (!start.empty()) args.push_back("--filename=" + start);
        AddFilters(args, r.filter);
        break;
    }
    }
    return args;
}

// The default password never goes on the helper's command line, which any
// local user can read while the question is open: an empty answer keeps it
// instead (a hidden field would show it only as dots).
std::vector<std::string> Host_DialogHelperPasswordArguments(const HostDialogRequest& r)
{
    const std::string text = r.defaultPassword.empty() ? "Password" : "Password (leave empty to keep the one given)";
    return {"zenity", "--entry", "--hide-text", "--title=" + r.caption, "--text=" + text};
}

std::string Host_FindDialogHelper()
{
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string list = path;
    size_t start = 0;
    for (;;) {
        const size_t colon = list.find(':', start);
        std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty PATH entry traditionally means the current folder; it is skipped here.
        if (!dir.empty()) {
            const std::string candidate = dir + "/zenity";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string::npos) return {};
        start = colon + 1;
    }
}

// Ends the dialogs still open. The waitpid collects each child, which would otherwise stay behind
// as a zombie.
CHostHelperDialogs::~CHostHelperDialogs()
{
    for (auto& [handle, r] : m_running) {
        kill(r.pid, SIGTERM);
        waitpid(r.pid, nullptr, 0);
        close(r.out);
    }
}

bool CHostHelperDialogs::Spawn(std::vector<std::string> argv, Running& running)
{
    argv[0] = m_program;
    // These pointers lead into argv's strings, so argv must not change between here and
    // posix_spawn.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other children; the copy made on descriptor 1 is
    // the one the helper inherits.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = -1;
    const CHostSpawnSignals signals;
    const int rc = posix_spawn(&pid, args[0], &actions, &signals.attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The helper has its own copy. While this one stayed open, the read end could never report end
    // of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    // Without this, the read in Poll would hang for as long as the dialog is open and unanswered.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    running.pid = pid;
    running.out = fds[0];
    // A login reuses the entry for its second question, so the user name's output must not run
    // into the password.
    running.output.clear();
    return true;
}

int CHostHelperDialogs::Open(const HostDialogRequest& request)
{
    Running running;
    running.kind = request.kind;
    // Only a login needs the request later, for the caption and default password of its second
    // question.
    if (request.kind == HostDialogKind::Login) running.request = request;
    if (!Spawn(Host_DialogHelperArguments(request), running)) return -1;
    const int handle = m_next++;
    m_running[handle] = std::move(running);
    return handle;
}

bool CHostHelperDialogs::Poll(int handle, HostDialogAnswer* answer)
{
    auto it = m_running.find(handle);
    if (it == m_running.end()) return false;
    Running& r = it->second;
    char buffer[4096];
    // Drained before the child is checked, since a helper facing a full pipe would block and never
    // end. Bytes past the cap are read but dropped: with 65000 held and 4096 read, 536 are kept.
    for (;;) {
        const ssize_t n = read(r.out, buffer, sizeof buffer);
        if (n <= 0) break;
        const size_t room = kAnswerCap - std::min(kAnswerCap, r.output.size());
        r.output.append(buffer, std::min(size_t(n), room));
    }
    int status = 0;
    const pid_t done = waitpid(r.pid, &status, WNOHANG);
    // Zero means the dialog is still open. After an interrupted call the next poll tries again;
    // any other error counts as ended, with ok false.
    if (done == 0 || (done < 0 && errno == EINTR)) return false;
    // Whatever the helper wrote before it ended.
    for (;;) {
        // The helper may have written between the first drain and its end, so the pipe is read
        // once more.
        const ssize_t n = read(r.out, buffer, sizeof buffer);
        if (n <= 0) break;
        const size_t room = kAnswerCap - std::min(kAnswerCap, r.output.size());
        r.output.append(buffer, std::min(size_t(n), room));
    }
    close(r.out);
    HostDialogAnswer a;
    a.ok = done == r.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string text = TrimNewline(r.output);
    if (a.ok && r.kind == HostDialogKind::Login && !r.askingPassword) {
        // The user name is in: the password's question follows.
        r.userName = text;
        r.askingPassword = true;
        // Spawn puts the new pid and pipe into the same entry, so the caller goes on polling the
        // same handle. If the second question cannot start, the login is answered as not OK.
        if (Spawn(Host_DialogHelperPasswordArguments(r.request), r)) return false;
        a.ok = false;
    } else if (a.ok && r.kind == HostDialogKind::Login) {
        a.text = r.userName;
        a.password = text.empty() ? r.request.defaultPassword : text;
    } else if (a.ok) {
        a.text = text;
    }
    // r refers into this entry, so everything needed from it must be in a by now.
    m_running.erase(it);
    *answer = a;
    return true;
}
