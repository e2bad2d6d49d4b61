#include "core/update/echo_client.hpp"

#include <gtest/gtest.h>

#include <sched.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace {

bool Sockets_Refused(const kt::Result<int>& r) {
    return !r.ok() && r.error().message.startsWith("could not open an ICMP socket");
}

}  // namespace

TEST(Icmp_Echo_Client, Loopback_Reply_Reports_The_Data_Length) {
    kt::Icmp_Echo_Client client;
    for (const QByteArray& data : {QByteArray("127.0.0.1"), QByteArray(1024, 'k'), QByteArray()}) {
        const kt::Result<int> r = client.Echo("127.0.0.1", data, 2000);
        if (Sockets_Refused(r)) GTEST_SKIP() << r.error().message.toStdString();
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        EXPECT_EQ(*r, data.size());
    }
    EXPECT_NE(client.Last_Socket_Kind(), kt::Echo_Socket_Kind::None);
    std::printf("echo used the %s socket\n",
                client.Last_Socket_Kind() == kt::Echo_Socket_Kind::Datagram ? "datagram" : "raw");
}

TEST(Icmp_Echo_Client, Anything_But_A_Numeric_IPv4_Address_Is_An_Error) {
    kt::Icmp_Echo_Client client;
    for (const char* address : {"1.2.3", "host.name", "256.1.1.1", "", " 127.0.0.1", "127.0.0.1 ", "127.0.0.1.5",
                                "0x7f.0.0.1", "127.000.0.1x", "::1", "localhost"}) {
        SCOPED_TRACE(address);
        const kt::Result<int> r = client.Echo(address, "x", 100);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().message.contains("IPv4")) << r.error().message.toStdString();
        EXPECT_EQ(r.error().kind, kt::Error_Kind::Not_Well_Formed);
    }
    // A NUL inside the text must not cut it short into a valid address.
    const kt::Result<int> r = client.Echo(QString::fromUtf8("127.0.0.1\0junk", 14), "x", 100);
    EXPECT_FALSE(r.ok());
}

// In a network namespace of its own nothing is routed, not even loopback
// (its interface is down): the request cannot be sent, which is an error
// and not "no reply". Only this test's thread enters the namespace.
TEST(Icmp_Echo_Client, A_Request_That_Cannot_Be_Sent_Is_An_Error) {
    std::optional<kt::Result<int>> result;
    int unshare_error = 0;
    std::thread worker([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            unshare_error = errno;
            return;
        }
        kt::Icmp_Echo_Client client;
        result = client.Echo("127.0.0.1", "127.0.0.1", 2000);
    });
    worker.join();
    if (unshare_error != 0) {
        GTEST_SKIP() << "no network namespace: " << std::strerror(unshare_error);
    }
    ASSERT_TRUE(result.has_value());
    if (Sockets_Refused(*result)) GTEST_SKIP() << result->error().message.toStdString();
    ASSERT_FALSE(result->ok()) << "got " << result->value() << " instead of an error";
    EXPECT_TRUE(result->error().message.startsWith("could not send the echo request"))
        << result->error().message.toStdString();
    EXPECT_EQ(result->error().kind, kt::Error_Kind::Write_Failed);
}
