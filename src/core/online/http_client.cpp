#include "core/online/http_client.hpp"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/common/product.hpp"

namespace kt {

Network_Http_Client::Network_Http_Client(int timeout_ms, qint64 max_body_bytes)
    : timeout_ms_(timeout_ms), max_body_bytes_(max_body_bytes) {}

QByteArray Network_Http_Client::Get(const QUrl& url) {
    // Plain HTTP only; the network stack needs an application object.
    if (QCoreApplication::instance() == nullptr || !url.isValid() ||
        url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        return {};
    }

    // A fresh manager per request: nothing (cookies, connections, cached
    // credentials) carries over from one check to the next.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", QByteArray(product::SW_Code) + '/' + product::SW_Version);
    request.setRawHeader("Connection", "close");

    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool failed = false;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > max_body_bytes_) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > max_body_bytes_) {
            failed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    deadline.start(timeout_ms_ < 0 ? 0 : timeout_ms_);
    if (!reply->isFinished()) {
        // User input waits until the answer is in, so no second command can
        // start meanwhile; painting and timers go on.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();

    if (!failed) body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !failed && reply->error() == QNetworkReply::NoError && status == 200 &&
                    body.size() <= max_body_bytes_;
    delete reply;
    return ok ? body : QByteArray();
}

}  // namespace kt
