/*
 * Serves canned replies over a real loopback socket, so client code can be tested against normal,
 * cut-off and silent servers. The constructor listens and starts the thread; a test then adds
 * routes, gives url() to the client and reads requests() afterwards. On the thread, run() accepts
 * a connection and serve() reads, records and answers it before run() closes it. One mutex guards
 * the routes and records both threads use, and a stop flag lets the destructor end the waits.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests, run in a thread of the test
// program itself: one connection at a time, one request per connection.
// Each path answers with a canned reply; the requests it saw are recorded.

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer
{
public:
    enum class Kind {
        Normal,      // Content-Length and the whole body
        NoLength,    // no Content-Length: the body ends when the connection closes
        ShortBody,   // claims more bytes than it sends, then closes
        Hang,        // reads the request and never answers
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        Kind kind = Kind::Normal;
        // The body is sent this many times in a row: a large reply made on
        // the fly, never held whole.
        qint64 repeat = 1;
    };
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        std::map<QByteArray, QByteArray> headers;  // names in lower case
    };

    // The socket and port are settled before the thread starts, so both threads read them without
    // a lock. If bind or listen fails, no thread starts and isListening() returns false.
    LocalHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide; getsockname() reads the number back.
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(m_listen, 16) != 0) {
            ::close(m_listen);
            m_listen = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~LocalHttpServer()
    {
        // The flag goes up first so the loops end; the listening socket is closed only after the
        // join, because run() polls it until then.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }

    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    bool isListening() const { return m_listen >= 0; }
    int port() const { return m_port; }
    QString url(const QString &path) const
    {
        // The path is filled in last, so an escape in it such as %20 is not taken for a place
        // marker.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    void route(const QByteArray &path, const Reply &reply)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Replaces any earlier reply for this path. The key must have no query, since serve() cuts
        // the target at the question mark: /a?x=1 looks up /a.
        m_routes[path] = reply;
    }

    std::vector<Request> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 50 ms limit brings the loop back to m_stop; an endless wait would block the
            // destructor's join when no client comes.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            serve(fd);
            ::close(fd);
        }
    }

    bool readRequest(int fd, Request &request)
    {
        QByteArray data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Stops at the blank line after the headers, so a request body is not recorded. The
        // deadline covers the whole read, which keeps a stalled client from holding the only
        // thread.
        while (!data.contains("\r\n\r\n")) {
            if (m_stop || std::chrono::steady_clock::now() > deadline)
                return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            data.append(buf, qsizetype(n));
        }
        const QList<QByteArray> lines = data.left(data.indexOf("\r\n\r\n")).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        return true;
    }

    // False when the peer has gone.
    static bool sendAll(int fd, const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // send() may take just part of the bytes, so the loop resumes at sent. MSG_NOSIGNAL
            // gives an error return where a closed peer would otherwise raise SIGPIPE and end the
            // test program.
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += qsizetype(n);
        }
        return true;
    }

    void serve(int fd)
    {
        Request request;
        if (!readRequest(fd, request))
            return;
        Reply reply;
        reply.status = 404;
        reply.body = "not here";
        {
            // Recording comes before the reply, so a client that has its answer finds its request
            // in requests(). The reply is copied to free the lock before sending or hanging.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
            const qsizetype query = request.target.indexOf('?');
            const QByteArray path = query < 0 ? request.target : request.target.left(query);
            const auto it = m_routes.find(path);
            if (it != m_routes.end())
                reply = it->second;
        }
        // Only the destructor ends this wait, and with the one thread held here, later connections
        // get no answer.
        if (reply.kind == Kind::Hang) {
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        // A 10-byte body with repeat 3 gives 30: Normal announces 30, ShortBody 1030 and NoLength
        // nothing.
        const qint64 length = reply.body.size() * reply.repeat;
        if (reply.kind == Kind::Normal)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (reply.kind == Kind::ShortBody)
            head += "Content-Length: " + QByteArray::number(length + 1000) + "\r\n";
        head += "Connection: close\r\n\r\n";
        sendAll(fd, head);
        // HEAD gets the same headers, length included, but no body.
        for (qint64 i = 0; i < reply.repeat && request.method != "HEAD" && !m_stop; ++i) {
            if (!sendAll(fd, reply.body))
                return;
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<QByteArray, Reply> m_routes;
    std::vector<Request> m_requests;
};

// A port on 127.0.0.1 where nothing listens (bound once, then closed).
inline int closedLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the system for a free port, and the socket never listens.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

} // namespace testsupport
