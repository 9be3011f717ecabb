// url_open's behaviour: file names mapped to where the file really is, and
// URLs handed to the desktop.
#include "IO/Url_Open.h"

#include <cctype>

#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Host/Host_OpenUrl.h"
#include "IO/LoadSave.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower((unsigned char)text[i]) != std::tolower((unsigned char)prefix[i]))
            return false;
    return true;
}

} // namespace

double Url_Open(const char* url)
{
    const std::string text = url ? url : "";
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 1) {
        // A file name: the URL of the file where it really is.
        std::string path;
        if (LoadSave_SaveFileExists(text.c_str())) path = LoadSave_MapWritePath(text);
        else if (LoadSave_BundleFileExists(text.c_str())) path = LoadSave_MapReadPath(text);
        else {
            Error_Runtime("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                          "saved or included file.");
            return 0.0;
        }
        if (!path.empty()) {
            // "file:" and an absolute path: one slash, so that the path's
            // first folder is never read as a host name.
            return OpenURL(("file:" + path).c_str());
        }
    }
    if (StartsWithNoCase(text, "file:/")) {
        Error_Runtime("file URI protocol not support.");
        return 0.0;
    }
    return OpenURL(text.c_str());
}

std::string Url_RemoveDoubledSlashes(const std::string& url)
{
    std::string text = url;
    for (char& c : text)
        if (c == '\\') c = '/';
    size_t at = 0;
    while ((at = text.find("//", at)) != std::string::npos) {
        if (at > 0 && text[at - 1] == ':') {
            at += 1; // a scheme's two slashes stay
        } else {
            text.erase(at, 1);
        }
    }
    return text;
}

double OpenURL(const char* url)
{
    const std::string text = Url_RemoveDoubledSlashes(url ? url : "");
    if (Host_OpenUrl(text)) return 0.0;
    DebugConsoleOutput("OpenURL: Failed to start the desktop's URL handler.");
    Error_Runtime("Could not launch openUrl");
    return 1.0;
}
