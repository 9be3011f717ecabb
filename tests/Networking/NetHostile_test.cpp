// A test peer that does what no engine client would: broken headers, sizes
// that cannot be taken, frames that never finish, a server that never
// replies, and connections opened and dropped by the thousand. Each gives
// the data, the close or the failure it should, and the runner goes on.
#include "Networking/NetFixture.h"
#include "Networking/NetFrame.h"
#include "Networking/NetServer.h"

namespace NetHostile_test {

namespace {

// Adds the login exchange that the framed cases start from: the server's greeting, the peer's
// answer, the server's reply, then the connect event (type 1) that names the accepted slot. Server
// and peer share one thread, and it works because the peer's Receive steps the network whenever it
// has nothing to read. Failures here are EXPECTs, as an ASSERT cannot be used in a function that
// returns a value, so callers check for a slot of -1.
class NetHostile : public CNetTest {
protected:
    // A server and a peer that has logged in to it; the accepted slot.
    int LoggedIn(CTestPeer& peer, int* serverSlot = nullptr)
    {
        const int port = FreePort();
        const double server = Num("network_create_server", {vt::Real(0), vt::Real(port), vt::Real(8)});
        if (serverSlot) *serverSlot = int(server);
        EXPECT_TRUE(peer.Connect(port));
        EXPECT_EQ(peer.Receive(kNetGreetingSize).size(), size_t(kNetGreetingSize));
        peer.Send(std::string(reinterpret_cast<const char*>(kNetAnswer), kNetAnswerSize));
        EXPECT_EQ(peer.Receive(kNetReplySize).size(), size_t(kNetReplySize));
        EXPECT_TRUE(PumpUntil([] { return OfType(1).size() >= 1; }));
        const int slot = OfType(1).empty() ? -1 : OfType(1)[0].Int("socket");
        // Drops the connect event, so that a test sees only what its own bytes cause.
        Events().clear();
        return slot;
    }
};

TEST_F(NetHostile, EachHostileStreamGivesItsResultOrACleanClose)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool closeAfter;                   // the peer closes once it has sent
        std::vector<std::string> payloads;  // data events expected
        bool disconnected;                 // the server drops the client
    };
    // Bytes that are no packet arrive whole, header included: the wrong magic case gives all 15
    // bytes. A size of 0 still gives one data event, with an empty payload. The last case promises
    // 100 bytes, sends 10 and closes, so the partial frame must give no data event, only the
    // disconnect.
    const std::vector<Case> cases = {
        {"short header", "abc", false, {"abc"}, false},
        {"wrong magic", Words({0x12345678, 12, 3}) + "xyz", false, {Words({0x12345678, 12, 3}) + "xyz"}, false},
        {"size 0", Words({kNetPacketMagic, 12, 0}), false, {""}, false},
        {"size 2^31", Words({kNetPacketMagic, 12, 0x80000000u}) + "abc", false, {}, true},
        {"size 2^32-1", Words({kNetPacketMagic, 12, 0xFFFFFFFFu}), false, {}, true},
        {"size larger than sent", Words({kNetPacketMagic, 12, 100}) + "only ten b", true, {}, true},
    };
    for (const Case& c : cases) {
        // Ends the previous case's server before LoggedIn makes another on a new port. Its events
        // are cleared after the shutdown, so none raised by it is counted here.
        Network_Shutdown();
        Events().clear();
        CTestPeer peer;
        const int slot = LoggedIn(peer);
        ASSERT_GE(slot, 0) << c.name;
        peer.Send(c.bytes);
        if (c.closeAfter) peer.Close();
        if (c.disconnected) {
            EXPECT_TRUE(PumpUntil([] { return OfType(2).size() >= 1; })) << c.name;
            EXPECT_EQ(NetSlot_Used(slot), nullptr) << c.name;
            // Only a peer that is still open can observe the close. After its own Close the
            // descriptor is -1, which poll ignores, and Closed would just run out its time.
            if (!c.closeAfter) {
                EXPECT_TRUE(peer.Closed()) << c.name;
            }
        } else {
            EXPECT_TRUE(PumpUntil([&] { return OfType(3).size() >= c.payloads.size(); })) << c.name;
            // Steps on after the expected number of events, so that a surplus one would be caught
            // by the comparison below.
            Pump(10);
        }
        std::vector<std::string> got;
        for (const NetEvent& e : OfType(3)) got.push_back(e.payload);
        EXPECT_EQ(got, c.payloads) << c.name;
    }
}

TEST_F(NetHostile, AServerThatNeverRepliesTimesTheHandshakeOut)
{
    // A listener that accepts and greets but never sends the reply.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so bind picks a free one and getsockname reads it back. The listener
    // stays open, so the port cannot be taken in between.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    listen(listener, 4);
    socklen_t n = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    const int port = ntohs(a.sin_port);

    // Both settings are made before the first client exists, so both passes run under them.
    Num("network_set_config", {vt::Real(0), vt::Real(300)});
    Num("network_set_config", {vt::Real(1), vt::Real(1)});
    // The first pass stays silent after accepting and the second sends the greeting. Both must end
    // in a type 4 event with succeeded at 0, so getting halfway through the handshake does not
    // count as a connection.
    for (bool greet : {false, true}) {
        Events().clear();
        const double client = Num("network_create_socket", {vt::Real(0)});
        EXPECT_EQ(Num("network_connect", {vt::Real(client), S("127.0.0.1"), vt::Real(port)}), 0);
        CTestPeer accepted;
        ASSERT_TRUE(PumpUntil([&] {
            const int s = accept(listener, nullptr, nullptr);
            // The peer now owns the descriptor and closes it at the end of the pass. Until then
            // the connection stays open, so the failure cannot come from this side closing it.
            if (s >= 0) accepted.Adopt(s);
            return s >= 0;
        }));
        if (greet) accepted.Send(std::string(reinterpret_cast<const char*>(kNetGreeting), kNetGreetingSize));
        ASSERT_TRUE(PumpUntil([] { return OfType(4).size() >= 1; }, 5000)) << greet;
        EXPECT_EQ(OfType(4)[0].Int("succeeded"), 0);
        if (greet) {
            // The client's answer was sent before it gave up, and it is still waiting in this
            // socket's receive buffer.
            EXPECT_EQ(accepted.Receive(kNetAnswerSize).size(), size_t(kNetAnswerSize));
        }
        // The slot stays, without a handle: sends fail.
        const int buffer = MakeBuffer("x");
        EXPECT_LT(Num("network_send_packet", {vt::Real(client), vt::Real(buffer), vt::Real(1)}), 0);
    }
    close(listener);
}

TEST_F(NetHostile, TenThousandConnectionsOpenedAndDroppedLeaveNothingBehind)
{
    const int port = FreePort();
    // A raw server needs no login, so a bare TCP connection counts as a client.
    const int serverSlot = int(Num("network_create_server_raw", {vt::Real(0), vt::Real(port), vt::Real(8)}));
    ASSERT_GE(serverSlot, 0);
    zuServer* server = NetSlot_Get(serverSlot)->server;
    int connects = 0, disconnects = 0;
    // Each comparison adds 0 or 1, so both totals are kept as the events arrive.
    OnEvent() = [&](const NetEvent& e) {
        connects += e.Int("type") == 1;
        disconnects += e.Int("type") == 2;
    };
    // Four at a time stays below the server's limit of 8, and 2500 rounds make the 10000
    // connections.
    constexpr int kBatch = 4;
    for (int round = 0; round < 10000 / kBatch; ++round) {
        CTestPeer peers[kBatch];
        for (CTestPeer& p : peers) ASSERT_TRUE(p.Connect(port));
        // All four must be accepted before any closes, and all must be gone before the next round.
        // This gives each connection its own connect and disconnect event and keeps the client
        // count from building up.
        ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == kBatch; })) << round;
        for (CTestPeer& p : peers) p.Close();
        ASSERT_TRUE(PumpUntil([&] { return server->ClientCount() == 0; })) << round;
    }
    EXPECT_EQ(connects, 10000);
    EXPECT_EQ(disconnects, 10000);
    int used = 0;
    for (int i = 0; i < kNetSlotCount; ++i) used += NetSlot_Used(i) != nullptr;
    // The one slot left is the server's own; the slots of all accepted clients have been given
    // back.
    EXPECT_EQ(used, 1);
}

} // namespace

}  // namespace NetHostile_test
