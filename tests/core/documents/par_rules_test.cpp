/*
 * Tests First_Problem for ParGen parameters. The rules run in a fixed order, and the text of the
 * first broken rule, taken from the given text table, is returned; nothing is returned when all
 * rules pass. Address and mask octets take 0 to 255. The gateway is checked only while Eth_EN_GAT
 * is set. The port passes as 44818 in any notation and fails at 44819. Input takes 0 to 500 and
 * output 0 to 496, with the limit appended to the message. The timeout and J1939 ID take 0 to 255.
 */
#include "core/documents/par_rules.hpp"

#include "doc_test_support.hpp"

#include <functional>

using kt::ParGen_Parameters;
using kt::test::English;
using kt::test::T;

TEST(ParRules, DefaultRecordPasses) {
    // The default record must pass every rule.
    EXPECT_EQ(kt::First_Problem(ParGen_Parameters{}, English()), std::nullopt);
}

// Each case edits a default record. Cases with two broken fields show the rule order: IP2 fails
// before SM1, SM4 before the port, and the timeout before the J1939 ID.
TEST(ParRules, FirstFailingRuleGivesItsMessage) {
    using Edit = std::function<void(ParGen_Parameters&)>;
    const struct {
        const char* name;
        Edit edit;
        QString message;  // empty: the record passes
    } cases[] = {
        // Numbers follow the integer-text rule; anything else is -1.
        {"IP1 empty", [](auto& p) { p.Eth_IP1 = ""; }, T(445)},
        {"IP1 junk", [](auto& p) { p.Eth_IP1 = "abc"; }, T(445)},
        {"IP1 negative", [](auto& p) { p.Eth_IP1 = "-1"; }, T(445)},
        {"IP1 256", [](auto& p) { p.Eth_IP1 = "256"; }, T(445)},
        {"IP1 trailing blank", [](auto& p) { p.Eth_IP1 = "1 "; }, T(445)},
        {"octets in other notations",
         [](auto& p) {
             // A leading blank, a plus sign, the $ and 0x prefixes and leading zeros all read as
             // numbers in range.
             p.Eth_IP1 = " 7";
             p.Eth_IP2 = "+7";
             p.Eth_IP3 = "$FF";
             p.Eth_IP4 = "0x0A";
             p.Eth_SM1 = "007";
         },
         ""},
        {"IP4 255 and 0",
         [](auto& p) {
             p.Eth_IP4 = "255";
             p.Eth_SM1 = "0";
         },
         ""},
        {"first of two bad fields",
         [](auto& p) {
             p.Eth_IP2 = "x";
             p.Eth_SM1 = "300";
         },
         T(446)},
        {"IP3", [](auto& p) { p.Eth_IP3 = "256"; }, T(447)},
        {"IP4", [](auto& p) { p.Eth_IP4 = "256"; }, T(448)},
        {"SM1", [](auto& p) { p.Eth_SM1 = "256"; }, T(449)},
        {"SM2", [](auto& p) { p.Eth_SM2 = "256"; }, T(450)},
        {"SM3", [](auto& p) { p.Eth_SM3 = "256"; }, T(451)},
        {"SM4 after IP",
         [](auto& p) {
             p.Eth_SM4 = "-1";
             p.Eth_PORT = "1";
         },
         T(452)},
        {"gateway ignored while not in use",
         [](auto& p) {
             // While Eth_EN_GAT is false the gateway fields are not checked, even when they are
             // not numbers.
             p.Eth_GAT1 = "999";
             p.Eth_GAT2 = "abc";
             p.Eth_GAT3 = "";
             p.Eth_GAT4 = "-5";
         },
         ""},
        {"gateway 1 in use",
         [](auto& p) {
             p.Eth_EN_GAT = true;
             p.Eth_GAT1 = "999";
             p.Eth_GAT2 = "abc";
         },
         T(453)},
        {"gateway 2 in use",
         [](auto& p) {
             p.Eth_EN_GAT = true;
             p.Eth_GAT2 = "abc";
         },
         T(454)},
        {"gateway 3 in use",
         [](auto& p) {
             p.Eth_EN_GAT = true;
             p.Eth_GAT3 = "";
         },
         T(455)},
        {"gateway 4 in use",
         [](auto& p) {
             p.Eth_EN_GAT = true;
             p.Eth_GAT4 = "256";
         },
         T(456)},
        {"gateway in use and valid",
         [](auto& p) {
             p.Eth_EN_GAT = true;
             p.Eth_GAT4 = "255";
         },
         ""},
        {"port with leading zero", [](auto& p) { p.Eth_PORT = "044818"; }, ""},
        {"port other", [](auto& p) { p.Eth_PORT = "44819"; }, T(457)},
        {"port in hex", [](auto& p) { p.Eth_PORT = "0xAF12"; }, ""},
        {"input 500", [](auto& p) { p.Eth_NumByte_IN = "500"; }, ""},
        {"input 501", [](auto& p) { p.Eth_NumByte_IN = "501"; }, T(458) + "500"},
        {"input empty", [](auto& p) { p.Eth_NumByte_IN = ""; }, T(458) + "500"},
        {"output 496 and 0",
         [](auto& p) {
             p.Eth_NumByte_OUT = "496";
             p.Eth_NumByte_IN = "0";
         },
         ""},
        {"output 497", [](auto& p) { p.Eth_NumByte_OUT = "497"; }, T(459) + "496"},
        {"output 500", [](auto& p) { p.Eth_NumByte_OUT = "500"; }, T(459) + "496"},
        {"timeout 255", [](auto& p) { p.Can_TimeOut = "255"; }, ""},
        {"timeout 256", [](auto& p) { p.Can_TimeOut = "256"; }, T(530)},
        {"device id 255", [](auto& p) { p.J1939_ID = "255"; }, ""},
        {"device id 256", [](auto& p) { p.J1939_ID = "256"; }, T(531)},
        {"device id after timeout",
         [](auto& p) {
             p.J1939_ID = "256";
             p.Can_TimeOut = "-1";
         },
         T(530)},
        {"no baud rate and flags have no rule",
         [](auto& p) {
             p.Can_Baud = -1;
             p.Can_Peer = true;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParGen_Parameters p;
        c.edit(p);
        const kt::Check_Outcome outcome = kt::First_Problem(p, English());
        if (c.message.isEmpty()) {
            EXPECT_EQ(outcome, std::nullopt) << outcome.value_or("").toStdString();
        } else {
            EXPECT_EQ(outcome, std::optional<QString>(c.message));
        }
    }
}

// The message comes from the table passed in: replacing slot 458 changes the output, and the limit
// 500 is still appended after it. The first line pins the English wording of slot 459 with its
// limit.
TEST(ParRules, MessagesComeFromTheTableInUse) {
    EXPECT_EQ(T(459) + "496", "Error EtherNet/IP!! Number Byte Output must be between 0 and 496");
    kt::Text_Table table = English();
    table.Set_Text(458, "Eingang bis ");
    ParGen_Parameters p;
    p.Eth_NumByte_IN = "900";
    EXPECT_EQ(kt::First_Problem(p, table), std::optional<QString>("Eingang bis 500"));
}
