// Reliable datagrams between two sockets through a loopback relay that
// loses, holds back and damages datagrams: every payload arrives once, the
// damaged and repeated ones are dropped, and the sender keeps nothing once
// all is acknowledged.
#include <set>

#include "Networking/NetFixture.h"
#include "Networking/NetFrame.h"
#include "Networking/Reliable.h"
#include "Support/Crc32.h"

namespace NetReliable_test {

namespace {

class NetReliable : public CNetTest {};

// Binds to port 0, since the zeroed address leaves sin_port unset, so the system picks a free
// port; getsockname then reads the choice back for the caller in host byte order. The descriptor
// passes to the caller, who has to close it.
int BoundUdp(int* port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    *port = ntohs(a.sin_port);
    return s;
}

// An empty string still sends a datagram, one with no payload, and the tests below rely on that.
// The port is taken in host byte order.
void SendTo(int s, int port, const std::string& bytes)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// Forwards between two ports: the first copy of every fourth data id is
// lost, the first copy of the next is held back until a later one has
// passed, and the first acknowledgement is lost too.
class CRelay {
public:
    CRelay(int portA, int portB) : m_a(portA), m_b(portB) { m_s = BoundUdp(&m_port); }
    ~CRelay() { close(m_s); }
    int Port() const { return m_port; }
    // Forwards what is waiting and returns without blocking. The relay has no thread of its own,
    // so the test must keep calling this between polls or traffic stops in both directions.
    void Run()
    {
        // Larger than the biggest UDP datagram, so recvfrom cannot cut one short and spoil its
        // checksum.
        char buf[70000];
        for (;;) {
            sockaddr_in from{};
            socklen_t n = sizeof from;
            const ssize_t r = recvfrom(m_s, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &n);
            // A negative result ends the round, which is the normal case once the queue is empty.
            // Zero is an empty datagram and is passed on like the others.
            if (r < 0) break;
            // The source port alone gives the direction, which is why both sockets have to be
            // bound to ports known before the relay is built.
            const int to = ntohs(from.sin_port) == m_a ? m_b : m_a;
            const std::string d(buf, size_t(r));
            // Type and id sit at offsets 4 and 8 of a 12-byte header; anything shorter has no id
            // to read and is forwarded untouched.
            if (d.size() >= 12) {
                const uint32_t type = uint8_t(d[4]);
                const uint32_t id = NetFrame_ReadU32(reinterpret_cast<const uint8_t*>(d.data()) + 8);
                // One set serves both directions and both types, so first means that no datagram
                // with this id has come through before, whatever its type.
                const bool first = m_seen.insert(id).second;
                if (first && type == RELIABLE_ACK && !m_lostAck) {
                    m_lostAck = true;
                    ++lost;
                    continue;
                }
                // Ids 2, 6 and 10 fall here. The id is already in m_seen when the drop happens, so
                // a resend under the same id is no longer first and gets through.
                if (first && type == RELIABLE_DATA && id % 4 == 2) {
                    ++lost;
                    continue;
                }
                // Ids 3, 7 and 11 fall here. The continue skips the release below, so a held
                // datagram waits until another is forwarded: with new ids 2, 3, 4 in a row, 2 is
                // dropped, 4 goes out and 3 follows it.
                if (first && type == RELIABLE_DATA && id % 4 == 3) {
                    m_held.emplace_back(to, d);
                    continue;
                }
            }
            SendTo(m_s, to, d);
            // Released after the current datagram, which is what makes the order wrong. Each
            // carries its own target port, as the one that frees it may be travelling the other
            // way.
            for (auto& [port, held] : m_held) SendTo(m_s, port, held);
            m_held.clear();
        }
    }
    // Counts dropped datagrams; those held back are not included, since they still arrive.
    int lost = 0;

private:
    int m_s = -1, m_port = 0, m_a, m_b;
    std::set<uint32_t> m_seen;
    std::vector<std::pair<int, std::string>> m_held;
    bool m_lostAck = false;
};

TEST_F(NetReliable, EveryPayloadArrivesOnceAcrossLossReorderingAndRepeats)
{
    const int portA = FreePort(true), portB = FreePort(true);
    const double a = Num("network_create_socket_ext", {vt::Real(1), vt::Real(portA)});
    const double b = Num("network_create_socket_ext", {vt::Real(1), vt::Real(portB)});
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Setting 2 turns reliable mode on for one socket. Both ends need it: a socket without it
    // hands over the sealed bytes, header included, as the end of the next test shows.
    Num("network_set_config", {vt::Real(2), vt::Real(a)});
    Num("network_set_config", {vt::Real(2), vt::Real(b)});
    CRelay relay(portA, portB);

    constexpr int kCount = 24;
    std::set<std::string> sent;
    for (int i = 0; i < kCount; ++i) {
        // Each text is different, so comparing the sets below shows a missing payload by name.
        const std::string text = "packet " + std::to_string(i);
        sent.insert(text);
        const int buffer = MakeBuffer(text);
        // Addressed to the relay, not to portB. The result is the payload size without the 12
        // header bytes, unlike the framed send of the UDP server further down.
        EXPECT_EQ(Num("network_send_udp", {vt::Real(a), S("127.0.0.1"), vt::Real(relay.Port()), vt::Real(buffer),
                                           vt::Real(double(text.size()))}),
                  double(text.size()));
    }
    // A multiset keeps repeats that a set would hide. The right set of texts together with a size
    // of exactly 24 means each arrived once.
    std::multiset<std::string> got;
    OnEvent() = [&](const NetEvent& e) {
        if (e.Int("type") == 3 && e.Int("id") == int(b)) got.insert(e.payload);
    };
    // The relay runs inside the condition, so polling and forwarding take turns. The long limit
    // leaves time for the lost datagrams to be sent again.
    ASSERT_TRUE(PumpUntil(
        [&] {
            relay.Run();
            return got.size() >= size_t(kCount);
        },
        15000));
    // Without this the test could pass on a relay that dropped nothing, and resending would go
    // untested.
    EXPECT_GT(relay.lost, 0);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), sent);
    EXPECT_EQ(got.size(), size_t(kCount));
    // Once every data datagram is acknowledged, only acknowledgements, if
    // any, stay pending; nothing more is delivered on either side.
    PumpUntil(
        [&] {
            relay.Run();
            return false;
        },
        2500);
    EXPECT_EQ(got.size(), size_t(kCount));
    // Data events carry the receiving slot, so an event for a would mean that an acknowledgement
    // had been handed to the program as data.
    for (const NetEvent& e : OfType(3)) EXPECT_EQ(e.Int("id"), int(b)) << e.payload;
}

TEST_F(NetReliable, DamagedShortRepeatedAndUnknownDatagramsAreDropped)
{
    int peerPort = 0;
    const int peer = BoundUdp(&peerPort);
    const int port = FreePort(true);
    const double s = Num("network_create_socket_ext", {vt::Real(1), vt::Real(port)});
    Num("network_set_config", {vt::Real(2), vt::Real(s)});
    // Leaves 12 bytes of room for the header in front of the payload, then lets Reliable_Seal fill
    // them in place.
    auto datagram = [](uint32_t type, uint32_t id, const std::string& payload) {
        std::string d(12, '\0');
        d += payload;
        Reliable_Seal(reinterpret_cast<uint8_t*>(d.data()), int(d.size()), type, id);
        return d;
    };
    std::string damaged = datagram(1, 7001, "bad");
    // One bit is flipped after sealing, so the stored checksum no longer fits the payload.
    damaged.back() ^= 1;
    // Type zero has a header of 8 bytes, the checksum and a zero type, with no id. The checksum
    // covers everything after itself, hence the offset of 4 and the size less 4.
    std::string typeZero(8, '\0');
    typeZero += "zero";
    NetFrame_WriteU32(reinterpret_cast<uint8_t*>(typeZero.data()),
                      Crc32_Bytes(typeZero.data() + 4, typeZero.size() - 4));
    // Seven go out and three should be delivered: the first 7000, the type zero one and 7003 with
    // its empty payload. The second 7000 is a repeat, "tiny" is too short for a header and type 9
    // is unknown.
    for (const std::string& d : {datagram(1, 7000, "first"), datagram(1, 7000, "first"), damaged, std::string("tiny"),
                                 datagram(9, 7002, "odd"), typeZero, datagram(1, 7003, "")})
        SendTo(peer, port, d);
    // A fixed number of polls, because a dropped datagram leaves no event to wait for.
    Pump(40);
    std::vector<std::string> got;
    for (const NetEvent& e : OfType(3)) got.push_back(e.payload);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "zero", ""}));

    // Switched off, the same bytes arrive as they are.
    Events().clear();
    Num("network_set_config", {vt::Real(3), vt::Real(s)});
    SendTo(peer, port, damaged);
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 1; }));
    EXPECT_EQ(OfType(3)[0].payload, damaged);
    close(peer);
}

TEST_F(NetReliable, SendResults)
{
    int peerPort = 0;
    const int peer = BoundUdp(&peerPort);
    const double s = Num("network_create_socket", {vt::Real(1)});
    Num("network_set_config", {vt::Real(2), vt::Real(s)});
    const int empty = Buffer_Create(4, 1, 1);
    // The buffer holds 4 bytes. A size of 0 gives -4, while 99 reaches past the end and gives -1,
    // so callers can tell the two apart.
    EXPECT_EQ(Num("network_send_udp", {vt::Real(s), S("127.0.0.1"), vt::Real(peerPort), vt::Real(empty), vt::Real(0)}),
              -4);
    EXPECT_EQ(Num("network_send_udp", {vt::Real(s), S("127.0.0.1"), vt::Real(peerPort), vt::Real(empty), vt::Real(99)}),
              -1);
    // Compared with the later count instead of with zero, since the count is not asked for per
    // socket.
    const int before = Reliable_PendingCount();
    // Plain datagrams are not kept.
    EXPECT_EQ(
        Num("network_send_udp_raw", {vt::Real(s), S("127.0.0.1"), vt::Real(peerPort), vt::Real(empty), vt::Real(4)}),
        4);
    EXPECT_EQ(Reliable_PendingCount(), before);
    close(peer);
}

} // namespace

namespace {

TEST_F(NetReliable, AUdpServerReportsEachDatagramAsDataOfItsOwnSlotWithTheSender)
{
    const int port = FreePort(true);
    const double server = Num("network_create_server", {vt::Real(1), vt::Real(port), vt::Real(4)});
    ASSERT_GE(server, 0);
    int peerPort = 0;
    const int peer = BoundUdp(&peerPort);
    SendTo(peer, port, "plain datagram");
    SendTo(peer, port, "");
    // A framed datagram: the magic, the header size of 12 and the payload size of 2. The server
    // takes the header off and reports "ok", while the plain ones before it come through whole.
    SendTo(peer, port, Words({kNetPacketMagic, 12, 2}) + "ok");
    ASSERT_TRUE(PumpUntil([] { return OfType(3).size() >= 3; }));
    const auto data = OfType(3);
    EXPECT_EQ(data[0].payload, "plain datagram");
    EXPECT_EQ(data[1].payload, "");
    EXPECT_EQ(data[2].payload, "ok");
    for (const NetEvent& e : data) {
        // UDP has no accepted sockets, so the id is the server's own slot and the sender can be
        // told only by ip and port.
        EXPECT_EQ(e.Int("id"), int(server));
        EXPECT_EQ(e.Key("ip"), "127.0.0.1");
        EXPECT_EQ(e.Int("port"), peerPort);
    }
    // The server answers through its own socket, framed.
    const int reply = MakeBuffer("back");
    // 12 header bytes and 4 of payload. A framed send counts the header in its result.
    EXPECT_EQ(Num("network_send_udp", {vt::Real(server), S("127.0.0.1"), vt::Real(peerPort), vt::Real(reply), vt::Real(4)}),
              16);
    char buf[64];
    // recv on this socket would block, so poll puts a limit of two seconds on a reply that does
    // not come.
    pollfd p{peer, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 2000), 0);
    EXPECT_EQ(recv(peer, buf, sizeof buf, 0), 16);
    EXPECT_EQ(std::string(buf + 12, 4), "back");
    close(peer);
}

} // namespace

}  // namespace NetReliable_test
