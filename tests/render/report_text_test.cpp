// The mapping report's text forms on their own, from a report made by hand.
#include "render/report_text.hpp"

#include <gtest/gtest.h>

// The report's names and mnemonics come from anyone's documents and DBC
// files: a formula-like one is guarded; the numbers stay numbers.
TEST(CsvReport, GuardsFormulaLikeTextAndKeepsNumbers) {
    kt::Mapping_Report report;
    report.input.key = QStringLiteral("in");
    kt::Mapping_Report::Row row;
    row.first = 0;
    row.last = 7;
    row.row = 1;
    row.pgn = 61444;
    row.sa = -1;
    row.acronym = QStringLiteral("@EEC1");
    row.mnemonic = QStringLiteral("=HYPERLINK(\"http://x.invalid\")");
    row.pgn_name = QStringLiteral("-Engine");
    row.sa_name = QStringLiteral("+Engine #1");
    report.input.rows.push_back(row);
    const QByteArray csv = kt::Mapping_Report_Csv(report);
    EXPECT_EQ(csv.split('\n')[1],
              "in,0,7,1,61444,-1,'@EEC1,\"'=HYPERLINK(\"\"http://x.invalid\"\")\",'-Engine,'+Engine #1\r");
}
