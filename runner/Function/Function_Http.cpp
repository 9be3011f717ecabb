// http_get, http_post_string, http_get_file and http_request: each starts a
// request and answers the id its HTTP event will carry.
#include <cstdint>
#include <cstring>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_File.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"
#include "Networking/Http.h"
#include "Platform/MemoryManager.h"

namespace {

// Only web addresses are fetched; the scheme is matched as written.
bool IsWebUrl(const char* url)
{
    return url && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

// Copies the text with its terminator into MM_Alloc memory. F_HttpGetFile needs this because its
// path is a local string that is destroyed on return, while the completion still has to know where
// to write. The text must not be null.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

FUNCTION_BUILTIN(F_HttpGet)
{
    // The answer is -1 until a request is about to start, so each early return below reports
    // failure without setting anything.
    RValue_SetReal(result, -1.0);
    Http_SetReportErrors(true);
    const char* url = Arg_GetString(args, 0);
    if (!IsWebUrl(url)) return;
    // The id is read before the request is started, because the next id is the one that request
    // will take. Nothing that uses up an id may come between these two lines.
    RValue_SetReal(result, AsyncRequest_PeekNextId());
    LoadSave_HttpGet(url, Http_TextCompletion, nullptr, nullptr);
}

FUNCTION_BUILTIN(F_HttpPostString)
{
    RValue_SetReal(result, -1.0);
    Http_SetReportErrors(true);
    const char* url = Arg_GetString(args, 0);
    const char* body = Arg_GetString(args, 1);
    if (!IsWebUrl(url)) return;
    RValue_SetReal(result, AsyncRequest_PeekNextId());
    LoadSave_HttpPost(url, body ? body : "", Http_TextCompletion, nullptr, nullptr);
}

FUNCTION_BUILTIN(F_HttpGetFile)
{
    RValue_SetReal(result, -1.0);
    Http_SetReportErrors(true);
    const char* url = Arg_GetString(args, 0);
    const char* name = Arg_GetString(args, 1);
    if (!IsWebUrl(url) || !name) return;
    // A name the save area refuses has nowhere to go: no request is made.
    const std::string path = LoadSave_MapWritePath(name);
    if (path.empty()) return;
    // The folder is made before the request starts, so it is there when the download is written.
    File_CreateDirectoryOf(path);
    RValue_SetReal(result, AsyncRequest_PeekNextId());
    LoadSave_HttpGet(url, Http_FileCompletion, nullptr, CopyText(path.c_str()));
}

FUNCTION_BUILTIN(F_HttpRequest)
{
    RValue_SetReal(result, -1.0);
    Http_SetReportErrors(true);
    const char* url = Arg_GetString(args, 0);
    const char* method = Arg_GetString(args, 1);
    // Stays -1 unless the header map declares a body length.
    int declared = -1;
    char* headers = Http_HeadersFromMap(Arg_GetInt32(args, 2), &declared);
    if (!IsWebUrl(url)) {
        // The headers were built before the address was checked, so this exit has to free them
        // too.
        MemoryManager_Free(headers);
        return;
    }
    RValue_SetReal(result, AsyncRequest_PeekNextId());
    // A string argument is sent as the body, with -1 in place of a length. Anything else,
    // including a string value with a null pointer, is read as a buffer id.
    if (RValue_Kind(&args[3]) == VALUE_STRING && args[3].pStr) {
        LoadSave_HttpRequest(url, method, headers, Arg_GetString(args, 3), Http_TextCompletion, nullptr, nullptr,
                             -1);
    } else {
        const int bufferId = Arg_GetInt32(args, 3);
        IBuffer* buffer = Buffer_Get(bufferId);
        // The position only decides whether the buffer is sent; the body itself starts at the
        // beginning of its data.
        if (buffer && buffer->Position() > 0) {
            const uint8_t* data = buffer->GetData();
            int length = declared;
            // Without a declared length the body ends at the first zero byte or at the buffer's
            // end. A 256-byte buffer holding "abc" and then zeros sends 3 bytes, so binary data
            // containing zeros needs a declared length.
            if (length < 0) length = int(strnlen(reinterpret_cast<const char*>(data), size_t(buffer->Size())));
            // A declared length beyond the buffer sends only what the buffer holds.
            if (length > buffer->Size()) length = buffer->Size();
            LoadSave_HttpRequest(url, method, headers, data, Http_TextCompletion, nullptr, nullptr, length);
        } else {
            // With no body to send, the request goes out empty and the buffer id, packed into the
            // context pointer, travels to Http_BufferCompletion.
            LoadSave_HttpRequest(url, method, headers, nullptr, Http_BufferCompletion, nullptr,
                                 reinterpret_cast<void*>(intptr_t(bufferId)), 0);
        }
    }
    MemoryManager_Free(headers);
}

} // namespace

void Function_FileHttp_Register()
{
    Builtin_Register("http_post_string", F_HttpPostString, 2, 0);
    Builtin_Register("http_get", F_HttpGet, 1, 0);
    Builtin_Register("http_get_file", F_HttpGetFile, 2, 0);
    Builtin_Register("http_request", F_HttpRequest, 4, 0);
}
