// The http_* builtins against a loopback server: the events they deliver,
// their result maps and headers, progress, waiting workers and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "IO/FileAreaFixture.h"
#include "Networking/Http.h"
#include "Networking/HttpTestServer.h"
#include "Platform/SharedString.h"

namespace Http_test {

namespace {

using vt::Str;

using Fields = std::map<std::string, std::string>;

// Holds copies of the maps' contents, because the maps themselves are gone once the event is over.
// The id is kept only so that a test can check exactly that.
struct SeenEvent {
    int subtype;
    int32_t mapId;
    Fields fields;
    Fields headers;
};

std::vector<SeenEvent>& Seen()
{
    static std::vector<SeenEvent> seen;
    return seen;
}

Fields Snapshot(int32_t mapId)
{
    // All values become text, so tests compare strings: 200 is kept as "200" and -1 as "-1". A map
    // that does not exist gives an empty result, and keys that are not strings all share the name
    // "?".
    Fields out;
    CDS_KeyMap* map = DsMap_Get(mapId);
    if (!map) return out;
    for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const RValue* k = &n->entry.key;
        const RValue* v = &n->entry.value;
        std::string key = RValue_Kind(k) == VALUE_STRING ? k->pStr->Text() : "?";
        if (RValue_Kind(v) == VALUE_STRING) {
            out[key] = v->pStr ? v->pStr->Text() : "";
        } else {
            char number[64];
            std::snprintf(number, sizeof number, "%.10g", v->val);
            out[key] = number;
        }
    }
    return out;
}

// Called as the event dispatcher. It has to read the maps at once, since the current map id is
// back at -1 after the event. The list has no lock, so events must arrive on the thread that runs
// the test.
void Record(int32_t subtype)
{
    SeenEvent e{subtype, AsyncLoad_GetMapId(), Snapshot(AsyncLoad_GetMapId()), {}};
    // The result map holds only the id of the header map, so that one is copied separately. Events
    // without it keep empty headers.
    if (e.fields.count("response_headers")) e.headers = Snapshot(std::stoi(e.fields["response_headers"]));
    Seen().push_back(e);
}

// Each header passed in must bring its own line break. No length is added here: where the headers
// name none, the closing of the connection ends the body.
void Reply(int s, const std::string& status, const std::string& headers, const std::string& body)
{
    CHttpTestServer::Send(s, "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body);
}

class Http : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        // The list is static and would otherwise still hold the events of the previous test.
        Seen().clear();
        AsyncEvent_SetDispatcher(&Record);
        m_oldDebugConsole = Console_Debug();
        Console_SetDebug(&console); // worker errors are reported there
    }
    void TearDown() override
    {
        // The shutdown comes before the old console is put back, because errors from workers go to
        // the test's console until then. Requests that a test left unfinished are removed next,
        // before the data structures are freed.
        Http_Shutdown();
        while (HTTP_REQ_CONTEXT* r = AsyncRequest_Head()) AsyncRequest_Remove(r);
        AsyncEvent_SetDispatcher(nullptr);
        Console_SetDebug(m_oldDebugConsole);
        DataStructures_FreeAll();
        fa::FileAreaTest::TearDown();
    }
    // Runs frames of the request pump until the test is satisfied (or ten
    // seconds have gone by).
    static bool PumpUntil(const std::function<bool()>& done)
    {
        // 5000 rounds of 2 ms are the ten seconds. The condition is checked after each frame, so
        // at least one frame always runs.
        for (int i = 0; i < 5000; ++i) {
            Http_PollThreads();
            AsyncRequests_Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The final (not progress) event of a request.
    static const SeenEvent* Final(double id)
    {
        // Only final events carry "http_status", which tells them from progress events. The
        // pointer leads into the list of seen events, so it must not be kept across further
        // pumping, which may add to the list and move it.
        for (const SeenEvent& e : Seen())
            if (e.fields.count("http_status") && e.fields.at("id") == std::to_string(int(id))) return &e;
        return nullptr;
    }
    static bool AllFinal(const std::vector<double>& ids)
    {
        for (double id : ids)
            if (!Final(id)) return false;
        return true;
    }

private:
    tagIConsole* m_oldDebugConsole = nullptr;
};

// Paths without a route of their own are answered with the method and body, as in "PUT|payload",
// so a test can read from the result what the server received. It keeps no state, so connections
// can run it at the same time.
void Routes(const CHttpTestServer::Request& r, int s)
{
    if (r.path == "/hello")
        Reply(s, "200 OK", "Content-Length: 11\r\nX-Twice: first\r\nX-Twice: second\r\n", "hello world");
    else if (r.path == "/missing") Reply(s, "404 Not Found", "Content-Length: 4\r\n", "nope");
    else if (r.path == "/empty") Reply(s, "204 No Content", "", "");
    else if (r.path == "/big") Reply(s, "200 OK", "", std::string(300000, 'b')); // no length: read to close
    else if (r.path == "/tofile") Reply(s, "302 Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n", "");
    else if (r.path == "/moved") Reply(s, "302 Found", "Location: /hello\r\nX-Old: 1\r\nContent-Length: 0\r\n", "");
    else Reply(s, "200 OK", "", r.method + "|" + r.body);
}

TEST_F(Http, GetDeliversTheResultMapWithHeadersAndTheMapsGoAfterwards)
{
    CHttpTestServer server(Routes);
    // The call only starts the request and returns its id; the reply is delivered later, while
    // frames are pumped.
    const double id = Real("http_get", {Str(server.Url("/hello").c_str())});
    ASSERT_GE(id, 0.0);
    // This has to be an ASSERT, since the line after it uses the pointer from Final without a
    // check.
    ASSERT_TRUE(PumpUntil([&] { return Final(id) != nullptr; }));
    const SeenEvent& e = *Final(id);
    EXPECT_EQ(e.subtype, ASYNC_EVENT_HTTP);
    EXPECT_EQ(e.fields.at("url"), server.Url("/hello"));
    EXPECT_EQ(e.fields.at("result"), "hello world");
    EXPECT_EQ(e.fields.at("http_status"), "200");
    EXPECT_EQ(e.fields.at("status"), "0");
    EXPECT_EQ(e.headers.at("X-Twice"), "first"); // the first of repeated headers
    EXPECT_EQ(e.headers.at("Content-Length"), "11");
    // Neither the result map nor the header map outlives the event.
    EXPECT_EQ(DsMap_Get(e.mapId), nullptr);
    EXPECT_EQ(DsMap_Get(std::stoi(e.fields.at("response_headers"))), nullptr);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(AsyncLoad_GetMapId(), -1);
}

TEST_F(Http, StatusesAndFailuresGiveTheirResults)
{
    CHttpTestServer server(Routes);
    // A port nobody listens on: bound, then closed again.
    int closedPort;
    {
        CHttpTestServer gone([](const CHttpTestServer::Request&, int) {});
        closedPort = std::stoi(gone.Url("").substr(17));
    }
    // "http_status" and "status" are separate answers. A 404 with a body still has status 0, while
    // the empty 204 reply has -1. When no reply comes at all, the HTTP status reads 200, so only
    // the -1 shows the failure.
    struct Case {
        std::string url, result, httpStatus, status;
    } cases[] = {
        {server.Url("/missing"), "nope", "404", "0"},
        {server.Url("/empty"), "", "204", "-1"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "", "200", "-1"},
        {server.Url("/moved"), "hello world", "200", "0"},
        // A redirect to another scheme is not followed.
        {server.Url("/tofile"), "", "302", "-1"},
        // A server that speaks no TLS fails an https request: there is no
        // fall back to an unchecked or plain connection.
        {"https" + server.Url("/hello").substr(4), "", "200", "-1"},
    };
    std::vector<double> ids;
    // All requests are started before any is waited for, so replies may arrive in any order. The
    // ids keep the order of the cases, which is how the two are matched below.
    for (const Case& c : cases) ids.push_back(Real("http_get", {Str(c.url.c_str())}));
    ASSERT_TRUE(PumpUntil([&] { return AllFinal(ids); }));
    for (size_t i = 0; i < ids.size(); ++i) {
        const SeenEvent& e = *Final(ids[i]);
        EXPECT_EQ(e.fields.at("result"), cases[i].result) << cases[i].url;
        EXPECT_EQ(e.fields.at("http_status"), cases[i].httpStatus) << cases[i].url;
        EXPECT_EQ(e.fields.at("status"), cases[i].status) << cases[i].url;
    }
    // A redirect reports the headers of the reply it led to.
    EXPECT_EQ(Final(ids[3])->headers.count("X-Old"), 0u);
    EXPECT_NE(console.text.find("HttpError:"), std::string::npos);
}

TEST_F(Http, OtherSchemesAreRefusedWithoutARequest)
{
    // An unchanged next id at the end shows that a refused address never became a request. The
    // upper-case scheme is refused like the others, so the comparison is case sensitive.
    const int32_t next = AsyncRequest_PeekNextId();
    for (const char* url : {"ftp://example.com/x", "HTTP://example.com/", "file:///etc/passwd", "example.com"})
        EXPECT_EQ(Real("http_get", {Str(url)}), -1.0) << url;
    EXPECT_EQ(Real("http_get_file", {Str("ftp://x/"), Str("f.txt")}), -1.0);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(AsyncRequest_PeekNextId(), next);
}

TEST_F(Http, PostAndFullRequestsSendTheirMethodHeadersAndBody)
{
    CHttpTestServer server(Routes);
    const double post = Real("http_post_string", {Str(server.Url("/form").c_str()), Str("a=1&b=2")});
    // The map supplies the headers of the PUT request, while the POST string request has to add
    // its form content type by itself.
    const int32_t headers = DsMap_CreateFromPairs({{"X-Key", 0, "v"}, {"Content-Type", 0, "text/plain"}});
    const double put =
        Real("http_request", {Str(server.Url("/put").c_str()), Str("PUT"), vt::Real(headers), Str("payload")});
    ASSERT_TRUE(PumpUntil([&] { return AllFinal({post, put}); }));
    EXPECT_EQ(Final(post)->fields.at("result"), "POST|a=1&b=2");
    EXPECT_EQ(Final(put)->fields.at("result"), "PUT|payload");
    bool sawForm = false, sawKey = false;
    // Connections run in parallel, so the order of the stored requests is not fixed and they are
    // found by path.
    for (const auto& r : server.Requests()) {
        if (r.path == "/form")
            sawForm = r.headers.find("Content-Type: application/x-www-form-urlencoded") != std::string::npos;
        // Including the line break checks the whole value, not just its beginning.
        if (r.path == "/put") sawKey = r.headers.find("X-Key: v\r\n") != std::string::npos;
    }
    EXPECT_TRUE(sawForm);
    EXPECT_TRUE(sawKey);
}

TEST_F(Http, ReplyIntoABufferAndFromABuffer)
{
    CHttpTestServer server(Routes);
    // Only 4 bytes to begin with, so the 11 bytes of the reply fit only if the buffer grows. It is
    // still at position 0, which makes it the target of the reply and not a body to send.
    const int into = Buffer_Create(4, BUFFER_GROW, 1);
    const double fetch =
        Real("http_request", {Str(server.Url("/hello").c_str()), Str("GET"), vt::Real(-1), vt::Real(into)});
    // A buffer whose position is past 0 is sent as the body, up to its first zero.
    const int from = Buffer_Create(16, BUFFER_FIXED, 1);
    // Copies 11 bytes: "sent", the zero and "unsent". The seek to 4 then makes this a buffer to
    // send, and the zero cuts the body to "sent".
    Buffer_Get(from)->CopyIn("sent\0unsent", 11, 0, 11, 0);
    Buffer_Get(from)->Seek(BUFFER_SEEK_START, 4);
    const double send =
        Real("http_request", {Str(server.Url("/echo").c_str()), Str("POST"), vt::Real(-1), vt::Real(from)});
    ASSERT_TRUE(PumpUntil([&] { return AllFinal({fetch, send}); }));
    const SeenEvent& e = *Final(fetch);
    EXPECT_EQ(e.fields.at("result"), "11"); // the buffer's new position
    EXPECT_EQ(e.fields.at("sizeDownloaded"), "11");
    // The data pointer is fetched only now, because growing may have moved the buffer's memory.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(into)->GetData()), 11), "hello world");
    EXPECT_EQ(Final(send)->fields.at("result"), "POST|sent");
}

TEST_F(Http, ABufferDeletedBeforeTheReplyIsNotTouched)
{
    CHttpTestServer server(Routes);
    const int into = Buffer_Create(4, BUFFER_GROW, 1);
    const double id =
        Real("http_request", {Str(server.Url("/hello").c_str()), Str("GET"), vt::Real(-1), vt::Real(into)});
    // No frame has been pumped yet, so the buffer is gone before the reply can be delivered into
    // it. The request still finishes, with the result -1 in place of a position.
    Buffer_Delete(into);
    ASSERT_TRUE(PumpUntil([&] { return Final(id) != nullptr; }));
    EXPECT_EQ(Final(id)->fields.at("result"), "-1");
}

TEST_F(Http, GetFileWritesTheReplyIntoTheSaveArea)
{
    CHttpTestServer server(Routes);
    // Nothing here creates the two folders, so the request has to make them. The result is then
    // the full path of the file, not its contents.
    const double id = Real("http_get_file", {Str(server.Url("/hello").c_str()), Str("downloads/deep/page.txt")});
    ASSERT_TRUE(PumpUntil([&] { return Final(id) != nullptr; }));
    EXPECT_EQ(fa::ReadAll(save / "downloads/deep/page.txt"), "hello world");
    EXPECT_EQ(Final(id)->fields.at("result"), (save / "downloads/deep/page.txt").string());
    EXPECT_EQ(Final(id)->fields.at("status"), "0");
}

TEST_F(Http, NinthRequestWaitsForAWorkerAndAllAreDelivered)
{
    CHttpTestServer server(Routes);
    std::vector<double> ids;
    for (int i = 0; i < 9; ++i) ids.push_back(Real("http_get", {Str(server.Url("/hello").c_str())}));
    // No frame has run since the calls, so eight requests have a worker and the ninth is in the
    // waiting state. Pumping is what later gives it its turn.
    EXPECT_EQ(Http_RunningWorkers(), 8);
    ASSERT_NE(AsyncRequest_Find(int32_t(ids[8])), nullptr);
    EXPECT_EQ(AsyncRequest_Find(int32_t(ids[8]))->state, HTTP_STATE_WAIT_GET);
    ASSERT_TRUE(PumpUntil([&] { return AllFinal(ids); }));
    for (double id : ids) EXPECT_EQ(Final(id)->fields.at("result"), "hello world");
}

TEST_F(Http, ALongReplyWithoutLengthArrivesWhole)
{
    CHttpTestServer server(Routes);
    const double id = Real("http_get", {Str(server.Url("/big").c_str())});
    ASSERT_TRUE(PumpUntil([&] { return Final(id) != nullptr; }));
    // The whole text is compared, as a reply cut short could otherwise pass for complete: with no
    // length given, only the close marks its end.
    EXPECT_EQ(Final(id)->fields.at("result"), std::string(300000, 'b'));
}

TEST_F(Http, ProgressEventsWhileTheReplyArrives)
{
    // Declared before the server, so they are destroyed after it. The server's destructor waits
    // for the handler thread, which still uses all three.
    std::mutex lock;
    std::condition_variable cv;
    bool release = false;
    CHttpTestServer server([&](const CHttpTestServer::Request&, int s) {
        // Announces 20000 bytes but sends 5000, then holds back the rest. That keeps the request
        // unfinished until the test has seen a progress event.
        CHttpTestServer::Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + std::string(5000, 'p'));
        std::unique_lock<std::mutex> guard(lock);
        // The time limit lets the handler end even if the test fails before setting the flag; the
        // server's destructor would otherwise wait for it forever.
        cv.wait_for(guard, std::chrono::seconds(10), [&] { return release; });
        CHttpTestServer::Send(s, std::string(15000, 'q'));
    });
    const double id = Real("http_get", {Str(server.Url("/slow").c_str())});
    ASSERT_TRUE(PumpUntil([&] {
        for (const SeenEvent& e : Seen())
            if (e.fields.at("status") == "1" && e.fields.at("sizeDownloaded") == "5000") return true;
        return false;
    }));
    // The rest of the reply is still held back, so all events so far are progress events, and each
    // must already name the full length.
    for (const SeenEvent& e : Seen()) {
        EXPECT_EQ(e.fields.at("id"), std::to_string(int(id)));
        EXPECT_EQ(e.fields.at("contentLength"), "20000");
    }
    {
        // Changed under the lock, so that the handler cannot check the flag, miss the notification
        // and then sleep on.
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(PumpUntil([&] { return Final(id) != nullptr; }));
    EXPECT_EQ(Final(id)->fields.at("result").size(), 20000u);
}

TEST_F(Http, ARequestRemovedWhileItsWorkerRunsIsDroppedSafely)
{
    CHttpTestServer server(Routes);
    const double id = Real("http_get", {Str(server.Url("/big").c_str())});
    // Removed straight after the start, before any frame, so the worker finishes for a request
    // that is no longer in the list.
    AsyncRequest_Remove(AsyncRequest_Find(int32_t(id)));
    // Waiting for the worker count to reach 0 is needed because no event will come; only then does
    // an empty list prove that the reply was dropped.
    ASSERT_TRUE(PumpUntil([&] { return Http_RunningWorkers() == 0; }));
    EXPECT_TRUE(Seen().empty());
}

} // namespace

}  // namespace Http_test
