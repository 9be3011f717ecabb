#include "Host/Host_Http.h"

#include <curl/curl.h>

#include <mutex>

namespace {

void GlobalInitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<IHostHttpSink*>(user);
    size_t length = size * count;
    size_t text = length;
    while (text > 0 && (data[text - 1] == '\r' || data[text - 1] == '\n')) --text;
    if (text == 0) sink->OnHeadersDone();
    else sink->OnHeaderLine(data, text);
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<IHostHttpSink*>(user);
    const size_t length = size * count;
    if (length == 0) return 0;
    return sink->OnBody(reinterpret_cast<const uint8_t*>(data), length) ? length : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<IHostHttpSink*>(user)->ShouldStop() ? 1 : 0;
}

} // namespace

HostHttpResult Host_HttpPerform(const HostHttpRequest& request, IHostHttpSink& sink)
{
    GlobalInitOnce();
    HostHttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "HttpOpenRequest: no HTTP session";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brantle HTTP");
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The system's proxy settings come from the environment, as curl reads them.

    const bool hasBody = request.body && request.bodyLength > 0;
    if (request.method == "GET" && !hasBody) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        if (hasBody || request.method == "POST") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, hasBody ? reinterpret_cast<const char*>(request.body) : "");
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(hasBody ? request.bodyLength : 0));
        }
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    curl_slist* headers = nullptr;
    size_t start = 0;
    while (start < request.headers.size()) {
        size_t end = request.headers.find("\r\n", start);
        if (end == std::string::npos) end = request.headers.size();
        if (end > start) headers = curl_slist_append(headers, request.headers.substr(start, end - start).c_str());
        start = end + 2;
    }
    // A body is sent at once, not after a "100 Continue" round trip.
    if (hasBody) headers = curl_slist_append(headers, "Expect:");
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = int32_t(status);
    result.ok = code == CURLE_OK;
    if (!result.ok) {
        const char* where = status                                  ? "InternetReadFile"
                            : (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT) ? "InternetConnect"
                                                                    : "HttpSendRequest";
        result.error = std::string(where) + ": " + (errorText[0] ? errorText : curl_easy_strerror(code));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}
