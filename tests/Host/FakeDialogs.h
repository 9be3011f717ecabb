// A dialog host that tests answer by hand: every opened dialog is recorded
// and stays open until the test answers it.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Host/Host_Dialogs.h"

class CFakeDialogs final : public IHostDialogs {
public:
    std::vector<HostDialogRequest> opened;
    std::map<int, HostDialogAnswer> answers;
    // Dialogs opened and not yet answered.
    int openNow = 0;
    int maxOpen = 0;
    // Answers given at once to every dialog opened from now on.
    bool answerAtOnce = false;
    HostDialogAnswer atOnce;

    int Open(const HostDialogRequest& request) override
    {
        opened.push_back(request);
        const int handle = int(opened.size()) - 1;
        if (answerAtOnce) answers[handle] = atOnce;
        maxOpen = std::max(maxOpen, ++openNow);
        return handle;
    }
    bool Poll(int handle, HostDialogAnswer* answer) override
    {
        auto it = answers.find(handle);
        if (it == answers.end()) return false;
        *answer = it->second;
        answers.erase(it);
        --openNow;
        return true;
    }
    void Answer(int handle, bool ok, std::string text = {}, std::string password = {})
    {
        answers[handle] = HostDialogAnswer{ok, std::move(text), std::move(password)};
    }
};
