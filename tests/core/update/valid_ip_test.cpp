// Splitting a stored device address into its four parts.
#include "core/update/valid_ip.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

// parts is empty unless the text splits into exactly four numeric parts from 0 to 255; plain is
// Plain_IP's rewriting.
struct Case {
    const char* name;
    QString text;
    std::optional<kt::IP_Parts> parts;
    QString plain;  // what Plain_IP makes of it
};

TEST(Valid_IP, splits_trims_and_bounds_the_four_parts) {
    const Case cases[] = {
        {"plain", "192.168.2.205", kt::IP_Parts{"192", "168", "2", "205"}, "192.168.2.205"},
        {"blanks and controls", "\t 10 . 1 .2.  3 \r\n", kt::IP_Parts{"10", "1", "2", "3"}, "10.1.2.3"},
        {"leading zeros and hex kept as written", "002.0x0A.0.$ff", kt::IP_Parts{"002", "0x0A", "0", "$ff"},
         "2.10.0.255"},
        {"bounds", "0.255.0.255", kt::IP_Parts{"0", "255", "0", "255"}, "0.255.0.255"},
        {"three parts", "10.0.0", std::nullopt, "10.0.0"},
        {"five parts", "1.2.3.4.5", std::nullopt, "1.2.3.4.5"},
        {"part above 255", "1.2.256.4", std::nullopt, "1.2.256.4"},
        {"negative part", "1.2.-1.4", std::nullopt, "1.2.-1.4"},
        {"not a number", "1.two.3.4", std::nullopt, "1.two.3.4"},
        {"empty part", "1..3.4", std::nullopt, "1..3.4"},
        {"no dot", "localhost", std::nullopt, "localhost"},
        {"empty", "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kt::Valid_IP(c.text), c.parts);
        EXPECT_EQ(kt::Plain_IP(c.text), c.plain);
    }
}

}  // namespace
