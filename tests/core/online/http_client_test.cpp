/*
 * Checks the version-check HTTP clients against servers on 127.0.0.1. Loopback_Server is driven by
 * Qt signals in the test thread: it answers with a fixed reply and records the request.
 * Flooding_Server runs a plain socket on its own thread and keeps sending until the client leaves.
 * The tests cover 200 bodies up to Default_Max_Body_Bytes, every other kind of answer, refused
 * connections and other schemes, chunked bodies, the client loaded from a module, and the
 * background check. main builds the QCoreApplication that the Qt sockets and event processing need
 * before any test runs.
 */
#include "core/online/http_client.hpp"
#include "core/online/http_module.hpp"
#include "core/online/version_check.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A one-page web server on 127.0.0.1: answers each request with `response`
// (nothing at all when it is empty) and keeps the request's head.
class Loopback_Server {
public:
    // Listening on port 0 lets the system pick a free port; if listen fails, Listening() reports
    // false and the tests stop on their ASSERT.
    explicit Loopback_Server(QByteArray response) : response_(std::move(response)) {
        server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // sockets_ takes ownership of every accepted socket, so each one lives exactly as
                // long as the server.
                sockets_.emplace_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // request gathers bytes from every read and every connection. No reply goes
                    // out until the blank line that ends the head has arrived.
                    request += socket->readAll();
                    // With an empty response_ the server never answers. The client then sees an
                    // open connection that stays silent until its own time-out.
                    if (!request.contains("\r\n\r\n") || response_.isEmpty()) return;
                    socket->write(response_);
                    // Closing after the write marks the end of the answer, to match the
                    // Connection: close header that Response adds.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    bool Listening() const { return server_.isListening(); }
    // The URL is the real version-service request, pointed at this server's port.
    QUrl Url() const { return kt::Version_Request_Url("127.0.0.1", server_.serverPort()); }

    QByteArray request;

private:
    QByteArray response_;
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

// Builds a raw answer whose Content-Length matches the body. For example, a body of "VER. 1.300"
// gets Content-Length: 10. Each header in extra must end with its own \r\n.
QByteArray Response(const QByteArray& status_line, const QByteArray& body, const QByteArray& extra = {}) {
    return status_line + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extra + "Connection: close\r\n\r\n" + body;
}

}  // namespace

TEST(Network_Http_Client, Returns_The_Body_Of_A_200_Answer_And_Sends_The_Agreed_Request) {
    Loopback_Server server(Response("HTTP/1.0 200 OK", "VER. 1.300"));
    ASSERT_TRUE(server.Listening());
    kt::Network_Http_Client http;
    const kt::Result<QByteArray> body = http.Get(server.Url());
    ASSERT_TRUE(body.ok()) << body.error().message.toStdString();
    EXPECT_EQ(*body, "VER. 1.300");

    const QList<QByteArray> lines = server.request.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // The request line must carry the version path and the product query, in HTTP/1.0 or 1.1.
    EXPECT_TRUE(lines.front().startsWith("GET /home/download/GetversionSW.asp?nomesw=KT40815 HTTP/1."))
        << lines.front().constData();
    EXPECT_TRUE(server.request.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"))
        << server.request.constData();
    // Lower-casing first catches a Cookie header in any spelling.
    EXPECT_FALSE(server.request.toLower().contains("\r\ncookie:"));

    // A body right at the size limit still counts.
    const QByteArray largest(kt::Network_Http_Client::Default_Max_Body_Bytes, 'v');
    // A body of exactly Default_Max_Body_Bytes bytes, sent over HTTP/1.1, must be returned whole.
    Loopback_Server full(Response("HTTP/1.1 200 OK", largest));
    const kt::Result<QByteArray> full_body = http.Get(full.Url());
    ASSERT_TRUE(full_body.ok()) << full_body.error().message.toStdString();
    EXPECT_EQ(*full_body, largest);

    // The same through the version check.
    Loopback_Server again(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    // Check_Version reads "VER. 1.300" as newer, so it returns true.
    EXPECT_TRUE(kt::Check_Version(http, again.Url()));
}

TEST(Network_Http_Client, Anything_But_A_Complete_200_Answer_Fails) {
    // A redirect leads to a page that would answer; it must not be followed.
    Loopback_Server target(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    // target records any request made to it. The check after the loop proves that neither redirect
    // was followed.
    ASSERT_TRUE(target.Listening());
    struct Case {
        const char* name;
        QByteArray response;
        kt::Error_Kind kind;
    };
    using kt::Error_Kind;
    // The oversized chunk announces 0x2000 bytes and then sends nothing more, so Too_Large must
    // come from the announced size alone. The empty reply keeps the server silent, so it ends in
    // Read_Failed through the 300 ms time-out.
    const std::vector<Case> cases = {
        {"redirect",
         Response("HTTP/1.1 302 Found", "VER. 1.300", "Location: " + target.Url().toEncoded() + "\r\n"),
         Error_Kind::Not_Well_Formed},
        {"permanent redirect",
         Response("HTTP/1.1 301 Moved Permanently", "", "Location: " + target.Url().toEncoded() + "\r\n"),
         Error_Kind::Not_Well_Formed},
        {"not found", Response("HTTP/1.1 404 Not Found", "VER. 1.300"), Error_Kind::Not_Well_Formed},
        {"server error", Response("HTTP/1.1 500 Internal Server Error", "VER. 1.300"),
         Error_Kind::Not_Well_Formed},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nVER.",
         Error_Kind::Not_Well_Formed},
        {"oversized", Response("HTTP/1.1 200 OK", QByteArray(5000, 'x')), Error_Kind::Too_Large},
        {"oversized without length", "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x'),
         Error_Kind::Too_Large},
        {"oversized chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2000\r\n",
         Error_Kind::Too_Large},
        {"no answer at all", QByteArray(), Error_Kind::Read_Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Server server(c.response);
        ASSERT_TRUE(server.Listening());
        // The 300 ms time-out keeps the silent case short. The 10 s bound below catches a client
        // that waits far longer than that.
        kt::Network_Http_Client http(300);
        QElapsedTimer clock;
        clock.start();
        const kt::Result<QByteArray> body = http.Get(server.Url());
        ASSERT_FALSE(body.ok());
        EXPECT_EQ(body.error().kind, c.kind) << body.error().message.toStdString();
        EXPECT_LT(clock.elapsed(), 10000);
    }
    EXPECT_TRUE(target.request.isEmpty()) << target.request.constData();
}

TEST(Network_Http_Client, Refused_Connection_And_Other_Schemes_Fail) {
    // Binding and then closing a listener gives a port that is almost surely free, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    kt::Network_Http_Client http(2000);
    const kt::Result<QByteArray> refused = http.Get(kt::Version_Request_Url("127.0.0.1", port));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, kt::Error_Kind::Read_Failed);

    Loopback_Server server(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    QUrl url = server.Url();
    // An ftp URL must fail with Other before anything is sent, which the empty request confirms.
    url.setScheme("ftp");
    const kt::Result<QByteArray> other_scheme = http.Get(url);
    ASSERT_FALSE(other_scheme.ok());
    EXPECT_EQ(other_scheme.error().kind, kt::Error_Kind::Other);
    EXPECT_TRUE(server.request.isEmpty());
}

namespace {

// A server on 127.0.0.1, in a thread of its own, that answers the first
// connection with `head` and then sends `filler` again and again until the
// client goes away: an answer that never ends.
class Flooding_Server {
public:
    // Binds to port 0 on loopback and reads back the assigned port. On any failure port_ stays 0,
    // Listening() is false, and no thread is started.
    Flooding_Server(QByteArray head, QByteArray filler, int pause_ms = 0)
        : head_(std::move(head)), filler_(std::move(filler)), pause_ms_(pause_ms) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~Flooding_Server() {
        // stop_ ends the send loop. Shutting down the listener wakes an accept() that never got a
        // client, so join() cannot hang.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    QUrl Url() const { return kt::Version_Request_Url("127.0.0.1", port_); }
    bool Listening() const { return port_ != 0; }

private:
    // Serves one client only: it sends the head, then the filler, until a send fails because the
    // client has left or stop_ is set.
    void Serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        // MSG_NOSIGNAL turns a send to a closed peer into an error return rather than a SIGPIPE
        // that would end the test process.
        bool ok = ::send(client, head_.constData(), static_cast<size_t>(head_.size()), MSG_NOSIGNAL) >= 0;
        while (ok && !stop_) {
            ok = ::send(client, filler_.constData(), static_cast<size_t>(filler_.size()), MSG_NOSIGNAL) >= 0;
            // A pause slows the trickle. In "body that never ends" the filler is empty, so the
            // connection just stays open after 4 of the 10 promised bytes.
            if (pause_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms_));
        }
        ::close(client);
    }

    QByteArray head_;
    QByteArray filler_;
    int pause_ms_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// The time-out bounds the whole exchange: a server that never stops
// sending cannot hold the caller past it.
TEST(Network_Http_Client, Time_Out_Holds_Whatever_The_Server_Sends) {
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray filler;
        int pause_ms;
    };
    // 64 KiB per send keeps an endless status line or chunk extension growing quickly.
    const QByteArray many(qsizetype{64} * 1024, 'a');
    const std::vector<Case> cases = {
        {"flood of headers", "HTTP/1.1 200 OK\r\n", "X-Filler: " + QByteArray(100, 'f') + "\r\n", 0},
        {"endless status line", "HTTP/1.1 200 ", many, 0},
        {"endless chunk extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=", many, 0},
        {"headers one byte at a time", "HTTP/1.1 200 OK\r\n", "X", 1},
        {"body that never ends", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER.", "", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flooding_Server server(c.head, c.filler, c.pause_ms);
        ASSERT_TRUE(server.Listening());
        constexpr int Timeout_Ms = 1000;
        kt::Network_Http_Client http(Timeout_Ms);
        QElapsedTimer clock;
        clock.start();
        // Every case must fail, whether headers never end, a line never ends, or the body stalls.
        // The bound below allows 1500 ms over the 1000 ms time-out.
        EXPECT_FALSE(http.Get(server.Url()).ok());
        // A generous margin for a loaded machine; the fault this guards
        // against overran by about five seconds.
        EXPECT_LT(clock.elapsed(), Timeout_Ms + 1500);
    }
}

TEST(Network_Http_Client, Takes_A_Chunked_Answer) {
    // The extension ";name=value" must be skipped. The chunks of 4 and 6 bytes join to "VER.
    // 1.300", and the 0 chunk ends the body.
    Loopback_Server server(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
        "4;name=value\r\nVER.\r\n6\r\n 1.300\r\n0\r\n\r\n");
    ASSERT_TRUE(server.Listening());
    kt::Network_Http_Client http(5000);
    const kt::Result<QByteArray> body = http.Get(server.Url());
    ASSERT_TRUE(body.ok()) << body.error().message.toStdString();
    EXPECT_EQ(*body, "VER. 1.300");
}

// The program's client loads the module with the real client and fetches
// through it; the module in the build tree is the one the program finds.
TEST(Module_Http_Client, Loads_The_Module_And_Fetches_Through_It) {
    // Comparing canonical paths makes the module the program would find the same file as the one
    // built for the tests.
    EXPECT_EQ(QFileInfo(kt::Program_Http_Module_Path()).canonicalFilePath(),
              QFileInfo(QStringLiteral(KT_HTTP_MODULE_PATH)).canonicalFilePath());

    Loopback_Server server(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    ASSERT_TRUE(server.Listening());
    // Loads the module named by the build-time path and sends requests through the client the
    // module provides.
    kt::Module_Http_Client http(QStringLiteral(KT_HTTP_MODULE_PATH));
    const kt::Result<QByteArray> body = http.Get(server.Url());
    ASSERT_TRUE(body.ok()) << body.error().message.toStdString();
    EXPECT_EQ(*body, "VER. 1.300");
    EXPECT_TRUE(http.Load_Error().isEmpty()) << http.Load_Error().toStdString();
    EXPECT_TRUE(server.request.startsWith("GET /home/download/GetversionSW.asp?nomesw=KT40815 "));
    // The client the module made keeps its checks: a failing answer is an error.
    Loopback_Server refused(Response("HTTP/1.1 404 Not Found", "VER. 1.300"));
    const kt::Result<QByteArray> refused_body = http.Get(refused.Url());
    ASSERT_FALSE(refused_body.ok());
    EXPECT_EQ(refused_body.error().kind, kt::Error_Kind::Not_Well_Formed);
    // server answers every request, so a second fetch through the module still sees "VER. 1.300".
    EXPECT_TRUE(kt::Check_Version(http, server.Url()));
}

// A module that is missing, is no library, or is named without a folder
// makes every request fail, saying why, and nothing is sent.
TEST(Module_Http_Client, Fails_Like_The_Network_Without_A_Usable_Module) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file with a library's name but text contents, so loading it must fail.
    QFile not_a_library(dir.filePath(QStringLiteral("kt_http_module.so")));
    ASSERT_TRUE(not_a_library.open(QIODevice::WriteOnly));
    not_a_library.write("not a library");
    not_a_library.close();
    // The real module in the current folder must not be used by a bare name.
    QTemporaryDir current;
    ASSERT_TRUE(current.isValid());
    // A working copy of the module sits in the new current folder. A bare name would find it only
    // if the current folder were searched.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KT_HTTP_MODULE_PATH), current.filePath(QStringLiteral("kt_http_module.so"))));
    const QString previous = QDir::currentPath();
    // The previous folder is restored at the end of the test.
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    const QStringList paths = {dir.filePath(QStringLiteral("missing.so")), not_a_library.fileName(),
                               QStringLiteral("kt_http_module.so")};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        Loopback_Server server(Response("HTTP/1.1 200 OK", "VER. 1.300"));
        ASSERT_TRUE(server.Listening());
        kt::Module_Http_Client http(path);
        const kt::Result<QByteArray> body = http.Get(server.Url());
        ASSERT_FALSE(body.ok());
        // Every load failure surfaces as Not_Found, and the message includes Load_Error().
        EXPECT_EQ(body.error().kind, kt::Error_Kind::Not_Found);
        EXPECT_TRUE(body.error().message.contains(http.Load_Error()));
        EXPECT_FALSE(http.Load_Error().isEmpty());
        EXPECT_FALSE(kt::Check_Version(http, server.Url()));
        EXPECT_TRUE(server.request.isEmpty());
    }
    QDir::setCurrent(previous);
}

// The check on a thread of its own: its verdict arrives in the thread that
// started it, while that thread's event loop runs (here the server answers
// from it); destroyed while waiting for a silent server, it stops at once
// instead of at the 10 s limit.
TEST(Background_Version_Check, Answers_In_The_Starting_Thread_And_Stops_When_Destroyed) {
    kt::Network_Http_Client http;
    Loopback_Server server(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    kt::Background_Version_Check check;
    std::optional<bool> verdict;
    QThread* answered_in = nullptr;
    // The callback records the verdict and the thread it runs in.
    ASSERT_TRUE(check.Start(http, server.Url(), [&](bool newer) {
        verdict = newer;
        answered_in = QThread::currentThread();
    }));
    EXPECT_TRUE(check.Is_Running());
    // A second Start while a check is running is refused.
    EXPECT_FALSE(check.Start(http, server.Url(), {}));  // one at a time
    QElapsedTimer waited;
    // Processing events here lets the loopback server answer and lets the queued verdict reach
    // this thread. The wait gives up after 10 s.
    waited.start();
    while (!verdict && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(verdict, std::optional<bool>(true));
    EXPECT_EQ(answered_in, QThread::currentThread());
    EXPECT_FALSE(check.Is_Running());

    // This server never answers, so the check stays waiting.
    Loopback_Server silent{QByteArray()};
    bool called = false;
    auto running = std::make_unique<kt::Background_Version_Check>();
    ASSERT_TRUE(running->Start(http, silent.Url(), [&](bool) { called = true; }));
    // Waiting until the request has arrived ensures the check is blocked on the silent server when
    // it is destroyed.
    waited.restart();
    while (silent.request.isEmpty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(silent.request.isEmpty());
    waited.restart();
    // Destroying a running check must return within 2 s.
    running.reset();
    EXPECT_LT(waited.elapsed(), 2000);
    // Any callback queued during destruction would run here, so called stays false only if none
    // was delivered.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

int main(int argc, char** argv) {
    // QCoreApplication is created before any test so Qt networking and processEvents have an
    // application.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
