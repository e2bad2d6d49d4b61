#include "core/update/echo_client.hpp"

#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace kt {

namespace {

constexpr int Icmp_Header_Size = 8;
// The largest payload one IPv4 datagram can carry in an echo request.
constexpr int Max_Echo_Data = 65507 - Icmp_Header_Size;

// Closes the socket when the echo ends, whichever way.
class Socket_Guard {
public:
    explicit Socket_Guard(int fd) : fd_(fd) {}
    ~Socket_Guard() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket_Guard(const Socket_Guard&) = delete;
    Socket_Guard& operator=(const Socket_Guard&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Only dotted numeric IPv4 (four decimal parts of 0..255); nothing that
// would need a name lookup.
bool Parse_Ipv4(const QString& address, in_addr& out) {
    if (address.isEmpty() || address.size() > 15) return false;
    for (QChar c : address) {
        if (!(c == u'.' || (c >= u'0' && c <= u'9'))) return false;
    }
    const QByteArray latin = address.toLatin1();
    return ::inet_pton(AF_INET, latin.constData(), &out) == 1;
}

std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += (std::uint32_t(data[i]) << 8) | data[i + 1];
    if (size % 2) sum += std::uint32_t(data[size - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

QString Errno_Text(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace

Icmp_Echo_Client::Icmp_Echo_Client() : identifier_(static_cast<std::uint16_t>(::getpid() & 0xFFFF)) {}

Result<int> Icmp_Echo_Client::Echo(const QString& address, const QByteArray& data, int timeout_ms) {
    in_addr target{};
    if (!Parse_Ipv4(address, target)) {
        return Error{QStringLiteral("not a numeric IPv4 address: \"%1\"").arg(address),
                     Error_Kind::Not_Well_Formed};
    }
    if (data.size() > Max_Echo_Data) {
        return Error{QStringLiteral("echo data too long: %1 bytes").arg(data.size()), Error_Kind::Too_Large};
    }

    // The unprivileged ICMP datagram socket first; a raw socket when the
    // system refuses it to this user.
    Echo_Socket_Kind kind = Echo_Socket_Kind::Datagram;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        const int dgram_err = errno;
        if (dgram_err != EACCES && dgram_err != EPERM && dgram_err != EPROTONOSUPPORT &&
            dgram_err != ESOCKTNOSUPPORT) {
            return Error{QStringLiteral("could not open an ICMP socket: %1").arg(Errno_Text(dgram_err))};
        }
        kind = Echo_Socket_Kind::Raw;
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            return Error{QStringLiteral("could not open an ICMP socket: %1 (raw: %2)")
                             .arg(Errno_Text(dgram_err), Errno_Text(errno))};
        }
    }
    Socket_Guard socket(fd);
    last_kind_ = kind;

    const std::uint16_t sequence = sequence_++;
    std::vector<unsigned char> request(Icmp_Header_Size + static_cast<std::size_t>(data.size()));
    request[0] = ICMP_ECHO;
    request[1] = 0;
    request[4] = static_cast<unsigned char>(identifier_ >> 8);
    request[5] = static_cast<unsigned char>(identifier_ & 0xFF);
    request[6] = static_cast<unsigned char>(sequence >> 8);
    request[7] = static_cast<unsigned char>(sequence & 0xFF);
    if (!data.isEmpty()) std::memcpy(request.data() + Icmp_Header_Size, data.constData(), data.size());
    // For the datagram socket the kernel puts in its own identifier and
    // checksum; for the raw socket this one goes out as it is.
    const std::uint16_t sum = Checksum(request.data(), request.size());
    request[2] = static_cast<unsigned char>(sum >> 8);
    request[3] = static_cast<unsigned char>(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = target;
    if (::sendto(socket.Get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0) {
        // Not sent at all (no route, network or host unreachable, not
        // permitted): no reply can come, and waiting or asking again would
        // only hide the reason, so this is an error and not "no reply".
        return Error{QStringLiteral("could not send the echo request: %1").arg(Errno_Text(errno)),
                     Error_Kind::Write_Failed};
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{socket.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Error{QStringLiteral("waiting for the echo reply failed: %1").arg(Errno_Text(errno)),
                         Error_Kind::Read_Failed};
        }
        if (ready == 0) return 0;  // time is up

        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t got = ::recvfrom(socket.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &from_size);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            // An error queued on the socket (an ICMP error for the request)
            // means no echo reply will come for it.
            if (Clock::now() >= deadline) return 0;
            continue;
        }

        std::size_t offset = 0;
        if (kind == Echo_Socket_Kind::Raw) {
            // A raw socket hands over the IP header too, and every ICMP
            // packet the host receives: our own request on loopback, other
            // programs' replies, error messages.
            if (got < 20) continue;
            const std::size_t header = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            if (header < 20 || static_cast<std::size_t>(got) < header) continue;
            offset = header;
        }
        if (static_cast<std::size_t>(got) < offset + Icmp_Header_Size) continue;
        const unsigned char* icmp = buffer.data() + offset;
        const std::uint16_t reply_id = static_cast<std::uint16_t>((icmp[4] << 8) | icmp[5]);
        const std::uint16_t reply_seq = static_cast<std::uint16_t>((icmp[6] << 8) | icmp[7]);
        const bool from_target = from.sin_addr.s_addr == target.s_addr;
        // The datagram socket only ever receives replies to its own
        // identifier (the kernel rewrote it), so there the sequence decides.
        const bool id_matches = kind == Echo_Socket_Kind::Datagram || reply_id == identifier_;
        if (icmp[0] == ICMP_ECHOREPLY && icmp[1] == 0 && id_matches && reply_seq == sequence && from_target) {
            return static_cast<int>(static_cast<std::size_t>(got) - offset - Icmp_Header_Size);
        }
    }
}

}  // namespace kt
