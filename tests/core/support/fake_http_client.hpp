#pragma once

#include "core/online/http_client.hpp"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <deque>
#include <optional>
#include <utility>

namespace kt::test {

// Answers every GET with the next queued body, then with `after_bodies`
// once the queue is empty (by default a failed read), and records the
// addresses asked.
class Fake_Http_Client final : public Http_Client {
public:
    Fake_Http_Client() = default;
    // Answers every request with `always`.
    explicit Fake_Http_Client(QByteArray always) : after_bodies(std::move(always)) {}

    Result<QByteArray> Get(const QUrl& url) override {
        requests.append(url);
        if (bodies.empty()) {
            if (after_bodies) return *after_bodies;
            return Error(QStringLiteral("no answer queued"), Error_Kind::Read_Failed);
        }
        QByteArray body = bodies.front();
        bodies.pop_front();
        return body;
    }

    std::deque<QByteArray> bodies;
    std::optional<QByteArray> after_bodies;
    QList<QUrl> requests;
};

}  // namespace kt::test
