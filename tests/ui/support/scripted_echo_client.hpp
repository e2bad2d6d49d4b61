#pragma once

#include "core/update/echo_client.hpp"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace kt::test {

// Answers echo requests from a script, at once, and records each request.
class Scripted_Echo_Client final : public Echo_Client {
public:
    struct Request {
        QString address;
        QByteArray data;
        int timeout_ms;
    };

    Result<int> Echo(const QString& address, const QByteArray& data, int timeout_ms) override {
        requests.push_back({address, data, timeout_ms});
        if (on_echo) on_echo();
        if (script.empty()) return after_script;
        Result<int> reply = script.front();
        script.pop_front();
        return reply;
    }

    std::deque<Result<int>> script;
    Result<int> after_script = 0;  // no answer once the script is used up
    std::vector<Request> requests;
    std::function<void()> on_echo;
};

}  // namespace kt::test
