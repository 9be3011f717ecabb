// A small HTTP/1.1 server on a loopback socket for the HTTP tests: each
// connection gets one reply chosen by the request's path, and every request
// it read is kept for the test to look at.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One thread accepts connections and each connection is then read and answered on a thread of its
// own. The handler can therefore run several times at once, and whatever it refers to must outlive
// the server.
class CHttpTestServer {
public:
    struct Request {
        std::string method, path, headers, body;
    };
    // The reply for a request; the connection is closed after it.
    using Handler = std::function<void(const Request&, int socket)>;

    explicit CHttpTestServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so several
        // servers can run side by side.
        addr.sin_port = 0;
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_listen, 32);
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, when the socket already listens: a client may connect as soon as the
        // constructor returns.
        m_thread = std::thread([this] { Serve(); });
    }
    ~CHttpTestServer()
    {
        // Set before the shutdown, so that a connection accepted at the last moment is closed and
        // not served.
        m_stop = true;
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        // Serve is the only one that adds to m_connections, so it must have ended before the list
        // is walked.
        m_thread.join();
        for (auto& t : m_connections) t.join();
    }

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Returns a copy made under the lock, as connection threads may still be adding requests.
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

    static void Send(int s, const std::string& text)
    {
        size_t sent = 0;
        while (sent < text.size()) {
            // One call may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error return, where SIGPIPE would end the test program.
            const ssize_t n = ::send(s, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

private:
    void Serve()
    {
        for (;;) {
            const int s = accept(m_listen, nullptr, nullptr);
            if (s < 0) return;
            if (m_stop) {
                close(s);
                return;
            }
            // A client that never finishes its request (one speaking TLS
            // to this plain server) is dropped after a while.
            timeval timeout{1, 0};
            // The limit of one second applies to each wait for data, not to the request as a
            // whole.
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            m_connections.emplace_back([this, s] {
                Request r;
                if (Read(s, r)) {
                    {
                        // The request is stored before it is answered, so a test that has the
                        // reply will find it. The lock is released before the handler runs, so a
                        // slow handler holds up nobody.
                        std::lock_guard<std::mutex> guard(m_lock);
                        m_requests.push_back(r);
                    }
                    m_handler(r, s);
                }
                // Closing is what ends a reply that was sent without a length.
                shutdown(s, SHUT_RDWR);
                close(s);
            });
        }
    }
    static bool Read(int s, Request& r)
    {
        std::string text;
        char chunk[4096];
        size_t end;
        while ((end = text.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(s, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            text.append(chunk, size_t(n));
        }
        // Keeps the line break of the last header, so that every header line ends in one and the
        // loop below finds it. Bytes after the blank line already belong to the body.
        const std::string head = text.substr(0, end + 2);
        r.body = text.substr(end + 4);
        const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        r.method = head.substr(0, sp1);
        // For "POST /form HTTP/1.1" the spaces are at 4 and 10, so the path is the 5 characters
        // from position 5.
        r.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        r.headers = head.substr(head.find("\r\n") + 2);
        // Without a Content-Length header the body is just what arrived along with the head.
        size_t length = 0;
        for (size_t at = 0; at < r.headers.size();) {
            const size_t eol = r.headers.find("\r\n", at);
            const std::string line = r.headers.substr(at, eol - at);
            if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0) length = std::stoul(line.substr(15));
            at = eol + 2;
        }
        while (r.body.size() < length) {
            const ssize_t n = recv(s, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            r.body.append(chunk, size_t(n));
        }
        return true;
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_connections;
    std::mutex m_lock;
    std::vector<Request> m_requests;
};
