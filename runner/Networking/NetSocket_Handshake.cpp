// The client side of a connection: the handshake with an engine server,
// waited for at once or stepped once per step, and the non-blocking connect.
#include <cstring>

#include "Debug/Console.h"
#include "Networking/NetAddress.h"
#include "Networking/NetEvents.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"

namespace {

// Waits up to the time for at least want bytes, polling the servers of the
// slot table between looks so that a server in this process can answer.
int WaitForBytes(zuSocket* s, int want, int milliseconds)
{
    // Net_Now counts in microseconds, so the wait is scaled by 1000: 250 ms becomes 250000. The
    // result can be smaller than want once the time is up, so callers compare it with the size
    // they need.
    const uint64_t end = Net_Now() + uint64_t(milliseconds) * 1000;
    for (;;) {
        const int n = s->BytesAvailable();
        if (n >= want) return n;
        if (Net_Now() >= end) return n;
        Network_PollServers();
        // Sleeping at most a millisecond at a time keeps the servers polled. One long wait would
        // starve a server in this same process, and its answer could not arrive.
        Host_SocketWaitReadable(s->m_handle, 1);
        // A peer that closed leaves the handle readable with nothing to read.
        uint8_t probe;
        if (Host_SocketWaitReadable(s->m_handle, 0) && s->BytesAvailable() == 0 &&
            Host_SocketRecv(s->m_handle, &probe, 1, true) == 0)
            return 0;
    }
}

// Makes a single receive and does not loop, so a short read counts as failure. Callers first check
// that at least size bytes are waiting.
bool ReadExactly(zuSocket* s, uint8_t* out, int size)
{
    return Host_SocketRecv(s->m_handle, out, size_t(size)) == size;
}

bool TimedOut(uint64_t since)
{
    return Net_Now() - since > uint64_t(Net_Settings().connectTimeoutMs) * 1000;
}

} // namespace

// Returns 0 in two different situations. In blocking mode the handshake is complete and the state
// is connected. In non-blocking mode the attempt has only begun, and PollConnect later runs the
// handshake and posts the result.
int zuSocket::ConnectFramed(const char* host, int port)
{
    if (const int r = Connect(host, port); r != 0) return r;
    if (Net_Settings().nonBlocking) {
        m_handshakeWanted = true;
        return 0;
    }
    uint8_t greeting[kNetGreetingSize];
    // The order of the conditions is the protocol: the greeting must arrive and match before the
    // answer is sent, and only then is the reply awaited. Any failing step drops through to the
    // shutdown at the end.
    if (WaitForBytes(this, kNetGreetingSize, kNetHandshakeWaitMs) >= kNetGreetingSize &&
        ReadExactly(this, greeting, kNetGreetingSize) && std::memcmp(greeting, kNetGreeting, kNetGreetingSize) == 0 &&
        Send(kNetAnswer, kNetAnswerSize) == kNetAnswerSize) {
        uint8_t reply[kNetReplySize];
        if (WaitForBytes(this, kNetReplySize, kNetHandshakeWaitMs) >= kNetReplySize &&
            ReadExactly(this, reply, kNetReplySize) && std::memcmp(reply, kNetReply, kNetReplySize) == 0) {
            DebugConsoleOutput("Socket Connected.\n");
            m_state = NET_STATE_CONNECTED;
            return 0;
        }
    }
    Shutdown();
    return -1;
}

// Does one step of the handshake without blocking and tells PollConnect how it stands: 1 to be
// called again, 2 when connected, 0 when it failed and the socket has been shut down. The states
// run 0 (start the clock), 1 (await the greeting), 3 (await the reply).
int zuSocket::HandshakeStep()
{
    switch (m_handshakeState) {
    case 0:
        m_handshakeTime = Net_Now();
        DebugConsoleOutput("handshake start %lld\n", static_cast<long long>(m_handshakeTime));
        m_handshakeState = 1;
        return 1;
    case 1: {
        const int waiting = BytesAvailable();
        DebugConsoleOutput("handshake wait1 peek %d\n", waiting);
        if (waiting == 0 && TimedOut(m_handshakeTime)) {
            DebugConsoleOutput("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(Net_Now()),
                               static_cast<long long>(m_handshakeTime));
            Shutdown();
            return 0;
        }
        if (waiting < kNetGreetingSize) {
            // A peer that closed before greeting fails now, not at the time-out.
            uint8_t probe;
            if (waiting == 0 && Host_SocketWaitReadable(m_handle, 0) && Host_SocketRecv(m_handle, &probe, 1, true) == 0) {
                Shutdown();
                return 0;
            }
            // Reached with part of a greeting waiting, since the empty case has timed out above.
            // Without this check a peer that sent a few bytes and then stalled would hold the
            // handshake open.
            if (TimedOut(m_handshakeTime)) {
                Shutdown();
                return 0;
            }
            DebugConsoleOutput("handshake wait1 %d < %d\n", waiting, kNetGreetingSize);
            return 1;
        }
        // Exactly the greeting may be waiting here, because the server has to see the answer
        // before it goes on. Extra bytes, a short read, a mismatch or a failed send all end in the
        // shutdown below.
        if (waiting == kNetGreetingSize) {
            uint8_t greeting[kNetGreetingSize];
            const bool read = ReadExactly(this, greeting, kNetGreetingSize);
            DebugConsoleOutput("handshake wait1 read %d\n", read ? kNetGreetingSize : 0);
            if (read && std::memcmp(greeting, kNetGreeting, kNetGreetingSize) == 0 &&
                Send(kNetAnswer, kNetAnswerSize) == kNetAnswerSize) {
                // The clock starts again, so the wait for the reply gets the full time-out of its
                // own, not what the greeting left over.
                m_handshakeTime = Net_Now();
                m_handshakeState = 3;
                return 1;
            }
        }
        Shutdown();
        return 0;
    }
    case 3: {
        const int waiting = BytesAvailable();
        DebugConsoleOutput("handshake wait2 peek %d\n", waiting);
        // Nothing is consumed until the whole reply is there; a partial one stays in the socket
        // and is counted again on the next step.
        if (waiting < kNetReplySize) {
            if (TimedOut(m_handshakeTime)) {
                Shutdown();
                return 0;
            }
            return 1;
        }
        // Bytes beyond the reply are the server's first data: the reply is
        // read alone and the rest stays for the stream reader.
        uint8_t reply[kNetReplySize];
        if (ReadExactly(this, reply, kNetReplySize) && std::memcmp(reply, kNetReply, kNetReplySize) == 0) {
            DebugConsoleOutput("Socket Connected.\n");
            m_state = NET_STATE_CONNECTED;
            return 2;
        }
        Shutdown();
        return 0;
    }
    default: Shutdown(); return 0;
    }
}

// Moves a non-blocking attempt forward, first the connect and then any handshake, and posts one
// result when the attempt ends. A raw connect posts success as soon as the socket is writable; a
// framed one posts it only after HandshakeStep returns 2.
void zuSocket::PollConnect()
{
    if (m_connecting) {
        if (m_handle == kHostNoSocket) {
            m_connecting = false;
            Network_PostConnectResult(m_slot, false, m_peer, m_port);
            return;
        }
        // A socket turns writable when its connect ends, whether well or badly, so the pending
        // error has to be read to tell the two apart.
        if (Host_SocketWaitWritable(m_handle, 0)) {
            m_connecting = false;
            if (const int error = Host_SocketPendingError(m_handle); error != 0) {
                // Refused or unreachable: the attempt is over now.
                Net_PrintError(error);
                Shutdown();
                Network_PostConnectResult(m_slot, false, m_peer, m_port);
                return;
            }
            // The connect is done but the connection is not yet usable by the script. The
            // handshake starts from state 0, and its first step runs further down in this same
            // call.
            if (m_handshakeWanted) {
                m_handshakeWanted = false;
                m_handshakeState = 0;
                m_handshakeRunning = true;
            } else {
                m_state = NET_STATE_CONNECTED;
                Network_PostConnectResult(m_slot, true, m_peer, m_port);
            }
        } else if (TimedOut(m_connectStart)) {
            m_connecting = false;
            m_handshakeWanted = false;
            Shutdown();
            Network_PostConnectResult(m_slot, false, m_peer, m_port);
            return;
        }
    }
    if (m_handshakeRunning) {
        // A result of 1 changes nothing here, so the next call simply steps again.
        const int r = HandshakeStep();
        if (r == 2) {
            m_handshakeRunning = false;
            Network_PostConnectResult(m_slot, true, m_peer, m_port);
        } else if (r == 0) {
            Shutdown();
            m_handshakeRunning = false;
            Network_PostConnectResult(m_slot, false, m_peer, m_port);
        }
    }
}
