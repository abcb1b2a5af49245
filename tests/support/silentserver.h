#pragma once
// A server that takes connections and never answers: it listens on a port of
// 127.0.0.1, accepts every connection and holds it without a byte in reply,
// until `holdMs` have passed since it started (then it closes them all and
// takes no more) or it is destroyed. Stands in for a database server that
// hangs; the bound keeps a test that waits for it from waiting for ever.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace testsupport {

class SilentServer
{
public:
    explicit SilentServer(int holdMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (m_listener < 0
            || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
        m_thread = std::thread([this, until] {
            std::vector<int> held;
            while (!m_stop && std::chrono::steady_clock::now() < until) {
                pollfd wait{m_listener, POLLIN, 0};
                if (::poll(&wait, 1, 50) == 1) {
                    const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (connection >= 0)
                        held.push_back(connection);
                }
            }
            for (int connection : held)
                ::close(connection);
            ::close(m_listener);
            m_listener = -1;
        });
    }
    ~SilentServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    // The port it listens on; 0 when it could not listen.
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport
