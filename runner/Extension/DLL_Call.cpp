/*
 * Wraps the host's native call: the signature is turned into a host form once, reused by each
 * call, and released together with its wrapper.
 */
#include "Extension/DLL_Call.h"

#include "Extension/DLL_Table.h"
#include "Host/Host_LibraryCall.h"

struct DllCallForm {
    HostCallForm* host;
    bool resultIsString;
};

DllCallForm* DLL_PrepareCall(int32_t argumentCount, const int32_t* kinds, bool resultIsString)
{
    // Checked first because the array below has room for DLL_MaxArguments entries only.
    if (argumentCount < 0 || argumentCount > DLL_MaxArguments) return nullptr;
    bool text[DLL_MaxArguments] = {};
    for (int32_t i = 0; i < argumentCount; ++i) text[i] = kinds[i] == 1;
    HostCallForm* host = Host_PrepareCall(argumentCount, text, resultIsString);
    return host ? new DllCallForm{host, resultIsString} : nullptr;
}

void DLL_FreeCall(DllCallForm* form)
{
    if (!form) return;
    Host_FreeCall(form->host);
    delete form;
}

void DLL_Call(const DllCallForm* form, void* entry, const double* reals, const void* const* words,
              RValue* result)
{
    // The host form was prepared for one result type, so the flag stored beside it picks the
    // matching call.
    if (form->resultIsString)
        RValue_SetString(result, Host_CallText(form->host, entry, reals, words));
    else
        RValue_SetReal(result, Host_CallReal(form->host, entry, reals, words));
}
