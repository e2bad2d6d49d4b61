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
    for (const Row_Problem& p : problems) {
        where.emplace_back(p.row, p.field);
    }
    return where;
}

Receive_Row Receive(QString pgn, QString start = "", QString count = "", QString tp = "N", QString sa = "0") {
    return Receive_Row{"0", pgn, sa, tp, start, count, "N", ""};
}

Transmit_Row Transmit(QString priority, QString count, QString on_timer = "N", QString timer = "",
                      QString pgn = "65265") {
    return Transmit_Row{priority, "0", pgn, "0", count, "N", "N", on_timer, timer, ""};
}

}  // namespace

TEST(RowProblems, ReceiveListsEveryBrokenRuleWithItsCell) {
    Receive_Table t(6);
    t[0] = Receive("65265");
    t[1] = Receive("70000");            // PGN out of range
    t[2] = Receive("1", "3", "");       // Start without Count: the blank Count is at fault
    t[3] = Receive("1", "", "", "N", "300");  // SA out of range
    t[4] = Receive("1", "0", "1785", "Y");    // 1785 bytes: over the 496-byte limit here
    t[5] = Receive("1", "", "2");       // Count without Start
    const std::vector<Row_Problem> problems = kt::Receive_Row_Problems(t, 496, English());
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "PGN"}, {2, "TP_NByte"}, {3, "SA"}, {4, "TP_NByte"}, {5, "TP_Start"}};
    EXPECT_EQ(Where(problems), expected);
    EXPECT_EQ(problems[3].message, English().text(1521) + "496");
    EXPECT_EQ(kt::Controllo_Dati(t, 496, English()), problems.front().message);
}

TEST(RowProblems, TransmitListsEveryBrokenRuleWithItsCell) {
    Transmit_Table t(5);
    t[0] = Transmit("8", "8");              // priority out of range
    t[1] = Transmit("3", "0");              // count out of range
    t[2] = Transmit("3", "8", "Y", "0");    // timer period out of range
    t[3] = Transmit("3", "16");             // 8 + 16 > 20: byte limit, named once
    t[4] = Transmit("3", "4");
    const std::vector<Row_Problem> problems = kt::Transmit_Row_Problems(t, 20, English());
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Priority"}, {1, "TP_NumByte"}, {2, "Send_Timer"}, {3, "TP_NumByte"}};
    EXPECT_EQ(Where(problems), expected);
    EXPECT_EQ(problems[1].message, English().text(1616) + "2" + English().text(1621) + "20");
    EXPECT_EQ(kt::Controllo_Dati(t, 20, English()), problems.front().message);
}
