// The debugger link in one process: its server, the request framing, the
// malformed requests that close a connection, and the reads of data
// structures and buffers, through a test client over loopback.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/RValue.h"
#include "Code/VMTestUtil.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debugger/DebugTestClient.h"
#include "Debugger/Debugger.h"
#include "Networking/NetServer.h"
#include "Networking/NetSocket.h"

namespace DebugLink_test {

namespace {

// Client and server share one thread here: nothing reaches the runner until Pump polls its server,
// so each link test hands Pump to its client or calls it in a bounded loop. The fixture opens a
// server per test on a port the system picks, and clears the global debugger, breakpoint,
// data-structure and buffer state afterwards. Tests build a request as a command number followed
// by its parameters and read the reply field by field in wire order, so one missed or extra read
// shifts whatever comes after it. The breakpoint test works on its table directly, without a
// connection.
constexpr uint32_t kLoopback = 0x7F000001u;

// The server and the debug console are both reached through globals, so two of these tests cannot
// run at the same time in one process.
class DebugLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything that can fail: gtest still calls TearDown after a fatal failure in
        // SetUp, and TearDown puts this pointer back.
        m_savedDebug = Console_Debug();
        Console_SetDebug(&console);
        // Port 0 lets the system pick a free one, so the real number has to be read back before a
        // client can connect.
        ASSERT_EQ(Debugger_Open(kLoopback, 0), 0);
        port = Debugger_Port();
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        // The server is closed while the global state still points at it; assigning a blank
        // DebuggerState first would lose that pointer. The console is restored last, so the
        // earlier steps still have one to print to, and it must be restored because the fixture's
        // own console dies with the fixture.
        Debugger_Close();
        Breakpoint_Reset();
        DataStructures_FreeAll();
        Buffer_DeleteAll();
        Debugger_Get() = DebuggerState{};
        Console_SetDebug(m_savedDebug);
    }
    // One turn of the server, without effect when there is none. It is static so that its address
    // can be given to a test client as a plain function.
    static void Pump()
    {
        if (Debugger_Get().server) Debugger_Get().server->Poll();
    }
    // A status request: echo value and flags.
    static CDebugRequest Status(uint32_t echo = 7) { return CDebugRequest(1).U32(echo).S32(0); }

    vmtest::CTextConsole console;
    int port = 0;

private:
    tagIConsole* m_savedDebug = nullptr;
};

// Does the reply to a status request echo its value (the link still answers)?
bool Answers(CDebugTestClient& client, uint32_t echo)
{
    // Ask hands back a reader already past the 12-byte reply header, unlike Receive, so the first
    // word here is the paused flag. A reader that has failed by then counts as no answer, whatever
    // its next word would be.
    CReplyReader r = client.Ask(CDebugRequest(1).U32(echo).S32(0));
    r.U32();  // paused
    return !r.failed && r.U32() == echo;
}

} // namespace

// Checks the bound address from two sides: what getsockname reports for the listening socket, and
// whether a connection through another IPv4 address of the machine fails. On a machine with no
// such address the second part checks nothing.
TEST_F(DebugLink, ListensOnLoopbackOnlyAndAttaches)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ASSERT_EQ(getsockname(Debugger_Get().server->MainSocket()->m_handle, reinterpret_cast<sockaddr*>(&a), &n), 0);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), kLoopback);

    // Through another address of this machine nothing answers.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            // An interface may have no address at all, so the pointer is tested before the family
            // is read through it.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            CDebugTestClient outside(&Pump);
            EXPECT_FALSE(outside.Connect(port, text)) << text;
        }
        freeifaddrs(list);
    }

    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    EXPECT_TRUE(Debugger_Get().client != nullptr);
    EXPECT_TRUE(Answers(client, 1234));
    // No instance has been selected.
    CReplyReader r = client.Ask(CDebugRequest(15));
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    client.Close();
    // The server notices the close only by polling, so the loop runs it until the client pointer
    // clears, and gives up after 50 turns.
    for (int i = 0; i < 50 && Debugger_Get().client; ++i) Pump();
    EXPECT_EQ(Debugger_Get().client, nullptr);
}

TEST_F(DebugLink, UnknownCommandsAreReportedAndIgnored)
{
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    // The status request sent after the unknown command shows that the connection survived and
    // that no other reply came first. Requests on one connection arrive in order, so the console
    // line is already there when it is looked for.
    for (int32_t command : {0, 22, -1}) {
        client.Send(CDebugRequest(command));
        EXPECT_TRUE(Answers(client, 5)) << command;
        EXPECT_NE(console.Text().find("ProcessDebugPacket called with unknown command " + std::to_string(command)),
                  std::string::npos)
            << console.Text();
    }
}

// A request whose first segment ends inside its 12-byte header (the server
// reads that segment alone) is put together and answered.
TEST_F(DebugLink, ARequestSplitInsideItsHeaderIsAnswered)
{
    // The size word sits at offset 8, so a cut at 8 leaves it out entirely and a cut at 11 leaves
    // it one byte short. The echo differs per cut (41, 48, 51), which keeps one round's reply from
    // passing for another's.
    for (const size_t cut : {1u, 8u, 11u}) {
        SCOPED_TRACE("first segment of " + std::to_string(cut) + " bytes");
        CDebugTestClient client(&Pump);
        ASSERT_TRUE(client.Connect(port));
        const std::vector<uint8_t> bytes = Status(40 + uint32_t(cut)).Bytes();
        client.Send(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
        // Gives the server time to read the first segment by itself; sent back to back, the two
        // parts could arrive as one.
        for (int i = 0; i < 10; ++i) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        client.Send(std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(cut), bytes.end()));
        CReplyReader r(client.Receive());
        ASSERT_FALSE(r.bytes.empty()) << "the connection was closed";
        // Receive returns the reply with its 12-byte header, which has to be skipped by hand.
        r.Skip(12);
        r.U32();  // paused
        EXPECT_EQ(r.U32(), 40 + uint32_t(cut));
        client.Close();
        // Only one debugger can be attached at a time, so the server must let go of this client
        // before the next round connects.
        for (int i = 0; i < 20 && Debugger_Get().client; ++i) Pump();
    }
}

TEST_F(DebugLink, MalformedRequestsCloseOnlyTheirConnection)
{
    // A list the requests must leave alone.
    auto* list = new CDS_List();
    RValue v;
    RValue_SetReal(&v, 3);
    list->Add(&v);
    // The table now holds the pointer; the test does not delete the list, and TearDown's
    // DataStructures_FreeAll clears it.
    const int32_t listId = Ds_ListTable().Add(list);

    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Cut to its first 12 bytes, with the size word set to the same 12. The stated size therefore
    // matches what is sent, and only its being too small can get the request refused.
    auto shortHeader = CDebugRequest(1).Bytes();
    shortHeader.resize(12);
    const uint32_t twelve = 12;
    std::memcpy(shortHeader.data() + 8, &twelve, 4);
    // Most rows announce more than they carry, such as 1000 instances with one id following. The
    // breakpoint count 0x40000000 also wraps to 0 in 32 bits when multiplied by any entry size
    // divisible by 4, so a bound computed that way would not catch it. The batch inside a batch is
    // complete in length and is refused for its nesting.
    const std::vector<Row> rows = {
        {"size smaller than the header", shortHeader},
        {"not a request at all", std::vector<uint8_t>(40, 0x41)},
        {"status without its parameters", CDebugRequest(1).Bytes()},
        {"instance count past the payload", CDebugRequest(7).U32(1000).U32(100001).Bytes()},
        {"breakpoint condition past the payload", CDebugRequest(9).U32(1).U64(0x1000).U32(1).U32(64).Bytes()},
        {"breakpoint count past the payload", CDebugRequest(9).U32(0x40000000).Bytes()},
        {"batch count past the payload", CDebugRequest(19).U32(500).S32(15).Bytes()},
        {"batch holding a batch", CDebugRequest(19).U32(1).S32(19).U32(0).Bytes()},
        {"data-structure page count past the payload", CDebugRequest(13).U32(3).U32(0).U32(0).S32(-1).Bytes()},
        {"cell write with a string past the payload",
         CDebugRequest(17).U32(0).U32(0).U32(0).U32(0).U32(1).U32(4000).Bytes()},
        {"watch name longer than the request", CDebugRequest(10).U32(1).U32(1).U32(9999).Bytes()},
        {"step without its mode", CDebugRequest(6).Bytes()},
        {"buffer count past the payload", CDebugRequest(16).U32(2).S32(0).U32(0).Bytes()},
    };
    for (const Row& row : rows) {
        CDebugTestClient bad(&Pump);
        ASSERT_TRUE(bad.Connect(port)) << row.what;
        bad.Send(row.bytes);
        EXPECT_TRUE(bad.Closed()) << row.what;
        // The bad client has seen its connection close; this waits for the server's side to be
        // cleared as well, since the next client could otherwise be turned away.
        for (int i = 0; i < 20 && Debugger_Get().client; ++i) Pump();
        EXPECT_EQ(Debugger_Get().client, nullptr) << row.what;
        // The server goes on: a new debugger attaches and is answered.
        CDebugTestClient good(&Pump);
        ASSERT_TRUE(good.Connect(port)) << row.what;
        EXPECT_TRUE(Answers(good, 99)) << row.what;
        good.Close();
        for (int i = 0; i < 20 && Debugger_Get().client; ++i) Pump();
        EXPECT_FALSE(Debugger_Get().paused) << row.what;
    }
    // The cell-write row is aimed at a list, so the same pointer, size and value must still be
    // found after all the rows.
    ASSERT_EQ(Ds_ListTable().Get(listId), list);
    EXPECT_EQ(list->Size(), 1);
    EXPECT_EQ(list->ValueAt(0)->val, 3);
}

// A debugger that closes and connects again at once, with no poll of the
// runner between, is served; a second one while the first is attached is
// still refused with "BR:BYE".
TEST_F(DebugLink, AReconnectRightAfterACloseIsServed)
{
    CDebugTestClient first(&Pump);
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(Answers(first, 5));
    // Nothing is pumped between Close and Connect here, so the server may meet the new connection
    // while it still holds the old one. The echoes 10, 11 and 12 differ from the 3 left unanswered
    // in the last round, so a stale reply would not match.
    for (int round = 0; round < 3; ++round) {
        // The last round leaves a request unanswered as it goes.
        if (round == 2) first.Send(Status(3));
        first.Close();
        ASSERT_TRUE(first.Connect(port)) << "round " << round;
        EXPECT_TRUE(Answers(first, uint32_t(10 + round))) << "round " << round;
    }

    // A bare socket is used because the refusal is plain text, not a framed reply. The connect
    // completes without a poll, since the system finishes the handshake for a listening socket.
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(kLoopback);
    ASSERT_EQ(connect(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::string got;
    for (int i = 0; i < 400 && got.size() < 6; ++i) {
        Pump();
        char b[16];
        // The read must not block: the server runs on this same thread, and a waiting recv would
        // keep Pump from ever sending the text. The loop ends at the 6 bytes of "BR:BYE", or after
        // 400 tries with pauses of 5 ms, about two seconds.
        const ssize_t n = recv(other, b, sizeof b, MSG_DONTWAIT);
        if (n > 0) got.append(b, size_t(n));
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(other);
    EXPECT_EQ(got, "BR:BYE");
    EXPECT_TRUE(Answers(first, 77));
}

TEST_F(DebugLink, ABatchAnswersEachCommandAfterOneHeader)
{
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    // Inside a batch a command is just its number and parameters, with no header of its own: 15
    // has none, and 16 carries a count of 1, the buffer id 42 and page 0. The reply repeats each
    // command number before that command's answer.
    CReplyReader r = client.Ask(CDebugRequest(19).U32(2).S32(15).S32(16).U32(1).S32(42).U32(0));
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 15u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);  // no selected instance
    EXPECT_EQ(r.U32(), 16u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 42u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);  // buffer 42 does not exist: the reply goes on
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_FALSE(r.failed);
}

TEST_F(DebugLink, DataStructurePagesAndCellWrites)
{
    // Entry i holds the real number i, so a page can be checked against its index.
    auto makeList = [](int n) {
        auto* l = new CDS_List();
        for (int i = 0; i < n; ++i) {
            RValue v;
            RValue_SetReal(&v, i);
            l->Add(&v);
        }
        return Ds_ListTable().Add(l);
    };
    const int32_t small = makeList(3), large = makeList(60);
    const int32_t grid20 = Ds_GridTable().Add(new CDS_Table(20, 20));
    const int32_t grid21 = Ds_GridTable().Add(new CDS_Table(21, 20));
    auto* queue = new CDS_Queue();
    RValue q;
    RValue_SetReal(&q, 8);
    queue->Enqueue(&q);
    queue->Enqueue(&q);
    const int32_t queueId = Ds_QueueTable().Add(queue);

    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    // Five queries of kind, id and start, where kind 0 is a list and 5 a grid. The answers come
    // back in the same order in one reply.
    CReplyReader r = client.Ask(CDebugRequest(13)
                                    .U32(5)
                                    .U32(0).U32(uint32_t(small)).S32(-1)
                                    .U32(0).U32(uint32_t(large)).S32(-1)
                                    .U32(0).U32(uint32_t(large)).S32(70)
                                    .U32(5).U32(uint32_t(grid20)).S32(-1)
                                    .U32(5).U32(uint32_t(grid21)).S32(-1));
    ASSERT_EQ(r.U32(), 5u);
    // A short list with start -1 comes whole.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), uint32_t(small));
    // The start is reported as 0 although -1 was asked for; the total and the number of entries
    // sent follow.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.U32(), uint32_t(VALUE_REAL));
        EXPECT_EQ(r.F64(), i);
    }
    // A longer one sends only its total.
    r.U32(), r.U32(), r.U32();
    EXPECT_EQ(r.U32(), 60u);
    EXPECT_EQ(r.U32(), 0u);
    // A start past the end: a negative page count and no entries.
    r.U32(), r.U32();
    EXPECT_EQ(r.U32(), 70u);
    EXPECT_EQ(r.U32(), 60u);
    // The count is the total minus the start, 60 - 70 = -10, so it has to be read as signed.
    EXPECT_EQ(r.S32(), -10);
    // A 20 x 20 grid is sent whole, a 21 x 20 one only as its size.
    r.U32(), r.U32(), r.U32();
    EXPECT_EQ(r.U32(), 20u);
    EXPECT_EQ(r.U32(), 20u);
    EXPECT_EQ(r.U32(), 20u);
    // 20 x 20 = 400 cells of a 4-byte kind and an 8-byte value; they must be read past to reach
    // the next answer.
    for (int i = 0; i < 400; ++i) {
        r.U32();
        r.F64();
    }
    r.U32(), r.U32(), r.U32();
    EXPECT_EQ(r.U32(), 21u);
    EXPECT_EQ(r.U32(), 20u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_FALSE(r.failed);

    // Cell writes: inside the queue, at its entry count, into the list, a bad id.
    struct Cell {
        uint32_t kind;
        int32_t id, index;
        uint32_t expected;
    };
    // The queue has two entries, so index 1 is its last and index 2 is refused. Id 77 names no
    // list and 9 is not an accepted kind; both are answered with 0 and the connection stays
    // usable.
    for (const Cell& c : {Cell{3, queueId, 1, 1}, Cell{3, queueId, 2, 0}, Cell{0, small, 2, 1}, Cell{0, 77, 0, 0},
                          Cell{9, small, 0, 0}}) {
        CReplyReader w = client.Ask(
            CDebugRequest(17).U32(c.kind).S32(c.id).S32(c.index).U32(0).U32(1).String("written"));
        EXPECT_EQ(w.U32(), c.expected) << c.kind << " " << c.index;
    }
    EXPECT_STREQ(RValue_GetText(Ds_ListTable().Get(small)->ValueAt(2)), "written");
    // A queue index counts from the first live entry, not from the start of the storage.
    EXPECT_STREQ(RValue_GetText(&queue->m_storage[queue->m_first + 1]), "written");
    EXPECT_EQ(queue->Size(), 2);
}

TEST_F(DebugLink, BufferPagesEndWithTheLastPartialPage)
{
    const int id = Buffer_Create(2500, BUFFER_FIXED, 1);
    IBuffer* b = Buffer_Get(id);
    for (int i = 0; i < 2500; ++i) b->GetData()[i] = uint8_t(i);
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    // Pages are 1024 bytes: page 1 covers 1024 to 2047. Page 9 would start far past the end, so
    // the last page is sent instead, from 2048 with 2500 - 2048 = 452 bytes.
    for (uint32_t page : {1u, 9u}) {
        CReplyReader r = client.Ask(CDebugRequest(16).U32(1).S32(id).U32(page));
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), uint32_t(id));
        EXPECT_EQ(r.U32(), 2500u);
        r.U32(), r.U32(), r.U32();
        // Declarators in one declaration are evaluated left to right, so the offset is read before
        // the length.
        const uint32_t offset = r.U32(), length = r.U32();
        EXPECT_EQ(offset, page == 1 ? 1024u : 2048u);
        EXPECT_EQ(length, page == 1 ? 1024u : 452u);
        // Fatal on purpose: the next check indexes the byte array and needs the page's bytes to be
        // there.
        ASSERT_EQ(r.Left(), length);
        EXPECT_EQ(r.bytes[r.at], uint8_t(offset));
    }
}

// Runs without the fixture, so it resets the process-wide table itself, before and after.
TEST(Breakpoints, OneEntryPerAddressAndAFullTableTakesNoMore)
{
    Breakpoint_Reset();
    Breakpoint_Add(0x100, nullptr, 0);
    Breakpoint_Add(0x100, nullptr, 0);
    EXPECT_EQ(Breakpoint_UsedCount(), 1);
    // 0x100 already holds one slot, so the 300 new addresses overfill the table and the last,
    // 0x112B, finds no room. Removing 0x100 then frees exactly the slot that 0x5000 takes.
    for (uint64_t a = 0; a < 300; ++a) Breakpoint_Add(0x1000 + a, nullptr, 0);
    EXPECT_EQ(Breakpoint_UsedCount(), kBreakpointCount);
    EXPECT_EQ(Breakpoint_FindByAddress(0x1000 + 299), nullptr);
    Breakpoint_Remove(0x100);
    Breakpoint_Add(0x5000, nullptr, 0);
    EXPECT_NE(Breakpoint_FindByAddress(0x5000), nullptr);
    Breakpoint_Reset();
    EXPECT_EQ(Breakpoint_FindByAddress(0x5000), nullptr);
}

} // namespace DebugLink_test
