// The full list of broken rules behind each table's check and the cell at
// fault in each; the check itself reports the first (its own tests hold it
// to its messages).
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"

#include "doc_test_support.hpp"

#include <string>
#include <vector>

using kt::Receive_Row;
using kt::Receive_Table;
using kt::Row_Problem;
using kt::Transmit_Row;
using kt::Transmit_Table;
using kt::test::English;

namespace {

std::vector<std::pair<int, std::string>> Where(const std::vector<Row_Problem>& problems) {
    std::vector<std::pair<int, std::string>> where;
    where.reserve(problems.size());
    for (const Row_Problem& p : problems) {
        where.emplace_back(p.row, p.field);
    }
    return where;
}

// The fields of a receive row a case names; the others take valid values.
struct Receive_Fields {
    QString pgn{};
    QString start = "";
    QString count = "";
    QString tp = "N";
    QString sa = "0";
};

Receive_Row Receive(const Receive_Fields& f) {
    return Receive_Row{"0", f.pgn, f.sa, f.tp, f.start, f.count, "N", ""};
}

struct Transmit_Fields {
    QString priority{};
    QString count{};
    QString on_timer = "N";
    QString timer = "";
    QString pgn = "65265";
};

Transmit_Row Transmit(const Transmit_Fields& f) {
    return Transmit_Row{f.priority, "0", f.pgn, "0", f.count, "N", "N", f.on_timer, f.timer, ""};
}

}  // namespace

TEST(RowProblems, ReceiveListsEveryBrokenRuleWithItsCell) {
    Receive_Table t(6);
    t[0] = Receive({.pgn = "65265"});
    t[1] = Receive({.pgn = "70000"});            // PGN out of range
    t[2] = Receive({.pgn = "1", .start = "3"});  // Start without Count: the blank Count is at fault
    t[3] = Receive({.pgn = "1", .sa = "300"});   // SA out of range
    t[4] = Receive(
        {.pgn = "1", .start = "0", .count = "1785", .tp = "Y"});  // 1785 bytes: over the 496-byte limit here
    t[5] = Receive({.pgn = "1", .count = "2"});                   // Count without Start
    const std::vector<Row_Problem> problems = kt::Receive_Row_Problems(t, 496, English());
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "PGN"}, {2, "TP_NByte"}, {3, "SA"}, {4, "TP_NByte"}, {5, "TP_Start"}};
    EXPECT_EQ(Where(problems), expected);
    EXPECT_EQ(problems[3].message, English().Text(1521) + "496");
    EXPECT_EQ(kt::First_Problem(t, 496, English()), problems.front().message);
}

TEST(RowProblems, TransmitListsEveryBrokenRuleWithItsCell) {
    Transmit_Table t(5);
    t[0] = Transmit({.priority = "8", .count = "8"});                                 // priority out of range
    t[1] = Transmit({.priority = "3", .count = "0"});                                 // count out of range
    t[2] = Transmit({.priority = "3", .count = "8", .on_timer = "Y", .timer = "0"});  // timer period out of range
    t[3] = Transmit({.priority = "3", .count = "16"});  // 8 + 16 > 20: byte limit, named once
    t[4] = Transmit({.priority = "3", .count = "4"});
    const std::vector<Row_Problem> problems = kt::Transmit_Row_Problems(t, 20, English());
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Priority"}, {1, "TP_NumByte"}, {2, "Send_Timer"}, {3, "TP_NumByte"}};
    EXPECT_EQ(Where(problems), expected);
    EXPECT_EQ(problems[1].message, English().Text(1616) + "2" + English().Text(1621) + "20");
    EXPECT_EQ(kt::First_Problem(t, 20, English()), problems.front().message);
}
