// url_open and its variants, url_get_domain (IO/Url_Open).
#include "Code/ArgReaders.h"
#include "Debug/Error_Runtime.h"
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "IO/Url_Open.h"

namespace {

// Stays hand-written: the argument count and the argument's kind are checked before the text is read.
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
    RValue_SetReal(result, Url_Open(Arg_GetString(args, 0)));
}

// Stays hand-written: as url_open (the argument count and the argument's kind
// checked before the text is read); the variants ignore their target and
// options.
FUNCTION_BUILTIN(F_UrlOpenExt)
{
    F_UrlOpen(result, self, other, argc >= 1 ? 1 : argc, args);
}

const char* Domain()
{
    return "localhost";
}

} // namespace

void Function_Url_Register()
{
    Builtin_Register("url_open", F_UrlOpen, 1, 0);
    Builtin_Register("Zunder_OpenURL", F_UrlOpen, 1, 0);
    Builtin_Register("url_open_ext", F_UrlOpenExt, 2, 0);
    Builtin_Register("Zunder_OpenURL_ext", F_UrlOpenExt, 2, 0);
    Builtin_Register("url_open_full", F_UrlOpenExt, 3, 0);
    Builtin_Register("Zunder_OpenURL_full", F_UrlOpenExt, 3, 0);
    Bind<Domain>("url_get_domain", 1, 0);
}
