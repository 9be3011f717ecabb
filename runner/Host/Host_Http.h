// One HTTP exchange, performed synchronously on the calling thread (the
// runner runs each request on a worker thread of its own). TLS peers are
// always verified: a certificate problem fails the exchange, it never
// falls back to an unchecked connection. Only http and https are spoken,
// also after a redirect.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct HostHttpRequest {
    std::string url;
    std::string method = "GET";
    std::string headers; // "Name: value" lines, each ended by CR LF
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
};

// What the exchange reports as it goes; all calls come from the thread that
// runs Host_HttpPerform.
class IHostHttpSink {
public:
    virtual ~IHostHttpSink() = default;
    // One header line of a response without its line end; a status line
    // ("HTTP/1.1 200 OK") starts each response, redirects included.
    virtual void OnHeaderLine(const char* line, size_t length) = 0;
    // The end of a response's header block.
    virtual void OnHeadersDone() = 0;
    // Body bytes of the final response; false stops the exchange.
    virtual bool OnBody(const uint8_t* data, size_t length) = 0;
    // Polled now and then; true stops the exchange.
    virtual bool ShouldStop() = 0;
};

struct HostHttpResult {
    bool ok = false;
    int32_t status = 0;  // the final response's status code, 0 when none came
    std::string error;   // what failed, when ok is false
};

HostHttpResult Host_HttpPerform(const HostHttpRequest& request, IHostHttpSink& sink);
// Called before a worker thread that will run Host_HttpPerform starts.
// From then on a worker may be inside the HTTP library (or its TLS
// library's start-up), and Host_HttpLibraryInUse answers true.
void Host_HttpMarkInUse();
bool Host_HttpLibraryInUse();
