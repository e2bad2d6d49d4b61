#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kt {

// Port for one ICMP echo ("ping"). The Update Device wizard asks it whether
// the converter answers; tests replace it with scripted replies.
class Echo_Client {
public:
    virtual ~Echo_Client() = default;

    // One ICMP echo request to a numeric IPv4 address carrying `data`; waits
    // up to timeout_ms. Returns the number of data bytes in the matching
    // reply, 0 when the request went out but no reply came in time, or an
    // Error when it could not go out: the address isn't a numeric IPv4
    // address, no socket could be opened, or the system refused to send it
    // (no route, network or host unreachable, not permitted).
    virtual Result<int> Echo(const QString& address, const QByteArray& data, int timeout_ms) = 0;
};

// Which kind of socket the last Echo used.
enum class Echo_Socket_Kind { None, Datagram, Raw };

// The real client: an unprivileged ICMP datagram socket where the system
// allows one, otherwise a raw ICMP socket. Only dotted numeric IPv4
// addresses are accepted; no name is ever looked up.
class Icmp_Echo_Client final : public Echo_Client {
public:
    Icmp_Echo_Client();

    Result<int> Echo(const QString& address, const QByteArray& data, int timeout_ms) override;

    // The kind of socket the latest successful open used (None before).
    Echo_Socket_Kind Last_Socket_Kind() const { return last_kind_; }

private:
    std::uint16_t identifier_;
    std::uint16_t sequence_ = 0;
    Echo_Socket_Kind last_kind_ = Echo_Socket_Kind::None;
};

}  // namespace kt
