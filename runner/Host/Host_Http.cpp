/*
 * Performs one HTTP request at a time per call with libcurl, blocking until it ends.
 * Host_HttpPerform gets the function table from Curl, sets up a handle, and runs it; meanwhile the
 * callbacks pass header lines and body bytes to the caller's sink and ask it whether to stop. The
 * result carries the status and, on failure, an error text naming the step that failed. The in-use
 * flag stands apart: it changes only through Host_HttpMarkInUse.
 */
#include "Host/Host_Http.h"
#include "Host/Host_SystemLibrary.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> s_inUse{false};

// The HTTP library is loaded on the first request: most games never make
// one, and loading it (with its own dependencies) at start-up costs every
// run tens of milliseconds.
struct CurlApi {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    // Variadic, so the compiler converts nothing: each value must already have the type its option
    // expects, such as 1L for a long.
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    void (*easy_cleanup)(CURL*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Null when the library is missing or lacks an entry point.
const CurlApi* Curl()
{
    // A local static is set up once even when several threads arrive together. A failure is kept
    // too, so a missing library is not looked for again.
    static const CurlApi* api = [] () -> const CurlApi* {
        void* library = Host_OpenSystemLibrary("libcurl.so.4");
        if (!library) return nullptr;
        // Static, as the returned pointer must outlive the lambda.
        static CurlApi a;
        const bool ok = Host_BindSymbol(library, "curl_global_init", a.global_init) &&
                        Host_BindSymbol(library, "curl_easy_init", a.easy_init) &&
                        Host_BindSymbol(library, "curl_easy_setopt", a.easy_setopt) &&
                        Host_BindSymbol(library, "curl_easy_perform", a.easy_perform) &&
                        Host_BindSymbol(library, "curl_easy_getinfo", a.easy_getinfo) &&
                        Host_BindSymbol(library, "curl_easy_strerror", a.easy_strerror) &&
                        Host_BindSymbol(library, "curl_easy_cleanup", a.easy_cleanup) &&
                        Host_BindSymbol(library, "curl_slist_append", a.slist_append) &&
                        Host_BindSymbol(library, "curl_slist_free_all", a.slist_free_all);
        if (!ok) return nullptr;
        // Must run before the first handle is made, and here runs once.
        a.global_init(CURL_GLOBAL_DEFAULT);
        return &a;
    }();
    return api;
}

// The data has no terminating zero, so the length goes along. "Server: x\r\n" has length 11 and
// passes 9 characters on; a bare line end leaves 0 and marks the end of a header block. Redirects
// are followed, so a request can have several such blocks.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<IHostHttpSink*>(user);
    size_t length = size * count;
    size_t text = length;
    while (text > 0 && (data[text - 1] == '\r' || data[text - 1] == '\n')) --text;
    if (text == 0) sink->OnHeadersDone();
    else sink->OnHeaderLine(data, text);
    // The full length, line end included: curl takes another number as a failure and ends the
    // transfer.
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<IHostHttpSink*>(user);
    const size_t length = size * count;
    // An empty block returns its own length, which curl accepts, without troubling the sink. For
    // other blocks 0 means refusal and ends the transfer with an error.
    if (length == 0) return 0;
    return sink->OnBody(reinterpret_cast<const uint8_t*>(data), length) ? length : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // Any value but 0 makes curl abort, and the request then ends as failed.
    return static_cast<IHostHttpSink*>(user)->ShouldStop() ? 1 : 0;
}

} // namespace

void Host_HttpMarkInUse()
{
    s_inUse.store(true);
}

bool Host_HttpLibraryInUse()
{
    return s_inUse.load();
}

HostHttpResult Host_HttpPerform(const HostHttpRequest& request, IHostHttpSink& sink)
{
    HostHttpResult result;
    const CurlApi* c = Curl();
    if (!c) {
        result.error = "InternetOpen: the HTTP library (libcurl.so.4) cannot be loaded";
        return result;
    }
    CURL* curl = c->easy_init();
    if (!curl) {
        result.error = "HttpOpenRequest: no HTTP session";
        return result;
    }
    // curl writes here while the handle lives. Zeroed first, so an empty text means that curl gave
    // no detail.
    char errorText[CURL_ERROR_SIZE] = {0};
    c->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    c->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    c->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, which keeps a server from sending the request on to
    // another kind of URL.
    c->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    c->easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    c->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    c->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals, which do not mix with threads.
    c->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Covers connecting only; a transfer under way can be stopped through the sink's ShouldStop.
    c->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    c->easy_setopt(curl, CURLOPT_USERAGENT, "Brantle HTTP");
    c->easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    c->easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
    c->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    c->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    c->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    c->easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // Progress calls are off by default, and without them ShouldStop would not be asked.
    c->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The system's proxy settings come from the environment, as curl reads them.

    const bool hasBody = request.body && request.bodyLength > 0;
    // A GET with a body takes the last branch: it is set up like a POST and then renamed to GET.
    if (request.method == "GET" && !hasBody) {
        c->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        c->easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (hasBody || request.method == "POST") {
            // curl keeps the pointer and does not copy the body, so the request must stay alive
            // until the transfer ends. The explicit size lets the body hold zero bytes.
            c->easy_setopt(curl, CURLOPT_POSTFIELDS, hasBody ? reinterpret_cast<const char*>(request.body) : "");
            c->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(hasBody ? request.bodyLength : 0));
        }
        // Changes only the method word sent; a PUT still sends its body through the POST fields.
        if (request.method != "POST") c->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_slist* headers = nullptr;
    size_t start = 0;
    // Splits at line ends and skips empty lines. For "A: 1\r\nB: 2" the pieces are 0 to 4 and 6 to
    // 10; start then becomes 12, past the size, and the loop ends.
    while (start < request.headers.size()) {
        size_t end = request.headers.find("\r\n", start);
        if (end == std::string::npos) end = request.headers.size();
        if (end > start) headers = c->slist_append(headers, request.headers.substr(start, end - start).c_str());
        start = end + 2;
    }
    // A body is sent at once, not after a "100 Continue" round trip.
    if (hasBody) headers = c->slist_append(headers, "Expect:");
    if (headers) c->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = c->easy_perform(curl);
    long status = 0;
    c->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Stays 0 when no response came.
    result.status = int32_t(status);
    // Tells of the transfer, not of the server's answer: a complete 404 response is still ok.
    result.ok = code == CURLE_OK;
    if (!result.ok) {
        // A status means that the response had begun, so a connection lost after a 200 is a read
        // failure. Without one, a host not found or not reached counts as connecting, and the
        // rest, such as a failed TLS handshake, as sending.
        const char* where = status                                  ? "InternetReadFile"
                            : (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT) ? "InternetConnect"
                                                                    : "HttpSendRequest";
        result.error = std::string(where) + ": " + (errorText[0] ? errorText : c->easy_strerror(code));
    }
    // curl uses the list without copying it, so it is freed only after the transfer; a null list
    // is fine.
    c->slist_free_all(headers);
    c->easy_cleanup(curl);
    return result;
}
