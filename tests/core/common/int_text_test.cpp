#include "core/common/int_text.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
};

class Int_Text : public testing::TestWithParam<Case> {};

TEST_P(Int_Text, Converts_By_The_Rule) {
    const Case& c = GetParam();
    EXPECT_EQ(kt::Try_Str_To_Int(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(kt::Str_To_Int(QString::fromUtf8(c.text), -77), c.expected.value_or(-77)) << c.text;
    // The same rule read straight from the UTF-8 bytes.
    EXPECT_EQ(kt::Try_Text_To_Int(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(kt::Try_C_Text_To_Int(c.text), c.expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries_And_Forms, Int_Text,
    testing::Values(Case{"0", 0}, Case{"255", 255}, Case{"999999999", 999999999}, Case{"1000000000", 1000000000},
                    Case{"000000001", 1}, Case{"0000000001", 1}, Case{"007", 7}, Case{"+7", 7}, Case{"-1", -1},
                    Case{"-2147483648", INT32_MIN}, Case{"2147483647", INT32_MAX},
                    Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt},
                    Case{"99999999999999999999", std::nullopt}, Case{"$FF", 255}, Case{"$ff", 255}, Case{"x1", 1},
                    Case{"X1f", 31}, Case{"0X1f", 31}, Case{"0x0A", 10}, Case{"-0x10", -16}, Case{"+$10", 16},
                    Case{"0x7FFFFFFF", INT32_MAX}, Case{"-$80000000", INT32_MIN},
                    Case{"0xFFFFFFFF", std::nullopt}, Case{"0x", std::nullopt}, Case{"$", std::nullopt},
                    Case{"x", std::nullopt}, Case{"-", std::nullopt}, Case{"+", std::nullopt}, Case{"   42", 42},
                    Case{" 7", 7}, Case{"42 ", std::nullopt}, Case{"", std::nullopt}, Case{" ", std::nullopt},
                    Case{"1a", std::nullopt}, Case{"abc", std::nullopt}, Case{"$1G", std::nullopt},
                    Case{"- 1", std::nullopt}, Case{"--1", std::nullopt}, Case{"0x-1", std::nullopt},
                    Case{"1.5", std::nullopt}, Case{"\t1", std::nullopt},
                    Case{"\xef\xbc\x91", std::nullopt} /* full-width digit one */,
                    Case{"1\xc2\xa0", std::nullopt} /* no-break space after */, Case{"\xff", std::nullopt}));

}  // namespace
