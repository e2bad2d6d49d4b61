#include "core/online/http_client.hpp"
#include "core/online/version_check.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

// A one-page web server on 127.0.0.1: answers each request with `response`
// (nothing at all when it is empty) and keeps the request's head.
class Loopback_Server {
public:
    explicit Loopback_Server(QByteArray response) : response_(std::move(response)) {
        server_.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_.emplace_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n") || response_.isEmpty()) return;
                    socket->write(response_);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    bool listening() const { return server_.isListening(); }
    QUrl url() const { return kt::Version_Request_Url("127.0.0.1", server_.serverPort()); }

    QByteArray request;

private:
    QByteArray response_;
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

QByteArray Response(const QByteArray& status_line, const QByteArray& body, const QByteArray& extra = {}) {
    return status_line + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extra + "Connection: close\r\n\r\n" + body;
}

}  // namespace

TEST(Network_Http_Client, Returns_The_Body_Of_A_200_Answer_And_Sends_The_Agreed_Request) {
    Loopback_Server server(Response("HTTP/1.0 200 OK", "VER. 1.300"));
    ASSERT_TRUE(server.listening());
    kt::Network_Http_Client http;
    EXPECT_EQ(http.Get(server.url()), "VER. 1.300");

    const QList<QByteArray> lines = server.request.split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith("GET /home/download/GetversionSW.asp?nomesw=KT40815 HTTP/1."))
        << lines.front().constData();
    EXPECT_TRUE(server.request.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"))
        << server.request.constData();
    EXPECT_FALSE(server.request.toLower().contains("\r\ncookie:"));

    // A body right at the size limit still counts.
    const QByteArray largest(kt::Network_Http_Client::Default_Max_Body_Bytes, 'v');
    Loopback_Server full(Response("HTTP/1.1 200 OK", largest));
    EXPECT_EQ(http.Get(full.url()), largest);

    // The same through the version check.
    Loopback_Server again(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    EXPECT_TRUE(kt::Check_Version(http, again.url()));
}

TEST(Network_Http_Client, Anything_But_A_Complete_200_Answer_Gives_An_Empty_Body) {
    // A redirect leads to a page that would answer; it must not be followed.
    Loopback_Server target(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    ASSERT_TRUE(target.listening());
    struct Case {
        const char* name;
        QByteArray response;
    };
    const std::vector<Case> cases = {
        {"redirect", Response("HTTP/1.1 302 Found", "VER. 1.300",
                              "Location: " + target.url().toEncoded() + "\r\n")},
        {"permanent redirect", Response("HTTP/1.1 301 Moved Permanently", "",
                                        "Location: " + target.url().toEncoded() + "\r\n")},
        {"not found", Response("HTTP/1.1 404 Not Found", "VER. 1.300")},
        {"server error", Response("HTTP/1.1 500 Internal Server Error", "VER. 1.300")},
        {"oversized", Response("HTTP/1.1 200 OK", QByteArray(5000, 'x'))},
        {"oversized without length", "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(5000, 'x')},
        {"no answer at all", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Server server(c.response);
        ASSERT_TRUE(server.listening());
        kt::Network_Http_Client http(300);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(http.Get(server.url()), QByteArray());
        EXPECT_LT(clock.elapsed(), 10000);
    }
    EXPECT_TRUE(target.request.isEmpty()) << target.request.constData();
}

TEST(Network_Http_Client, Refused_Connection_And_Other_Schemes_Give_An_Empty_Body) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    kt::Network_Http_Client http(2000);
    EXPECT_EQ(http.Get(kt::Version_Request_Url("127.0.0.1", port)), QByteArray());

    Loopback_Server server(Response("HTTP/1.1 200 OK", "VER. 1.300"));
    QUrl url = server.url();
    url.setScheme("ftp");
    EXPECT_EQ(http.Get(url), QByteArray());
    EXPECT_TRUE(server.request.isEmpty());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
