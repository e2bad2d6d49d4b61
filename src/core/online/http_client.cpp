#include "core/online/http_client.hpp"

#include "core/common/product.hpp"
#include "core/online/http_reply.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace kt {

Network_Http_Client::Network_Http_Client(int timeout_ms, qint64 max_body_bytes)
    : timeout_ms_(timeout_ms), max_body_bytes_(max_body_bytes) {}

Result<QByteArray> Network_Http_Client::Get(const QUrl& url) {
    // Plain HTTP only; the socket's signals need an application object.
    if (QCoreApplication::instance() == nullptr || !url.isValid() ||
        url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        return Error(QStringLiteral("Not a plain http address: %1").arg(url.toDisplayString()));
    }
    // One deadline from the request to the answer, whatever the server sends:
    // the answer is read by Http_Reply in bounded steps, so no flood of
    // headers, endless status line or chunk extension can hold the caller.
    const QDeadlineTimer deadline(timeout_ms_ < 0 ? 0 : timeout_ms_);

    QByteArray request =
        "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (url.path().isEmpty()) request = "GET /";
    const quint16 port = static_cast<quint16>(url.port(80));
    request += " HTTP/1.1\r\nHost: " + url.host(QUrl::FullyEncoded).toLatin1();
    if (port != 80) request += ':' + QByteArray::number(port);
    request +=
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
        "User-Agent: " +
        QByteArray(product::SW_Code) + '/' + product::SW_Version + "\r\nConnection: close\r\n\r\n";

    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.setReadBufferSize(qint64{64} * 1024);
    Http_Reply reply(max_body_bytes_);
    QEventLoop loop;
    bool answered = false;
    QString socket_error;

    const auto read_some = [&] {
        char buffer[16 * 1024];
        while (reply.Current_State() == Http_Reply::State::Reading && !deadline.hasExpired()) {
            const qint64 n = socket.read(buffer, sizeof buffer);
            if (n <= 0) break;
            answered = true;
            reply.Feed(buffer, n);
        }
        if (reply.Current_State() != Http_Reply::State::Reading || deadline.hasExpired()) loop.quit();
    };
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, read_some);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        read_some();
        reply.Finish();
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError) {
            socket_error = socket.errorString();
            reply.Finish();
            loop.quit();
        }
    });
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    // A check on a thread of its own gives up as soon as its thread is
    // asked to stop (the program is closing).
    QTimer stop_poll;
    QObject::connect(&stop_poll, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested()) loop.quit();
    });
    stop_poll.start(50);

    socket.connectToHost(url.host(), port);
    timer.start(static_cast<int>(deadline.remainingTime()));
    // User input waits until the answer is in, so no second command can
    // start meanwhile; painting and timers go on.
    if (reply.Current_State() == Http_Reply::State::Reading && !deadline.hasExpired()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    socket.abort();

    const QString host = url.host();
    if (QThread::currentThread()->isInterruptionRequested() && reply.Current_State() != Http_Reply::State::Done) {
        return Error(QStringLiteral("The request to %1 was stopped").arg(host), Error_Kind::Read_Failed);
    }
    if (deadline.hasExpired()) {
        return Error(QStringLiteral("No complete answer from %1 within %2 ms").arg(host).arg(timeout_ms_),
                     Error_Kind::Read_Failed);
    }
    if (reply.Current_State() == Http_Reply::State::Done) return reply.Body();
    if (reply.Body_Too_Large()) {
        return Error(QStringLiteral("The answer from %1 is larger than %2 bytes").arg(host).arg(max_body_bytes_),
                     Error_Kind::Too_Large);
    }
    if (!answered) {
        return Error(QStringLiteral("No answer from %1: %2")
                         .arg(host, socket_error.isEmpty() ? QStringLiteral("connection closed") : socket_error),
                     Error_Kind::Read_Failed);
    }
    return Error(QStringLiteral("The answer from %1 is not a complete 200 answer").arg(host),
                 Error_Kind::Not_Well_Formed);
}

}  // namespace kt
