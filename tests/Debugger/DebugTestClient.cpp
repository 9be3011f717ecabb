/*
 * Plays the debugger's end of the link over a blocking TCP socket. Connect must succeed first: it
 * checks the runner's greeting, sends the fixed answer and waits for the reply. After that, Ask
 * pairs one Send with one Receive. Reads go through ReadExactly, which runs the pump while it
 * waits, so a server in the same thread can make progress.
 */
#include "Debugger/DebugTestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "Networking/NetFrame.h"

namespace {

constexpr int kWaitMs = 20000;

} // namespace

bool CDebugTestClient::Connect(int port, const char* address)
{
    Close();
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    if (connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Close();
        return false;
    }
    uint8_t greeting[kNetGreetingSize];
    if (!ReadExactly(greeting, sizeof greeting) || std::memcmp(greeting, kNetGreeting, sizeof greeting) != 0) {
        Close();
        return false;
    }
    Send(std::vector<uint8_t>(kNetAnswer, kNetAnswer + kNetAnswerSize));
    uint8_t reply[kNetReplySize];
    if (!ReadExactly(reply, sizeof reply)) {
        Close();
        return false;
    }
    // The runner takes the connection as made once it has read the answer.
    if (m_pump) m_pump();
    return true;
}

void CDebugTestClient::Send(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (m_socket >= 0 && sent < bytes.size()) {
        const ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// The deadline covers the whole block of n bytes, not each piece. With a pump the poll lasts only
// 5 ms, so the runner's side gets its turn often; a poll that brings nothing loops back to the
// deadline check.
bool CDebugTestClient::ReadExactly(uint8_t* out, size_t n)
{
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (got < n) {
        if (m_socket < 0 || std::chrono::steady_clock::now() > deadline) return false;
        if (m_pump) m_pump();
        pollfd p{m_socket, POLLIN, 0};
        if (poll(&p, 1, m_pump ? 5 : 100) <= 0) continue;
        const ssize_t r = recv(m_socket, out + got, n - got, 0);
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

std::vector<uint8_t> CDebugTestClient::Receive()
{
    uint8_t head[8];
    if (!ReadExactly(head, sizeof head)) return {};
    uint32_t length = 0;
    std::memcpy(&length, head + 4, 4);
    // The length counts the 8 header bytes: 20 leaves 12 to read. Below 8 the subtraction further
    // down would wrap around.
    if (length < 8 || length > (64u << 20)) return {};
    std::vector<uint8_t> reply(length);
    std::memcpy(reply.data(), head, 8);
    if (!ReadExactly(reply.data() + 8, length - 8)) return {};
    return reply;
}

CReplyReader CDebugTestClient::Ask(const CDebugRequest& request, bool hasCommandWord)
{
    Send(request);
    CReplyReader r(Receive());
    if (r.bytes.empty()) r.failed = true;
    // 12 passes the 8-byte header and the command word after it.
    r.Skip(hasCommandWord ? 12 : 8);
    return r;
}

bool CDebugTestClient::Closed()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (m_socket >= 0 && std::chrono::steady_clock::now() < deadline) {
        if (m_pump) m_pump();
        pollfd p{m_socket, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0) continue;
        uint8_t b;
        // Peeking leaves the byte in the stream for a later Receive.
        const ssize_t r = recv(m_socket, &b, 1, MSG_PEEK);
        if (r <= 0) return true;
        return false;  // data instead of a close
    }
    return false;
}

void CDebugTestClient::Close()
{
    if (m_socket >= 0) close(m_socket);
    // The -1 makes a second Close do nothing and ends the loops above.
    m_socket = -1;
}
