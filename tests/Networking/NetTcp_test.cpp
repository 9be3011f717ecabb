// A server and a client made by the network builtins in one process: the
// handshake, framed and raw packets both ways, the events each side sees,
// disconnection, refusal by a full server and a failed login.
#include "Networking/NetFixture.h"
#include "Networking/NetFrame.h"

namespace NetTcp_test {

namespace {

class NetTcp : public CNetTest {};

TEST_F(NetTcp, HandshakePacketsAndDisconnectReachBothSidesAsEvents)
{
    const int port = FreePort();
    const double server = Num("network_create_server", {vt::Real(0), vt::Real(port), vt::Real(4)});
    ASSERT_GE(server, 0);
    const double client = Num("network_create_socket", {vt::Real(0)});
    ASSERT_GE(client, 0);
    // The blocking connect polls this process's server while it waits.
    ASSERT_EQ(Num("network_connect", {vt::Real(client), S("127.0.0.1"), vt::Real(port)}), 0);

    const auto connects = OfType(1);
    ASSERT_EQ(connects.size(), 1u);
    const NetEvent& c = connects[0];
    // The event's id is the listening server's slot; the new connection has a slot of its own,
    // given in "socket", and that is the one to send to.
    EXPECT_EQ(c.Int("id"), int(server));
    EXPECT_EQ(c.Int("port"), port);
    EXPECT_EQ(c.Key("ip"), "127.0.0.1");
    EXPECT_GT(c.Int("other_port"), 0);
    const int accepted = c.Int("socket");
    EXPECT_NE(accepted, int(server));
    EXPECT_NE(accepted, int(client));

    // Client to server: the header is taken off; several packets in one
    // poll each arrive whole.
    const int hello = MakeBuffer("hello server");
    // 12 bytes of payload plus the 12-byte header make 24; the next send gives 5 + 12 = 17.
    EXPECT_EQ(Num("network_send_packet", {vt::Real(client), vt::Real(hello), vt::Real(12)}), 24);
    const int second = MakeBuffer("again");
    EXPECT_EQ(Num("network_send_packet", {vt::Real(client), vt::Real(second), vt::Real(5)}), 17);
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 2; }));
    auto data = OfType(3);
    EXPECT_EQ(data[0].payload, "hello server");
    EXPECT_EQ(data[0].Int("size"), 12);
    // Data is reported under the accepted slot, not the server's, and the port is the one the
    // server listens on, not the client's own.
    EXPECT_EQ(data[0].Int("id"), accepted);
    EXPECT_EQ(data[0].Key("ip"), "127.0.0.1");
    EXPECT_EQ(data[0].Int("port"), port);
    EXPECT_EQ(data[1].payload, "again");

    // Server to client through the accepted socket's slot, framed then raw.
    Events().clear();
    const int reply = MakeBuffer("welcome");
    EXPECT_EQ(Num("network_send_packet", {vt::Real(accepted), vt::Real(reply), vt::Real(7)}), 19);
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 1; }));
    EXPECT_EQ(OfType(3)[0].payload, "welcome");
    EXPECT_EQ(OfType(3)[0].Int("id"), int(client));
    EXPECT_EQ(OfType(3)[0].Int("port"), port);

    Events().clear();
    const int raw = MakeBuffer("raw bytes as sent");
    // 17 is the length of the text alone, as a raw send adds no header. The bytes do not start
    // with one either, so the client gets them as they are.
    EXPECT_EQ(Num("network_send_raw", {vt::Real(accepted), vt::Real(raw), vt::Real(17)}), 17);
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 1; }));
    EXPECT_EQ(OfType(3)[0].payload, "raw bytes as sent");

    // Sizes beyond the buffer and bad ids are refused, nothing sent.
    EXPECT_EQ(Num("network_send_packet", {vt::Real(client), vt::Real(hello), vt::Real(1000)}), -1);
    EXPECT_EQ(Num("network_send_packet", {vt::Real(1023), vt::Real(hello), vt::Real(3)}), -1);
    EXPECT_EQ(Num("network_send_raw", {vt::Real(client), vt::Real(9999), vt::Real(3)}), -1);

    // The client goes: the server reports the disconnect; the client's own
    // destroy posts nothing.
    Events().clear();
    Call("network_destroy", {vt::Real(client)});
    ASSERT_TRUE(PumpUntil([] { return OfType(2).size() >= 1; }));
    const NetEvent d = OfType(2)[0];
    EXPECT_EQ(d.Int("id"), int(server));
    EXPECT_EQ(d.Int("socket"), accepted);
    EXPECT_EQ(d.Key("ip"), "127.0.0.1");
    // One event in all: the server's disconnect, with none for the client that was destroyed.
    EXPECT_EQ(Events().size(), 1u);
    // Its slot is free again.
    EXPECT_EQ(NetSlot_Used(accepted), nullptr);
}

TEST_F(NetTcp, NonBlockingConnectReportsItsOutcomeAsAnEvent)
{
    const int port = FreePort();
    const double server = Num("network_create_server", {vt::Real(0), vt::Real(port), vt::Real(4)});
    ASSERT_GE(server, 0);
    // Setting 1 with value 1 makes connects non-blocking. From here on, 0 from network_connect
    // means that the attempt has started, and the outcome comes later as an event of type 4.
    EXPECT_EQ(Num("network_set_config", {vt::Real(1), vt::Real(1)}), 0);
    const double client = Num("network_create_socket", {vt::Real(0)});
    EXPECT_EQ(Num("network_connect", {vt::Real(client), S("localhost"), vt::Real(port)}), 0);
    // The outcome is posted by polling, so nothing may be there straight after the call.
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(PumpUntil([] { return OfType(4).size() >= 1; }));
    const NetEvent r = OfType(4)[0];
    EXPECT_EQ(r.Int("succeeded"), 1);
    EXPECT_EQ(r.Int("socket"), int(client));
    EXPECT_EQ(r.Int("id"), int(client));
    EXPECT_EQ(r.Key("ip"), "127.0.0.1");
    EXPECT_EQ(r.Int("port"), port);
    // The client's success comes after the handshake, so the server's own connect event has been
    // posted by then.
    EXPECT_EQ(OfType(1).size(), 1u);

    // A port nobody listens on fails at once, not at the time-out.
    Events().clear();
    const double lost = Num("network_create_socket", {vt::Real(0)});
    // The call gives 0 here too, although the connect is going to fail; "succeeded" in the event
    // is what tells the two cases apart.
    EXPECT_EQ(Num("network_connect_raw", {vt::Real(lost), S("127.0.0.1"), vt::Real(FreePort())}), 0);
    ASSERT_TRUE(PumpUntil([] { return OfType(4).size() >= 1; }, 3000));
    EXPECT_EQ(OfType(4)[0].Int("succeeded"), 0);
}

TEST_F(NetTcp, RawServerReportsTheConnectAtAcceptAndTakesTheFirstBytesAsData)
{
    const int port = FreePort();
    const double server = Num("network_create_server_raw", {vt::Real(0), vt::Real(port), vt::Real(2)});
    ASSERT_GE(server, 0);
    CTestPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    // The peer has sent nothing yet. A framed server would hold this event back until its greeting
    // had been answered.
    ASSERT_TRUE(PumpUntil([] { return OfType(1).size() >= 1; }));
    peer.Send("GET / HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 1; }));
    EXPECT_EQ(OfType(3)[0].payload, "GET / HTTP/1.0\r\n\r\n");
    // No greeting was sent to a raw client.
    EXPECT_EQ(peer.Receive(1, 50), "");
}

TEST_F(NetTcp, AFullServerRefusesTheNewcomerWithoutAnEvent)
{
    const int port = FreePort();
    const double server = Num("network_create_server", {vt::Real(0), vt::Real(port), vt::Real(1)});
    ASSERT_GE(server, 0);
    CTestPeer first;
    ASSERT_TRUE(first.Connect(port));
    // Reading the greeting first makes sure that the server has accepted this peer and given it
    // the only place before the second one connects.
    EXPECT_EQ(first.Receive(kNetGreetingSize), std::string(reinterpret_cast<const char*>(kNetGreeting), 18));
    CTestPeer second;
    // The connect itself succeeds, because the system completes it for a listening port before the
    // server accepts. The refusal shows only in the bytes that follow and in the close.
    ASSERT_TRUE(second.Connect(port));
    EXPECT_EQ(second.Receive(6), "BR:BYE");
    EXPECT_TRUE(second.Closed());
    // The first one never answered the greeting: no connect event yet, and
    // when it leaves there is no disconnect event either.
    first.Close();
    // Polls a fixed number of times, since the point is that no event comes.
    Pump(20);
    EXPECT_TRUE(Events().empty());
}

TEST_F(NetTcp, AWrongAnswerToTheGreetingFailsTheLoginAndClosesOnlyThatClient)
{
    const int port = FreePort();
    ASSERT_GE(Num("network_create_server", {vt::Real(0), vt::Real(port), vt::Real(4)}), 0);
    CTestPeer bad;
    ASSERT_TRUE(bad.Connect(port));
    ASSERT_EQ(bad.Receive(kNetGreetingSize).size(), 18u);
    // Sent only after the greeting has been read in full, so the server is waiting for the answer
    // and takes these words as one.
    bad.Send(Words({1, 2, 16, 0}));
    EXPECT_TRUE(bad.Closed());
    EXPECT_TRUE(Events().empty());

    // A right answer still logs in afterwards.
    CTestPeer good;
    ASSERT_TRUE(good.Connect(port));
    ASSERT_EQ(good.Receive(kNetGreetingSize).size(), 18u);
    good.Send(std::string(reinterpret_cast<const char*>(kNetAnswer), kNetAnswerSize));
    // The order of a login: greeting, answer, reply, and then the connect event on the server's
    // side.
    EXPECT_EQ(good.Receive(kNetReplySize), std::string(reinterpret_cast<const char*>(kNetReply), kNetReplySize));
    ASSERT_TRUE(PumpUntil([] { return OfType(1).size() >= 1; }));
}

TEST_F(NetTcp, DestroyingAServerLeavesItsClientsConnectedAsPlainSockets)
{
    const int port = FreePort();
    const double server = Num("network_create_server_raw", {vt::Real(0), vt::Real(port), vt::Real(4)});
    CTestPeer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(PumpUntil([] { return OfType(1).size() >= 1; }));
    const int accepted = OfType(1)[0].Int("socket");
    Call("network_destroy", {vt::Real(server)});
    ASSERT_NE(NetSlot_Used(accepted), nullptr);
    // 0 marks a slot that belongs to no server. Were the old link left in place, the connection
    // would still refer to a server that is gone.
    EXPECT_EQ(NetSlot_Used(accepted)->serverClient, 0);
    Events().clear();
    // A header with magic, size 12 and payload size 3. It is taken off although the connection was
    // accepted by a raw server, and the data comes under the same slot as before.
    peer.Send(Words({kNetPacketMagic, 12, 3}) + "abc");
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 1; }));
    EXPECT_EQ(OfType(3)[0].payload, "abc");
    EXPECT_EQ(OfType(3)[0].Int("id"), accepted);
}

TEST_F(NetTcp, ArgumentChecksOfTheBuiltins)
{
    // The client limit is checked at both ends: 1015 is too many and 0 too few. Each gives -1 and
    // its own message.
    EXPECT_EQ(Num("network_create_server", {vt::Real(0), vt::Real(FreePort()), vt::Real(1015)}), -1);
    EXPECT_EQ(Error_LastRuntimeMessage(),
              std::string("Maximum number of clients for server must be less than 1014 on this platform"));
    EXPECT_EQ(Num("network_create_server", {vt::Real(0), vt::Real(FreePort()), vt::Real(0)}), -1);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("Maximum number of clients for server cannot be less than 1"));
    // The two refusals differ: a negative index reports an error and returns 0, while 700, in
    // range but not in use, returns -1. A result of 0 alone therefore does not prove a connection.
    EXPECT_EQ(Num("network_connect", {vt::Real(-1), S("127.0.0.1"), vt::Real(1)}), 0);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("Illegal socket index"));
    EXPECT_EQ(Num("network_connect_raw", {vt::Real(700), S("127.0.0.1"), vt::Real(1)}), -1);
    EXPECT_EQ(Num("network_set_config", {vt::Real(9), vt::Real(1)}), -1);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("network_set_config : unknown parameter"));
    // Hard close on an id not in use, or on a server, does nothing.
    EXPECT_EQ(Num("network_set_config", {vt::Real(4), vt::Real(5)}), 0);
    const double server = Num("network_create_server", {vt::Real(0), vt::Real(FreePort()), vt::Real(1)});
    EXPECT_EQ(Num("network_set_config", {vt::Real(4), vt::Real(server)}), 0);
    EXPECT_EQ(Num("network_set_timeout", {vt::Real(900), vt::Real(10), vt::Real(10)}), 0);
    // Bluetooth is reported and still gets a slot.
    EXPECT_GE(Num("network_create_socket", {vt::Real(2)}), 0);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("Error: Bluetooth not yet implemented"));
    // A name is looked up, a numeric address comes back unchanged and a failed lookup gives an
    // empty string. The .invalid domain is reserved, so that name should not resolve anywhere.
    EXPECT_EQ(Text("network_resolve", {S("localhost")}), "127.0.0.1");
    EXPECT_EQ(Text("network_resolve", {S("10.1.2.3")}), "10.1.2.3");
    EXPECT_EQ(Text("network_resolve", {S("no-such-host.invalid")}), "");
}

TEST_F(NetTcp, TheSlotTableHoldsAtMost1024SocketsAndServers)
{
    // Slots are handed out from the lowest free one, so on an empty table the result equals the
    // loop counter. A slot left in use by an earlier test would break this.
    for (int i = 0; i < kNetSlotCount; ++i) ASSERT_EQ(Num("network_create_socket", {vt::Real(0)}), i);
    EXPECT_EQ(Num("network_create_socket", {vt::Real(0)}), -1);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("Cannot allocate any more sockets"));
    // Servers draw on the same table as sockets, so a full one stops them too, with a message
    // worded slightly differently.
    EXPECT_EQ(Num("network_create_server", {vt::Real(0), vt::Real(FreePort()), vt::Real(4)}), -1);
    EXPECT_EQ(Error_LastRuntimeMessage(), std::string("Cannot allocate anymore sockets"));
    Call("network_destroy", {vt::Real(500)});
    // Slot 500 is the only free one, so the new socket has to get it, even though it is UDP and
    // the old one was TCP.
    EXPECT_EQ(Num("network_create_socket", {vt::Real(1)}), 500);
}

} // namespace

}  // namespace NetTcp_test
