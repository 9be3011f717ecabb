// The system's dialogs: message boxes through SDL, everything else (and the
// asynchronous message and question) through the helper program when it is
// on PATH. Headless or without a display nothing is shown.
#include "Host/Host_Dialogs.h"

#include <map>
#include <memory>

#include "Host/Host_Dialog.h"
#include "Host/Host_DialogsHelper.h"
#include "Host/Host_Video.h"

namespace {

class CSystemDialogs final : public IHostDialogs {
public:
    int Open(const HostDialogRequest& r) override
    {
        if (Host_DialogsAreHeadless() || !Host_HasDisplay()) return -1;
        const bool box = r.kind == HostDialogKind::Message || r.kind == HostDialogKind::Question;
        const std::string helper = (box && !r.async) ? std::string() : Host_FindDialogHelper();
        if (!helper.empty()) {
            if (!m_helper || m_helperPath != helper) {
                m_helper = std::make_unique<CHostHelperDialogs>(helper);
                m_helperPath = helper;
            }
            const int inner = m_helper->Open(r);
            if (inner >= 0) {
                m_inner[m_next] = inner;
                return m_next++;
            }
        }
        if (!box) return -1;
        const HostBoxResult result = Host_ShowMessageBox(
            r.caption, r.text, r.kind == HostDialogKind::Question ? HostBoxButtons::YesNo : HostBoxButtons::Ok);
        HostDialogAnswer a;
        a.ok = result == HostBoxResult::Ok || result == HostBoxResult::Yes;
        m_ready[m_next] = a;
        return m_next++;
    }

    bool Poll(int handle, HostDialogAnswer* answer) override
    {
        if (auto it = m_ready.find(handle); it != m_ready.end()) {
            *answer = it->second;
            m_ready.erase(it);
            return true;
        }
        auto it = m_inner.find(handle);
        if (it == m_inner.end() || !m_helper || !m_helper->Poll(it->second, answer)) return false;
        m_inner.erase(it);
        return true;
    }

private:
    std::unique_ptr<CHostHelperDialogs> m_helper;
    std::string m_helperPath;
    std::map<int, int> m_inner;
    std::map<int, HostDialogAnswer> m_ready;
    int m_next = 1;
};

// The system's dialogs and the host installed in their place, if any.
struct DialogHosts {
    CSystemDialogs system;
    IHostDialogs* installed = nullptr;
};

DialogHosts s_dialogHosts;

} // namespace

IHostDialogs* Host_Dialogs()
{
    return s_dialogHosts.installed ? s_dialogHosts.installed : &s_dialogHosts.system;
}

void Host_SetDialogs(IHostDialogs* dialogs)
{
    s_dialogHosts.installed = dialogs;
}
