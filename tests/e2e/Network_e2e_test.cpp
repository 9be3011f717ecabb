// Two runner processes on loopback: a server game and a client game. The
// client connects with the handshake, sends a packet and raw bytes; the
// server prints each networking event's map and echoes every payload back
// as a packet; the client prints what comes back and leaves, and the server
// reports the disconnect.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace Network_e2e_test {

namespace {

int FreeTcpPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// Whether something listens on the port (the probe connects and leaves at
// once, before the greeting is answered, so the server posts no event).
bool Listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Pushes async_load's stand-in: the networking event map is the first map
// a game without maps of its own makes, so its id is 0.
CBuiltinCalls& MapValue(CBuiltinCalls& c, const char* key)
{
    return c.Text(key).Num(0).Call("ds_map_find_value", 2);
}

// Runs the body only when the event map holds the key.
void IfKey(CBuiltinCalls& c, const char* key, const std::function<void(CBuiltinCalls&)>& body)
{
    const std::string skip = std::string("skip_") + key + std::to_string(c.a.Here());
    c.Text(key).Num(0).Call("ds_map_exists", 2);
    c.a.Conv(vmasm::V, vmasm::B).BrFalse(skip);
    body(c);
    c.a.Label(skip);
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(NetworkE2E, ServerAndClientProcessesHandshakeExchangePacketsAndReportTheDisconnect)
{
    const int port = FreeTcpPort();

    CEventGame server;
    CBuiltinCalls& create = server.On(0, 0);
    create.Nums({0, double(port), 4}).Call("network_create_server", 3).Print();
    // The server ends when its client has gone, or after ten seconds
    // without that (the checks below then say what was missing). A fixed
    // lifetime raced the client's start on a loaded machine.
    create.Nums({0, 600}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& event = server.On(7, 68);
    event.Num(0).Call("json_encode", 1).Print();
    MapValue(event, "type").a.PushInt(2).Set(3, vmasm::I, vmasm::V).BrFalse("still_connected");
    event.Call("game_end", 0).Drop();
    event.a.Label("still_connected");
    IfKey(event, "buffer", [](CBuiltinCalls& c) {
        c.Num(11);
        MapValue(c, "buffer");
        c.Call("buffer_read", 2).Print();
        // Echo: network_send_packet(id, buffer, size).
        MapValue(c, "size");
        MapValue(c, "buffer");
        MapValue(c, "id");
        c.Call("network_send_packet", 3).Print();
    });
    server.On(2, 0).Call("game_end", 0).Drop();

    CEventGame client;
    CBuiltinCalls& start = client.On(0, 0);
    start.Num(0).Call("network_create_socket", 1).Print();
    start.Num(port).Text("127.0.0.1").Num(0).Call("network_connect", 3).Print();
    start.Nums({64, 1, 1}).Call("buffer_create", 3).Print();
    start.Text("ping from the client").Num(11).Num(0).Call("buffer_write", 3).Drop();
    start.Num(0).Call("buffer_tell", 1).Num(0).Num(0).Call("network_send_packet", 3).Print();
    start.Nums({0, 30}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& later = client.On(2, 0);
    // Raw bytes: a string of the buffer sent as it stands, zero included.
    later.Nums({0, 0, 0}).Call("buffer_seek", 3).Drop();
    later.Text("raw hello").Num(11).Num(0).Call("buffer_write", 3).Drop();
    later.Num(10).Num(0).Num(0).Call("network_send_raw", 3).Print();
    later.Nums({1, 30}).Call("alarm_set", 2).Drop();
    CBuiltinCalls& leave = client.On(2, 1);
    leave.Num(0).Call("network_destroy", 1).Drop();
    leave.Call("game_end", 0).Drop();
    CBuiltinCalls& reply = client.On(7, 68);
    reply.Num(0).Call("json_encode", 1).Print();
    IfKey(reply, "buffer", [](CBuiltinCalls& c) {
        c.Text("echo: ").Print();
        c.Num(11);
        MapValue(c, "buffer");
        c.Call("buffer_read", 2).Print();
    });

    CGameRun serverRun("net_server_");
    CGameRun clientRun("net_client_");
    CGameRun::Result serverResult;
    std::thread serverThread([&] { serverResult = serverRun.Run(server.Game({}), 40); });
    bool up = false;
    for (int i = 0; i < 400 && !up; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        up = Listening(port);
    }
    ASSERT_TRUE(up) << serverRun.Read("out.txt");
    const CGameRun::Result c = clientRun.Run(client.Game({}), 40);
    serverThread.join();
    const CGameRun::Result& s = serverResult;

    EXPECT_EQ(c.exitCode, 0) << c.output << c.stderrText;
    EXPECT_EQ(s.exitCode, 0) << s.output << s.stderrText;
    // Server: slot 0; a connect event for client slot 1 from loopback, the
    // packet without its header, then the raw bytes as sent, then the
    // disconnect.
    EXPECT_NE(s.output.find("\n0\n"), std::string::npos) << s.output;
    EXPECT_EQ(Count(s.output, "\"type\": 1.0"), 1) << s.output;
    EXPECT_EQ(Count(s.output, "\"type\": 3.0"), 2) << s.output;
    EXPECT_EQ(Count(s.output, "\"type\": 2.0"), 1) << s.output;
    EXPECT_NE(s.output.find("\"ip\": \"127.0.0.1\""), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("\"other_port\""), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("\"port\": " + std::to_string(port) + ".0"), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("ping from the client\n"), std::string::npos) << s.output;
    EXPECT_NE(s.output.find("raw hello\n"), std::string::npos) << s.output;
    EXPECT_LT(s.output.find("ping from the client"), s.output.find("raw hello")) << s.output;
    EXPECT_LT(s.output.find("raw hello"), s.output.find("\"type\": 2.0")) << s.output;
    // Client: connected (0), buffer 0, 21 + 12 bytes sent, then both echoes.
    EXPECT_NE(c.output.find("0\n0\n0\n33\n"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("echo: \nping from the client\n"), std::string::npos) << c.output;
    EXPECT_NE(c.output.find("echo: \nraw hello\n"), std::string::npos) << c.output;
    EXPECT_EQ(Count(c.output, "\"type\": 3.0"), 2) << c.output;
}

} // namespace

}  // namespace Network_e2e_test
