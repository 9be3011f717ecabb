// HTTP requests: each runs on a worker thread of its own (at most 8 at a
// time; further ones wait in the request list) and reaches the scripts as
// the HTTP asynchronous event once the per-frame poll sees its worker end.
#pragma once
#include <cstddef>
#include <cstdint>

#include "IO/AsyncRequest.h"

enum : int32_t {
    HTTP_STATE_SENT = 5,
    HTTP_STATE_SENT_POST = 6,
    HTTP_STATE_WAIT_POST = 8,
    HTTP_STATE_WAIT_GET = 9,
    HTTP_STATE_WAIT_FULL = 10,
};

constexpr int kHttpMaxWorkers = 8;
constexpr int kHttpInitialBuffer = 131072;
// A reply may not hold more than this; a longer one ends the reading with
// an error, keeping what came.
constexpr int32_t kHttpMaxReply = 256 * 1024 * 1024;

// Requests are put at the head of the list. The body of a full request is
// a text up to its zero when bodyLength is negative.
HTTP_REQ_CONTEXT* LoadSave_HttpGet(const char* url, AsyncCompletion completion, AsyncCleanup cleanup,
                                   void* userData);
HTTP_REQ_CONTEXT* LoadSave_HttpPost(const char* url, const char* body, AsyncCompletion completion,
                                    AsyncCleanup cleanup, void* userData);
HTTP_REQ_CONTEXT* LoadSave_HttpRequest(const char* url, const char* method, const char* headers,
                                       const void* body, AsyncCompletion completion, AsyncCleanup cleanup,
                                       void* userData, int bodyLength);

// Marks the requests whose worker has ended complete and starts waiting
// ones (once per frame, before the pump walks the list).
void Http_PollThreads();
// Stops every worker and waits for them (shutdown and tests).
void Http_Shutdown();
int Http_RunningWorkers();

// Completions of the http_* builtins; each returns the HTTP event subtype.
// The text one frees its user data (a memory-manager block) when there is
// any; the file one writes the reply to the mapped path in its user data;
// the buffer one writes it into the buffer whose id its user data holds.
int Http_TextCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
int Http_FileCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);
int Http_BufferCompletion(HTTP_REQ_CONTEXT* request, void* userData, int* mapId);

// Header text ("name: value" CR LF per entry, in the map's order) of a
// ds_map; the value of an exact "Content-Length" entry goes to
// *declaredLength (left alone without one).
char* Http_HeadersFromMap(int32_t mapId, int* declaredLength);
// Adds each "name: value" line of a raw header block to the map, keeping
// the first of repeated names; other lines are skipped.
void Http_ParseResponseHeaders(const char* text, size_t length, int32_t mapId);

// The status code of a status line ("HTTP/1.1 404 Not Found"), 0 when it
// has none, -1 for a line that is no status line.
int32_t Http_StatusOfLine(const char* line, size_t length);
// The value of the first Content-Length line (any case) of a header block,
// -1 without a usable one.
int64_t Http_DeclaredLength(const char* block, size_t length);

// Makes worker errors visible on the console (set by every http_* builtin).
void Http_SetReportErrors(bool on);
