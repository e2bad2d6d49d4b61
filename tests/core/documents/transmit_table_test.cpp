/*
 * Tests the transmit table's row check, its byte count, where its check and its save stop, and its
 * XML save and load. Rows come from Fields, whose defaults pass every rule, so each case names
 * only what it breaks; Table turns a row list into a table and Load_Ok unwraps a load that must
 * succeed. Check cases run as row 2 behind a valid 8-byte row 1, so byte sums and the row numbers
 * in expected messages follow from that row. Expected messages are text numbers joined with row
 * numbers and limits.
 */
#include "core/documents/transmit_table.hpp"

#include "doc_test_support.hpp"

#include <QRegularExpression>

#include <vector>

using kt::Transmit_Row;
using kt::Transmit_Table;
using kt::test::Doc_Folder;
using kt::test::English;
using kt::test::T;

namespace {

// Every row message here is built through Row_Message with 1616 as its first text number; only the
// row number and the second text number vary.
QString Row_Error(int row, int text) {
    return kt::test::Row_Message(1616, row, text);
}

// The fields of a transmit row a case names; the others take valid values.
struct Fields {
    // Empty by default, so each case sets the PGN itself; the other defaults pass every rule, and
    // count 8 makes each default row use 8 bytes.
    QString pgn{};
    QString count = "8";
    QString priority = "6";
    QString on_timer = "N";
    QString send_timer = "";
    QString sa = "128";
    QString data_page = "0";
};

Transmit_Row Row(const Fields& f) {
    // Arguments follow the document's column order; On_Request is always "N", On_Data_Change "Y"
    // and the mnemonic empty.
    return Transmit_Row{f.priority, f.data_page, f.pgn, f.sa, f.count, "N", "Y", f.on_timer, f.send_timer, ""};
}

// Returns the vector as is, which compiles because a Transmit_Table can be made from a
// std::vector<Transmit_Row>.
Transmit_Table Table(const std::vector<Transmit_Row>& rows) {
    return rows;
}

Transmit_Table Load_Ok(const QString& path) {
    return kt::test::Loaded(kt::Load_Transmit_Table(path));
}

}  // namespace

TEST(TransmitCheck, RowRulesInOrder) {
    // The count-range message ends in the limit with no blank between; count 0, empty and 497 all
    // give it, while 489 passes this rule and fails only the sum.
    const QString count_message = Row_Error(2, 1621) + "496";
    const struct {
        const char* name;
        Transmit_Row row;  // checked as row 2, after a valid row 1
        QString message;   // empty: passes
    } cases[] = {
        {"priority empty before a bad PGN", Row({.pgn = "x", .priority = ""}), Row_Error(2, 1617)},
        {"priority 7", Row({.pgn = "1", .priority = "7"}), ""},
        {"priority 8", Row({.pgn = "1", .priority = "8"}), Row_Error(2, 1617)},
        {"priority negative", Row({.pgn = "1", .priority = "-1"}), Row_Error(2, 1617)},
        {"data page empty", Row({.pgn = "1", .priority = "0", .sa = "0", .data_page = ""}), Row_Error(2, 1618)},
        {"data page value not checked", Row({.pgn = "1", .priority = "0", .sa = "0", .data_page = "9"}), ""},
        {"data page hex", Row({.pgn = "1", .priority = "0", .sa = "0", .data_page = "0x1"}), ""},
        {"data page not a number", Row({.pgn = "1", .priority = "0", .sa = "0", .data_page = "x"}),
         Row_Error(2, 1651)},
        {"data page a blank", Row({.pgn = "1", .priority = "0", .sa = "0", .data_page = " "}),
         Row_Error(2, 1651)},
        {"data page bad before a bad PGN", Row({.pgn = "x", .priority = "0", .sa = "0", .data_page = "1 "}),
         Row_Error(2, 1651)},
        {"PGN empty with a priority", Row({.pgn = ""}), Row_Error(2, 1650)},
        {"PGN empty with a blank priority", Row({.pgn = "", .priority = " "}), Row_Error(2, 1650)},
        {"PGN and priority empty end the table",
         Row({.pgn = "", .count = "x", .priority = "", .on_timer = "Y", .sa = "x", .data_page = "x"}), ""},
        {"PGN 131071", Row({.pgn = "131071"}), ""},
        {"PGN 0x1FFFF", Row({.pgn = "0x1FFFF"}), ""},
        {"PGN 131072", Row({.pgn = "131072"}), Row_Error(2, 1619)},
        {"PGN trailing blank", Row({.pgn = "1 "}), Row_Error(2, 1619)},
        {"SA 255", Row({.pgn = "1", .priority = "0", .sa = "255"}), ""},
        {"SA 256", Row({.pgn = "1", .priority = "0", .sa = "256"}), Row_Error(2, 1620)},
        {"count 9", Row({.pgn = "1", .count = "9"}), ""},
        {"count 0", Row({.pgn = "1", .count = "0"}), count_message},
        {"count empty", Row({.pgn = "1", .count = ""}), count_message},
        {"count above the limit", Row({.pgn = "1", .count = "497"}), count_message},
        {"count 488 fills the limit", Row({.pgn = "1", .count = "488"}), ""},
        {"count 489 crosses the limit", Row({.pgn = "1", .count = "489"}), T(1622) + "496"},
        {"byte limit before the timer", Row({.pgn = "1", .count = "489", .priority = "0", .on_timer = "Y"}),
         T(1622) + "496"},
        {"timer 1", Row({.pgn = "1", .priority = "0", .on_timer = "Y", .send_timer = "1"}), ""},
        {"timer 65535", Row({.pgn = "1", .priority = "0", .on_timer = "Y", .send_timer = "$FFFF"}), ""},
        {"timer empty", Row({.pgn = "1", .priority = "0", .on_timer = "Y"}), Row_Error(2, 1623)},
        {"timer 0", Row({.pgn = "1", .priority = "0", .on_timer = "Y", .send_timer = "0"}), Row_Error(2, 1623)},
        {"timer 65536", Row({.pgn = "1", .priority = "0", .on_timer = "Y", .send_timer = "65536"}),
         Row_Error(2, 1623)},
        {"timer off ignores the period", Row({.pgn = "1", .priority = "0"}), ""},
        {"lower-case y is not on", Row({.pgn = "1", .priority = "0", .on_timer = "y", .send_timer = "junk"}), ""},
        {"no sending mode", Transmit_Row{"0", "0", "1", "0", "8", "N", "N", "N", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1 uses 8 bytes, so with limit 496 count 488 sums to exactly 496 and passes, while
        // 489 sums to 497 and gives the total message, T(1622) + "496", which names no row.
        const auto outcome = kt::First_Problem(Table({Row({.pgn = "1"}), c.row}), 496, English());
        if (c.message.isEmpty()) {
            // value_or prints the unexpected message when a case meant to pass fails.
            EXPECT_EQ(outcome, std::nullopt) << outcome.value_or("").toStdString();
        } else {
            EXPECT_EQ(outcome, std::optional<QString>(c.message));
        }
    }
}

TEST(TransmitCheck, MessagesJoinWithoutBlanks) {
    // Text and numbers are joined as they stand, hence "and496" with no blank.
    EXPECT_EQ(kt::First_Problem(Table({Row({.pgn = "1", .count = "497"})}), 496, English()),
              std::optional<QString>("Error in row 1!! Num Byte must be between 1 and496"));
    // 490 + 8 = 498 bytes over two rows, each count in range: the total message carries no row
    // number.
    EXPECT_EQ(kt::First_Problem(Table({Row({.pgn = "1", .count = "490"}), Row({.pgn = "2"})}), 496, English()),
              std::optional<QString>("Error!! Too many bytes of data, the max number is 496"));
    // With limit 8, count 9 fails the per-row count rule and its message ends in 8, so that rule's
    // upper bound is the limit argument.
    EXPECT_EQ(kt::First_Problem(Table({Row({.pgn = "1", .count = "9"})}), 8, English()),
              std::optional<QString>(Row_Error(1, 1621) + "8"));
}

TEST(TransmitCheck, ByteSumAndEnds) {
    // 62 rows of 8 bytes sum to exactly 496: allowed at limit 496, one byte over at 495.
    const Transmit_Table full = Table(std::vector<Transmit_Row>(62, Row({.pgn = "65280"})));
    EXPECT_EQ(kt::First_Problem(full, 496, English()), std::nullopt);
    EXPECT_EQ(kt::First_Problem(full, 495, English()), std::optional<QString>(T(1622) + "495"));
    EXPECT_EQ(kt::Transmit_Bytes_Used(full), 496);

    // Row 3 has a priority but no PGN: the save would write it and the
    // compile refuse it, so the check fails there.
    Transmit_Table t =
        Table({Row({.pgn = "1"}), Row({.pgn = "2"}), Row({.pgn = "", .count = "x", .priority = "3"}),
               Row({.pgn = "junk"}), Row({.pgn = "5"})});
    // Row index 2 has an empty PGN, which ends the check; it still has a priority, and only an
    // empty priority stops the save, so the save covers all 5 rows, the junk PGN included.
    EXPECT_EQ(kt::Transmit_Check_End(t), 2);
    EXPECT_EQ(kt::Transmit_Save_End(t), 5);
    // The check still reports row 3 (1-based) for its empty PGN beside a priority, and the 16
    // bytes used are rows 1 and 2 only.
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::optional<QString>(Row_Error(3, 1650)));
    EXPECT_EQ(kt::Transmit_Bytes_Used(t), 16);
    // Without its priority too, row 3 ends both the check and the save.
    t[2].Priority = "";
    // With both empty, row 3 ends the check with no problem, so the junk PGN in row 4 is never
    // looked at.
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::nullopt);
    EXPECT_EQ(kt::Transmit_Save_End(t), 2);

    // A PGN without a priority is checked and fails.
    t[2] = Row({.pgn = "3", .priority = ""});
    t[3] = Row({.pgn = "4"});
    // The row with PGN 3 and no priority is checked and gets the same text as a priority out of
    // range, yet the save stops before it, at index 2.
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::optional<QString>(Row_Error(3, 1617)));
    EXPECT_EQ(kt::Transmit_Save_End(t), 2);
}

TEST(TransmitCheck, EveryRowUpTo512IsChecked) {
    Transmit_Table t = Table(std::vector<Transmit_Row>(512, Row({.pgn = "65280", .count = "1"})));
    // 512 rows of 1 byte: each row passes on its own but the sum, 512, exceeds 496;
    // Transmit_Bytes_Used counts every row, having no limit.
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::optional<QString>(T(1622) + "496"));
    EXPECT_EQ(kt::Transmit_Bytes_Used(t), 512);
    t.resize(496);
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::nullopt);
    // The last of 496 rows is reported as row 496, so row numbers are 1-based and the check
    // reaches the final row.
    t.back().DataPage = "one";
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::optional<QString>(Row_Error(496, 1651)));
}

TEST(TransmitCheck, BytesUsedStopsAtTheFirstRejectedRow) {
    // 600 + 10 = 610: a count above 496 still counts since no limit is passed, but count 0 is
    // rejected and stops the sum before row 4.
    EXPECT_EQ(kt::Transmit_Bytes_Used(Table({Row({.pgn = "1", .count = "600"}), Row({.pgn = "2", .count = "10"}),
                                             Row({.pgn = "3", .count = "0"}), Row({.pgn = "4"})})),
              610);
    // Row 2's timer period 0 is rejected, so only row 1's 5 bytes count.
    EXPECT_EQ(kt::Transmit_Bytes_Used(Table(
                  {Row({.pgn = "1", .count = "5"}),
                   Row({.pgn = "2", .priority = "0", .on_timer = "Y", .send_timer = "0"}), Row({.pgn = "3"})})),
              5);
    // Sixty-two rows of INT_MAX bytes would overflow an int sum; the expected total stays at
    // 2147483647.
    EXPECT_EQ(
        kt::Transmit_Bytes_Used(Table(std::vector<Transmit_Row>(62, Row({.pgn = "1", .count = "2147483647"})))),
        2147483647);
}

TEST(TransmitDocument, SavedRowsLoadBackUnchanged) {
    // Values the check would reject are saved and loaded unchanged: an empty PGN, XML special
    // characters, a $-prefixed hex PGN, lower-case y, a leading blank and a tab; every row has a
    // priority, so none ends the save.
    const Transmit_Table t = Table({
        Transmit_Row{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"},
        Transmit_Row{"0", "1", "", "x", "3", "", "", "", "", "a & b < c \"d\" 'e' >"},
        Transmit_Row{"7", "", "$1FFFF", "", "9", "Y", "N", "y", " 5", "\t"},
    });
    Doc_Folder dir;
    const QString path = dir.Path("Send_Frame.xml");
    ASSERT_TRUE(kt::Save_Transmit_Table(path, t).ok());
    EXPECT_EQ(Load_Ok(path), t);
}

TEST(TransmitDocument, SaveWritesRowsUpToTheFirstEmptyPriority) {
    Doc_Folder dir;
    const QString path = dir.Path("Send_Frame.xml");
    // Row 2 has an empty priority, so only row 1 is written; row 3, though valid, is dropped with
    // it.
    ASSERT_TRUE(kt::Save_Transmit_Table(
                    path, Table({Transmit_Row{"6", "0", "65280", "128", "8", "N", "Y", "Y", "100", "out1"},
                                 Row({.pgn = "1", .priority = ""}), Row({.pgn = "2"})}))
                    .ok());
    // The exact bytes: no XML declaration, a root named Receive_J1939, attributes in column order,
    // self-closing rows and a trailing comment.
    EXPECT_EQ(dir.Read("Send_Frame.xml"),
              QByteArray("<Receive_J1939><row Priority=\"6\" DataPage=\"0\" PGN=\"65280\" SA=\"128\" "
                         "TP_NumByte=\"8\" On_Request=\"N\" On_Data_Change=\"Y\" On_Timer=\"Y\" "
                         "Send_Timer=\"100\" Mnemonic=\"out1\"/></Receive_J1939><!--SW_VERSION = 1.202-->"));
}

TEST(TransmitDocument, LoaderFillsMissingAttributes) {
    Doc_Folder dir;
    // Unlike the save, the loader keeps rows with an empty priority.
    QByteArray file =
        "<Receive_J1939><row PGN=\"1\"/><row TP_NumByte=\"\" On_Timer=\"\" On_Request=\"Y\"/>"
        "<!--c--><row TP_NumByte=\"12\" Send_Timer=\"5\" Mnemonic=\"m\" Priority=\"3\"/>";
    for (int i = 0; i < 508; ++i) {
        file += "<row Priority=\"1\"/>";
    }
    file += "</Receive_J1939>";
    const Transmit_Table t = Load_Ok(dir.Write("Send_Frame.xml", file));
    // A missing TP_NumByte, and an empty one, read as "8"; missing sending-mode flags read as "N",
    // but an empty On_Timer stays empty; other missing attributes read as empty.
    EXPECT_EQ(t[0], (Transmit_Row{"", "", "1", "", "8", "N", "N", "N", "", ""}));
    EXPECT_EQ(t[1], (Transmit_Row{"", "", "", "", "8", "Y", "N", "", "", ""}));
    // t[2] comes from the <!--c--> node, read as a row with no attributes, so the third <row>
    // lands in t[3] and 3 rows, the comment and 508 more make 512.
    EXPECT_EQ(t[2], (Transmit_Row{"", "", "", "", "8", "N", "N", "N", "", ""}));
    EXPECT_EQ(t[3], (Transmit_Row{"3", "", "", "", "12", "N", "N", "N", "5", "m"}));
    ASSERT_EQ(t.size(), 512u);
    EXPECT_EQ(t[511].Priority, "1");
    // replace changes `file` in place, adding one empty row for 513; the load then fails as out of
    // range and names the count.
    const auto too_many = kt::Load_Transmit_Table(
        dir.Write("Send_Frame.xml", file.replace("</Receive_J1939>", "<row/></Receive_J1939>")));
    ASSERT_FALSE(too_many.ok());
    EXPECT_TRUE(too_many.error().message.contains("513 rows")) << too_many.error().message.toStdString();
    EXPECT_EQ(too_many.error().kind, kt::Error_Kind::Out_Of_Range);
}

TEST(TransmitDocument, EmptyTableWhenNothingUsableIsThere) {
    Doc_Folder dir;
    // A missing file loads as an empty table rather than as an error.
    EXPECT_EQ(Load_Ok(dir.Path("absent.xml")), Transmit_Table{});
    // A declaration is accepted, and a document holding only one empty row loads as no rows.
    EXPECT_EQ(
        Load_Ok(dir.Write("Send_Frame.xml", "<?xml version=\"1.0\"?><Receive_J1939><row/></Receive_J1939>")),
        Transmit_Table{});
    // An unclosed <row> is not well formed, and the error message gives an offset.
    const auto loaded =
        kt::Load_Transmit_Table(dir.Write("Send_Frame.xml", "<Receive_J1939><row></Receive_J1939>"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().message.contains(QRegularExpression("offset \\d+")));
    EXPECT_EQ(loaded.error().kind, kt::Error_Kind::Not_Well_Formed);
}
