/*
 * Runs the host's file dialog as a blocking call: it fills a request, opens the dialog and polls
 * until an answer arrives. A save name may then gain the filter's extension, and the final path is
 * entered in the read or write path list before it is returned.
 */
#include "IO/FileDialog.h"

#include "Debug/Console.h"
#include "Host/Host_Dialogs.h"
#include "IO/InputQuery.h"
#include "IO/Input_Pump.h"
#include "IO/PathList.h"
#include "Platform/Timer.h"

// With several patterns the rest of the group comes along: "Images|*.png;*.jpg" gives "png;*.jpg".
// FileDialog_Run tells such a result by its '*' and does not append it.
std::string FileDialog_DefaultExtension(const std::string& filter)
{
    const size_t bar = filter.find('|');
    if (bar == std::string::npos) return {};
    const size_t dot = filter.find('.', bar + 1);
    if (dot == std::string::npos) return {};
    const size_t end = filter.find('|', dot + 1);
    return filter.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
}

bool FileDialog_Run(bool save, const std::string& filter, const std::string& fileName, const std::string& folder,
                    const std::string& title, std::string& path)
{
    HostDialogRequest r;
    r.kind = save ? HostDialogKind::SaveFile : HostDialogKind::OpenFile;
    r.filter = filter;
    r.fileName = Dialog_CutText(fileName, FileDialog_NameLimit);
    r.folder = folder;
    r.title = title;
    if (save) r.defaultExtension = FileDialog_DefaultExtension(filter);
    IHostDialogs* dialogs = Host_Dialogs();
    const int handle = dialogs->Open(r);
    if (handle < 0) {
        Console_Output()->Output("%s: no dialog can be shown; cancelled\n", save ? "Save file" : "Open file");
        return false;
    }
    HostDialogAnswer a;
    // Messages are pumped between polls because this loop holds the calling thread until the user
    // answers.
    while (!dialogs->Poll(handle, &a)) {
        IO_PumpMessages();
        Timer_Sleep(50000);
    }
    if (!a.ok || a.text.empty()) return false;
    path = a.text;
    // A saved name typed without an extension takes the filter's.
    const std::string& ext = r.defaultExtension;
    // Only the last part of the path is searched for a dot, so "/my.games/notes" still counts as
    // having no extension and becomes "/my.games/notes.txt" with a "txt" filter.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (save && !ext.empty() && ext.find_first_of("*?") == std::string::npos && name.find('.') == std::string::npos)
        path += "." + ext;
    // Added only now, so that the listed path is the one returned, extension included.
    PathList_Add(save ? PathList_Write() : PathList_Read(), path.c_str(), false);
    return true;
}
