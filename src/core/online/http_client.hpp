#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QUrl>

namespace kt {

// Port for one blocking HTTP GET.
class Http_Client {
public:
    virtual ~Http_Client() = default;

    // One plain HTTP GET; the reply body on success. The error's kind says
    // what went wrong: Read_Failed for no connection, no answer or no
    // answer in time, Not_Well_Formed for anything but a complete 200
    // answer, Too_Large for a body above the limit, Other for an address
    // that is not plain http.
    virtual Result<QByteArray> Get(const QUrl& url) = 0;
};

// The real client on a TCP socket. It waits in a local event loop that
// takes no user input; the windows run it on a thread of their own
// (Background_Version_Check), so they keep taking input meanwhile. A
// request on a thread asked to stop (QThread::requestInterruption) gives up
// within 50 ms. No proxy, no cookies, no redirects
// followed; only a complete 200 answer counts, with a body of at most
// `max_body_bytes`. `timeout_ms` bounds the whole exchange, from the request
// to the last byte of the answer, whatever the server sends.
class Network_Http_Client final : public Http_Client {
public:
    static constexpr int Default_Timeout_Ms = 10000;
    static constexpr qint64 Default_Max_Body_Bytes = 4096;

    explicit Network_Http_Client(int timeout_ms = Default_Timeout_Ms,
                                 qint64 max_body_bytes = Default_Max_Body_Bytes);

    Result<QByteArray> Get(const QUrl& url) override;

private:
    int timeout_ms_;
    qint64 max_body_bytes_;
};

}  // namespace kt
