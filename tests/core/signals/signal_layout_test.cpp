// Bit walks of both byte orders, the J1939 ranges at their edges and the
// plain decimal form of values.
#include "core/signals/signal_layout.hpp"

#include <gtest/gtest.h>

#include <array>

namespace kt::sig {
namespace {

dbc::Signal Make(int start, int length, dbc::Byte_Order order, bool is_signed = false) {
    dbc::Signal s;
    s.start_bit = start;
    s.length = length;
    s.order = order;
    s.is_signed = is_signed;
    return s;
}

TEST(Signal_Layout, reads_raw_bits_in_both_byte_orders) {
    const std::array<std::uint8_t, 8> data = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    struct Case {
        int start, length;
        dbc::Byte_Order order;
        std::uint64_t expected;
        int lsb;
    };
    const Case cases[] = {
        {0, 8, dbc::Byte_Order::Intel, 0x12, 0},
        {8, 16, dbc::Byte_Order::Intel, 0x5634, 8},              // little-endian bytes 1-2
        {4, 4, dbc::Byte_Order::Intel, 0x1, 4},                  // high nibble of byte 0
        {4, 12, dbc::Byte_Order::Intel, 0x341, 4},               // across a byte boundary
        {0, 64, dbc::Byte_Order::Intel, 0xF0DEBC9A78563412, 0},  // all 64 bits
        {7, 16, dbc::Byte_Order::Motorola, 0x1234, 8},           // big-endian bytes 0-1
        {7, 8, dbc::Byte_Order::Motorola, 0x12, 0},
        {3, 4, dbc::Byte_Order::Motorola, 0x2, 0},     // low nibble of byte 0
        {3, 12, dbc::Byte_Order::Motorola, 0x234, 8},  // sawtooth: 4 bits of byte 0, all of byte 1
        {7, 64, dbc::Byte_Order::Motorola, 0x123456789ABCDEF0, 56},
        {1, 2, dbc::Byte_Order::Intel, 0x1, 1},
    };
    for (const Case& c : cases) {
        const dbc::Signal s = Make(c.start, c.length, c.order);
        EXPECT_EQ(Lsb_Position(s), c.lsb) << c.start << "|" << c.length;
        EXPECT_EQ(Read_Raw(data, Lsb_Position(s), c.length, c.order), c.expected) << c.start << "|" << c.length;
    }
    // A bit past the data is no value at all.
    EXPECT_EQ(Read_Raw(data, 60, 8, dbc::Byte_Order::Intel), std::nullopt);
    EXPECT_EQ(Read_Raw(data, 0, 16, dbc::Byte_Order::Motorola), std::nullopt);  // runs on before byte 0
}

TEST(Signal_Layout, states_at_the_edges_of_the_j1939_ranges) {
    struct Case {
        std::uint64_t raw;
        int bits;
        bool is_signed;
        Value_State state;
    };
    using V = Value_State;
    const Case cases[] = {
        {0xFA, 8, false, V::Valid},
        {0xFB, 8, false, V::Reserved},
        {0xFD, 8, false, V::Reserved},
        {0xFE, 8, false, V::Error},
        {0xFF, 8, false, V::Not_Available},
        {0xFAFF, 16, false, V::Valid},
        {0xFB00, 16, false, V::Reserved},
        {0xFDFF, 16, false, V::Reserved},
        {0xFE00, 16, false, V::Error},
        {0xFEFF, 16, false, V::Error},
        {0xFF00, 16, false, V::Not_Available},
        {0xFAFFFFFF, 32, false, V::Valid},
        {0xFB000000, 32, false, V::Reserved},
        {0xFE000000, 32, false, V::Error},
        {0xFFFFFFFF, 32, false, V::Not_Available},
        {1, 2, false, V::Valid},
        {2, 2, false, V::Error},
        {3, 2, false, V::Not_Available},
        {13, 4, false, V::Valid},
        {14, 4, false, V::Error},
        {15, 4, false, V::Not_Available},
        // No ranges for signed signals or other lengths.
        {0xFF, 8, true, V::Valid},
        {0xFFFF, 16, true, V::Valid},
        {0xFFF, 12, false, V::Valid},
        {0xFFFFFF, 24, false, V::Valid},
        {1, 1, false, V::Valid},
        {7, 3, false, V::Valid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(State_Of(c.raw, c.bits, c.is_signed), c.state)
            << std::hex << c.raw << " " << std::dec << c.bits;
    }
    EXPECT_EQ(Ranges_Text(16, false).error, QStringLiteral("FE00-FEFF"));
    EXPECT_EQ(Ranges_Text(8, false).not_available, QStringLiteral("FF"));
    EXPECT_EQ(Ranges_Text(32, false).reserved, QStringLiteral("FB000000-FDFFFFFF"));
    EXPECT_EQ(Ranges_Text(2, false).error, QStringLiteral("10b"));
    EXPECT_TRUE(Ranges_Text(16, true).error.isEmpty());
}

TEST(Signal_Layout, values_are_plain_decimals) {
    struct Case {
        std::uint64_t raw;
        int bits;
        bool is_signed;
        double factor, offset;
        const char* text;
    };
    const Case cases[] = {
        {0x1A00, 16, false, 0.125, 0, "832"},
        {0x1A01, 16, false, 0.125, 0, "832.125"},
        {0, 8, false, 1, -125, "-125"},
        {0xFF, 8, true, 1, 0, "-1"},
        {0x80, 8, true, 1, 0, "-128"},
        {0x800, 12, true, 0.5, 0, "-1024"},
        {0xFFFFFFFFFFFFFFFF, 64, false, 1, 0, "18446744073709551615"},  // exact beyond 2^53
        {0x8000000000000000, 64, true, 1, 0, "-9223372036854775808"},
        {3, 8, false, 1e-9, 0, "0.000000003"},  // no exponent
        {5, 32, false, 1e7, 0, "50000000"},
        {1, 8, false, 0.1, 0, "0.1"},
        {0, 8, false, -1, 0, "0"},  // never "-0"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value_Text(c.raw, c.bits, c.is_signed, c.factor, c.offset), QString::fromLatin1(c.text))
            << c.text;
    }
}

}  // namespace
}  // namespace kt::sig
