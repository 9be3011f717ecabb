// http_get, http_post_string, http_get_file and http_request: each starts a
// request and answers the id its HTTP event will carry (Networking/Http_Script).
#include <cstdint>
#include <cstring>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_File.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"
#include "Networking/Http_Script.h"
#include "Platform/MemoryManager.h"

namespace {

// -1 first, and worker errors shown on the console, for every request.
struct StartsRequest {
    static bool Runs(RValue* result)
    {
        RValue_SetReal(result, -1.0);
        Http_SetReportErrors(true);
        return true;
    }
};

// Stays hand-written: the body is read as text or as a buffer by its kind, and only once the address is a web address.
FUNCTION_BUILTIN(F_HttpRequest)
{
    RValue_SetReal(result, -1.0);
    Http_SetReportErrors(true);
    const char* url = Arg_GetString(args, 0);
    const char* method = Arg_GetString(args, 1);
    int declared = -1;
    char* headers = Http_HeadersFromMap(Arg_GetInt32(args, 2), &declared);
    if (!Http_IsWebUrl(url)) {
        MemoryManager_Free(headers);
        return;
    }
    RValue_SetReal(result, AsyncRequest_PeekNextId());
    if (RValue_Kind(&args[3]) == VALUE_STRING && args[3].pStr) {
        LoadSave_HttpRequest(url, method, headers, Arg_GetString(args, 3), Http_TextCompletion, nullptr, nullptr,
                             -1);
    } else {
        const int bufferId = Arg_GetInt32(args, 3);
        IBuffer* buffer = Buffer_Get(bufferId);
        if (buffer && buffer->Position() > 0) {
            const uint8_t* data = buffer->GetData();
            int length = declared;
            if (length < 0) length = int(strnlen(reinterpret_cast<const char*>(data), size_t(buffer->Size())));
            // A declared length beyond the buffer sends only what the buffer holds.
            if (length > buffer->Size()) length = buffer->Size();
            LoadSave_HttpRequest(url, method, headers, data, Http_TextCompletion, nullptr, nullptr, length);
        } else {
            LoadSave_HttpRequest(url, method, headers, nullptr, Http_BufferCompletion, nullptr,
                                 reinterpret_cast<void*>(intptr_t(bufferId)), 0);
        }
    }
    MemoryManager_Free(headers);
}

} // namespace

void Function_FileHttp_Register()
{
    Bind<Http_ScriptPostString, StartsRequest>("http_post_string", 2, 0);
    Bind<Http_ScriptGet, StartsRequest>("http_get", 1, 0);
    Bind<Http_ScriptGetFile, StartsRequest>("http_get_file", 2, 0);
    Builtin_Register("http_request", F_HttpRequest, 4, 0);
}
