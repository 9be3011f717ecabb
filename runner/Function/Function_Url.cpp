// url_open and its variants: a web page, a mail link or one of the game's
// own files, handed to the desktop's default handler.
#include <cctype>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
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

FUNCTION_BUILTIN(F_UrlOpen)
{
    RValue_SetReal(result, 0.0);
    if (argc != 1) {
        Error_Runtime("Illegal argument count");
        return;
    }
    if (RValue_Kind(&args[0]) != VALUE_STRING) {
        Error_Runtime("Illegal argument type");
        return;
    }
    const char* raw = Arg_GetString(args, 0);
    const std::string text = raw ? raw : "";
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 1) {
        // A file name: the URL of the file where it really is.
        std::string path;
        if (LoadSave_SaveFileExists(text.c_str())) path = LoadSave_MapWritePath(text);
        else if (LoadSave_BundleFileExists(text.c_str())) path = LoadSave_MapReadPath(text);
        else {
            Error_Runtime("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                          "saved or included file.");
            return;
        }
        if (!path.empty()) {
            // "file:" and an absolute path: one slash, so that the path's
            // first folder is never read as a host name.
            RValue_SetReal(result, OpenURL(("file:" + path).c_str()));
            return;
        }
    }
    if (StartsWithNoCase(text, "file:/")) {
        Error_Runtime("file URI protocol not support.");
        return;
    }
    RValue_SetReal(result, OpenURL(text.c_str()));
}

// The variants ignore their target and options.
FUNCTION_BUILTIN(F_UrlOpenExt)
{
    F_UrlOpen(result, self, other, argc >= 1 ? 1 : argc, args);
}

FUNCTION_BUILTIN(F_UrlGetDomain)
{
    RValue_InitString(result, "localhost");
}

} // namespace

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

void Function_Url_Register()
{
    Builtin_Register("url_open", F_UrlOpen, 1, 0);
    Builtin_Register("Zunder_OpenURL", F_UrlOpen, 1, 0);
    Builtin_Register("url_open_ext", F_UrlOpenExt, 2, 0);
    Builtin_Register("Zunder_OpenURL_ext", F_UrlOpenExt, 2, 0);
    Builtin_Register("url_open_full", F_UrlOpenExt, 3, 0);
    Builtin_Register("Zunder_OpenURL_full", F_UrlOpenExt, 3, 0);
    Builtin_Register("url_get_domain", F_UrlGetDomain, 1, 0);
}
