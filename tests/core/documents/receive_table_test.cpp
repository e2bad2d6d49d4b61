/*
 * Tests the receive frame table. First_Problem walks the rows up to the first empty PGN, checking
 * each row's rules in order and adding up its bytes. Receive_Bytes_Used gives that byte sum, and
 * Receive_Table_End gives the number of rows before the first empty PGN. A broken rule yields the
 * row prefix, the 1-based row and the rule's text; a sum over the limit yields the byte message
 * with the limit and no row. The document tests cover Save_Receive_Table and Load_Receive_Table,
 * with at most 512 rows.
 */
#include "core/documents/receive_table.hpp"

#include "doc_test_support.hpp"

#include <QRegularExpression>

#include <functional>
#include <vector>

using kt::Receive_Row;
using kt::Receive_Table;
using kt::test::Doc_Folder;
using kt::test::English;
using kt::test::T;

namespace {

// Every row message starts with text 1515, which reads "Error in row " in English.
QString Row_Error(int row, int text) {
    return kt::test::Row_Message(1515, row, text);
}

// The fields of a receive row a case names; the others take valid values.
struct Fields {
    // The PGN is the one field every case sets. Blank start and count with TP N make an 8-byte
    // single frame, and SA and data page 0 pass their rules.
    QString pgn{};
    QString start = "";
    QString count = "";
    QString tp = "N";
    QString sa = "0";
    QString data_page = "0";
};

// Every row built here has Delete N and an empty mnemonic.
Receive_Row Row(const Fields& f) {
    return Receive_Row{f.data_page, f.pgn, f.sa, f.tp, f.start, f.count, "N", ""};
}

Receive_Table Table(const std::vector<Receive_Row>& rows) {
    return rows;
}

// n equal 8-byte single frames; 62 of them use exactly 496 bytes.
Receive_Table Single_Frames(int n) {
    return Table(std::vector<Receive_Row>(static_cast<std::size_t>(n), Row({.pgn = "65265"})));
}

Receive_Table Load_Receive_Table(const QString& path) {
    return kt::test::Loaded(kt::Load_Receive_Table(path));
}

}  // namespace

// The rules run in this order: the data page must not be empty, the PGN must be 0..65535, the SA
// 0..255, then the TP or single-frame rules follow. With TP exactly Y, start takes 0..1785 and
// start plus count may be at most 1785, with count 0 allowed; 1785 + 2147483647 must still fail
// rather than wrap. A single blank is not an empty PGN, so it fails the PGN rule. For a single
// frame: start and count are both blank or both given, start takes 0..7, count 1..8, and their sum
// is at most 8, so 1 + 8 fails.
TEST(ReceiveCheck, RowRulesInOrder) {
    const Receive_Row ok = Row({.pgn = "1"});
    const struct {
        const char* name;
        Receive_Row row;  // checked as row 2, after a valid row 1
        int text;         // 0: passes
    } cases[] = {
        {"data page empty before a bad PGN", Row({.pgn = "x", .data_page = ""}), 1516},
        {"data page value not checked", Row({.pgn = "1", .data_page = "7"}), 0},
        {"PGN hex", Row({.pgn = "0xFEF1"}), 0},
        {"PGN dollar", Row({.pgn = "$FEF1"}), 0},
        {"PGN leading blank", Row({.pgn = " 65265"}), 0},
        {"PGN trailing blank", Row({.pgn = "65265 "}), 1517},
        {"PGN 65536", Row({.pgn = "65536"}), 1517},
        {"PGN negative", Row({.pgn = "-1"}), 1517},
        {"PGN a blank is not empty", Row({.pgn = " "}), 1517},
        {"SA 255", Row({.pgn = "0", .sa = "255"}), 0},
        {"SA 256", Row({.pgn = "0", .sa = "256"}), 1518},
        {"SA empty", Row({.pgn = "0", .sa = ""}), 1518},
        // Transport protocol: Start 0..1785, Start + Count at most 1785.
        {"TP 1780 + 5", Row({.pgn = "1", .start = "1780", .count = "5", .tp = "Y"}), 0},
        {"TP 1780 + 6", Row({.pgn = "1", .start = "1780", .count = "6", .tp = "Y"}), 1520},
        {"TP start 1786", Row({.pgn = "1", .start = "1786", .count = "0", .tp = "Y"}), 1519},
        {"TP start junk", Row({.pgn = "1", .start = "a", .count = "1", .tp = "Y"}), 1519},
        {"TP count empty", Row({.pgn = "1", .start = "0", .tp = "Y"}), 1520},
        {"TP count 0", Row({.pgn = "1", .start = "0", .count = "0", .tp = "Y"}), 0},
        {"TP count huge", Row({.pgn = "1", .start = "1785", .count = "2147483647", .tp = "Y"}), 1520},
        // Any other TP text: one 8-byte frame.
        {"both blank", Row({.pgn = "1"}), 0},
        {"both blank with tabs", Row({.pgn = "1", .start = " \t", .count = "  "}), 0},
        {"lower-case y is a single frame", Row({.pgn = "1", .start = "1780", .count = "5", .tp = "y"}), 1524},
        {"empty TP is a single frame", Row({.pgn = "1", .start = "2", .tp = ""}), 1523},
        {"only start", Row({.pgn = "1", .start = "2"}), 1523},
        {"only count", Row({.pgn = "1", .start = " ", .count = "3"}), 1523},
        {"start 0 count 8", Row({.pgn = "1", .start = "0", .count = "8"}), 0},
        {"start 7 count 1", Row({.pgn = "1", .start = "7", .count = "1"}), 0},
        {"start 1 count 8", Row({.pgn = "1", .start = "1", .count = "8"}), 1526},
        {"start 7 count 2", Row({.pgn = "1", .start = "7", .count = "2"}), 1526},
        {"start 8", Row({.pgn = "1", .start = "8", .count = "0"}), 1524},
        {"start negative", Row({.pgn = "1", .start = "-1", .count = "8"}), 1524},
        {"start junk", Row({.pgn = "1", .start = "abc", .count = "3"}), 1524},
        {"count 0", Row({.pgn = "1", .start = "0", .count = "0"}), 1525},
        {"count negative", Row({.pgn = "1", .start = "0", .count = "-8"}), 1525},
        {"count 9", Row({.pgn = "1", .start = "0", .count = "9"}), 1525},
        {"count junk", Row({.pgn = "1", .start = "0", .count = "eight"}), 1525},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case sits in row 2, so the message must count past a valid first row.
        const auto outcome = kt::First_Problem(Table({ok, c.row}), 496, English());
        if (c.text == 0) {
            EXPECT_EQ(outcome, std::nullopt) << outcome.value_or("").toStdString();
        } else {
            EXPECT_EQ(outcome, std::optional<QString>(Row_Error(2, c.text)));
        }
    }
}

// A range message names the range its check takes, in the catalogue and in
// every shipped language: the start byte of a single frame, the source
// address.
TEST(ReceiveCheck, RangeMessagesStateTheAcceptedRange) {
    // Each case sweeps values around its rule's range through a one-row table: the start of a
    // single frame with count 1, and the SA.
    const struct {
        int text;
        int from, to;  // values tried
        std::function<Receive_Row(int)> row;
    } cases[] = {
        {1524, -2, 10, [](int v) { return Row({.pgn = "1", .start = QString::number(v), .count = "1"}); }},
        {1518, -2, 300, [](int v) { return Row({.pgn = "1", .sa = QString::number(v)}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> accepted;
        for (int value = c.from; value <= c.to; ++value) {
            const auto outcome = kt::First_Problem(Table({c.row(value)}), 496, English());
            if (!outcome) {
                accepted.push_back(value);
            } else {
                EXPECT_EQ(*outcome, Row_Error(1, c.text)) << value;
            }
        }
        // The accepted values must form one unbroken run, which holds when the count equals back
        // minus front plus 1; for start, 0..7 gives 8.
        ASSERT_FALSE(accepted.empty());
        const QString low = QString::number(accepted.front());
        const QString high = QString::number(accepted.back());
        EXPECT_EQ(accepted.size(), static_cast<std::size_t>(accepted.back() - accepted.front() + 1));
        // The empty entry checks the built-in texts alone; each other entry first loads its .lng
        // file. Splitting on non-digits must leave exactly the two ends, so "between 0 and 7"
        // gives 0 and 7, and any other number in the text fails.
        for (const char* language : {"", "English", "Deutsch", "Francais", "Italiano", "Espanol"}) {
            kt::Text_Table texts;
            texts.Load_Default_Texts();
            if (*language != 0) {
                ASSERT_TRUE(
                    texts.Load_Lng_File(QStringLiteral(KT_FIXTURES_DIR "/../../LANGUAGE/%1.lng").arg(language)));
            }
            const QString message = texts.Text(c.text);
            const QStringList numbers = message.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
            EXPECT_EQ(numbers, QStringList({low, high})) << language << ": " << message.toStdString();
        }
    }
}

// In English the prefix, row 3 and the PGN rule text join into one sentence.
TEST(ReceiveCheck, MessageIsPrefixRowAndRuleText) {
    const auto outcome =
        kt::First_Problem(Table({Row({.pgn = "1"}), Row({.pgn = "2"}), Row({.pgn = "65536"})}), 496, English());
    EXPECT_EQ(outcome, std::optional<QString>("Error in row 3!! PGN must be between 0x0000 and 0xFFFF"));
}

// Rows after the first empty PGN are neither counted nor checked, so the junk and -5 PGNs pass. An
// empty first row gives an end of 0 and uses no bytes, so even a limit of 0 passes.
TEST(ReceiveCheck, FirstEmptyPgnEndsTheTable) {
    Receive_Table t = Table({Row({.pgn = "1"}), Row({.pgn = "2"}), Row({.pgn = "3"}), Row({.pgn = "4"}),
                             Row({.pgn = ""}), Row({.pgn = "junk"}), Row({.pgn = "-5"})});
    EXPECT_EQ(kt::Receive_Table_End(t), 4);
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::nullopt);
    t[0].PGN = "";
    EXPECT_EQ(kt::Receive_Table_End(t), 0);
    EXPECT_EQ(kt::First_Problem(t, 0, English()), std::nullopt);
    EXPECT_EQ(kt::Receive_Table_End(Single_Frames(62)), 62);
    EXPECT_EQ(kt::Receive_Table_End(Single_Frames(512)), 512);
}

TEST(ReceiveCheck, ByteSumAgainstTheLimit) {
    // 62 single frames take exactly 496 bytes: equal to the limit passes.
    EXPECT_EQ(kt::First_Problem(Single_Frames(62), 496, English()), std::nullopt);
    EXPECT_EQ(kt::Receive_Bytes_Used(Single_Frames(62)), 496);
    // With 400 the row that crosses it (row 51) fails, before a bad row 55.
    Receive_Table t = Single_Frames(62);
    t[54].PGN = "junk";
    EXPECT_EQ(kt::First_Problem(t, 400, English()), std::optional<QString>(T(1521) + "400"));
    EXPECT_EQ(kt::First_Problem(t, 496, English()), std::optional<QString>(Row_Error(55, 1517)));
    EXPECT_EQ(T(1521) + "496", "Error!! Too many bytes of data, the max number is 496");

    // A TP row counts its count (490), a single frame with a count counts that count (5), and a
    // blank one counts 8: 490 + 5 + 8 = 503. A limit of -1 already fails at the first row.
    const Receive_Table tp = Table({Row({.pgn = "1", .start = "0", .count = "490", .tp = "Y"}),
                                    Row({.pgn = "2", .start = "3", .count = "5"}), Row({.pgn = "3"})});
    EXPECT_EQ(kt::Receive_Bytes_Used(tp), 503);
    EXPECT_EQ(kt::First_Problem(tp, 496, English()), std::optional<QString>(T(1521) + "496"));
    EXPECT_EQ(kt::First_Problem(tp, 503, English()), std::nullopt);
    EXPECT_EQ(kt::First_Problem(tp, -1, English()), std::optional<QString>(T(1521) + "-1"));
}

TEST(ReceiveCheck, EveryRowUpTo512IsChecked) {
    // 512 rows of 1 byte each fit a limit of 512 and overrun 511 at the last
    // row; a bad last row is found too.
    Receive_Table t = Table(std::vector<Receive_Row>(512, Row({.pgn = "65265", .start = "0", .count = "1"})));
    EXPECT_EQ(kt::First_Problem(t, 512, English()), std::nullopt);
    EXPECT_EQ(kt::Receive_Bytes_Used(t), 512);
    EXPECT_EQ(kt::First_Problem(t, 511, English()), std::optional<QString>(T(1521) + "511"));
    t[511].SA = "256";
    EXPECT_EQ(kt::First_Problem(t, 512, English()), std::optional<QString>(Row_Error(512, 1518)));
}

// The sum stops at the first row that breaks a rule or has an empty PGN. It is 8 when row 2 has
// count -8, 3 when row 2 is empty, and 0 with no rows.
TEST(ReceiveCheck, BytesUsedStopsAtTheFirstRejectedRow) {
    EXPECT_EQ(kt::Receive_Bytes_Used(
                  Table({Row({.pgn = "1"}), Row({.pgn = "2", .start = "0", .count = "-8"}), Row({.pgn = "3"})})),
              8);
    EXPECT_EQ(kt::Receive_Bytes_Used(
                  Table({Row({.pgn = "1", .start = "0", .count = "3"}), Row({.pgn = ""}), Row({.pgn = "3"})})),
              3);
    EXPECT_EQ(kt::Receive_Bytes_Used(Table({})), 0);
}

// Saving writes any text unchecked, and loading gives it back unchanged: XML special characters,
// blanks, UTF-8 text, and an explicit empty TP and Delete, which stay empty instead of reading N.
TEST(ReceiveDocument, SavedRowsLoadBackUnchanged) {
    Receive_Table t = Table({
        Receive_Row{"0", "0xFEF1", "0", "N", "0", "8", "Y", "speed"},
        Receive_Row{"1", " 65265", "255", "Y", "1780", "5", "N", "a & b < c \"d\" 'e' >"},
        Receive_Row{"", "1", "", "", "", "", "", ""},
        Receive_Row{"7", "$10", "x", "y", "  ", "\t", "yes", QString::fromUtf8("Drehzahl \xc3\xa4")},
    });
    Doc_Folder dir;
    const QString path = dir.Path("Receive_Frame.xml");
    ASSERT_TRUE(kt::Save_Receive_Table(path, t).ok());
    EXPECT_EQ(Load_Receive_Table(path), t);
}

// Only rows before the first empty PGN are written, each as one row element with its eight
// attributes in field order. With an empty first row, the root is written empty.
TEST(ReceiveDocument, SaveWritesRowsUpToTheFirstEmptyPgn) {
    Doc_Folder dir;
    const QString path = dir.Path("Receive_Frame.xml");
    ASSERT_TRUE(kt::Save_Receive_Table(path, Table({Receive_Row{"0", "0xFEF1", "0", "N", "0", "8", "Y", "speed"},
                                                    Row({.pgn = ""}), Row({.pgn = "3"})}))
                    .ok());
    EXPECT_EQ(dir.Read("Receive_Frame.xml"),
              QByteArray("<Receive_J1939><row DataPage=\"0\" PGN=\"0xFEF1\" SA=\"0\" TP=\"N\" TP_Start=\"0\" "
                         "TP_NByte=\"8\" Delete=\"Y\" Mnemonic=\"speed\"/></Receive_J1939>"
                         "<!--SW_VERSION = 1.202-->"));
    EXPECT_EQ(Load_Receive_Table(path), Table({Receive_Row{"0", "0xFEF1", "0", "N", "0", "8", "Y", "speed"}}));

    ASSERT_TRUE(kt::Save_Receive_Table(path, Table({Row({.pgn = ""}), Row({.pgn = "2"})})).ok());
    EXPECT_EQ(dir.Read("Receive_Frame.xml"), QByteArray("<Receive_J1939/><!--SW_VERSION = 1.202-->"));
}

TEST(ReceiveDocument, LoaderTakesEveryChildNodeAsARow) {
    Doc_Folder dir;
    // A comment, an element of another name and text are rows too; missing
    // TP and Delete read "N", other missing attributes the empty text.
    const QString path = dir.Write(
        "Receive_Frame.xml",
        "<Other><!--c--><row Mnemonic=\"m\" PGN=\"5\" tp=\"Y\" Extra=\"1\"/>text<item TP=\"\" Delete=\"Y\"/>"
        "<row DataPage=\"1\"><inner/></row></Other><!--SW_VERSION = 1.202-->");
    // Attribute names are case-sensitive, so tp is ignored and TP reads N. The unknown attribute
    // and the nested element are ignored, and an empty TP attribute stays empty.
    const Receive_Table expected = Table({
        Receive_Row{"", "", "", "N", "", "", "N", ""},
        Receive_Row{"", "5", "", "N", "", "", "N", "m"},
        Receive_Row{"", "", "", "N", "", "", "N", ""},
        Receive_Row{"", "", "", "", "", "", "Y", ""},
        Receive_Row{"1", "", "", "N", "", "", "N", ""},
    });
    EXPECT_EQ(Load_Receive_Table(path), expected);
}

TEST(ReceiveDocument, LoaderTakesUpTo512RowsAndRefusesMore) {
    // The PGNs number the rows from 1, so the last PGN proves that no row was dropped.
    const auto document = [](int rows) {
        QByteArray file = "<Receive_J1939>";
        for (int i = 1; i <= rows; ++i) {
            file += "<row PGN=\"" + QByteArray::number(i) + "\"/>";
        }
        return file + "</Receive_J1939>";
    };
    Doc_Folder dir;
    // A table of 70 rows and a full table of 512 both load, keep their last row and save back with
    // the same number of rows.
    for (int rows : {70, 512}) {
        const QString path = dir.Write("Receive_Frame.xml", document(rows));
        const Receive_Table t = Load_Receive_Table(path);
        ASSERT_EQ(t.size(), static_cast<std::size_t>(rows));
        EXPECT_EQ(t.back().PGN, QString::number(rows));
        ASSERT_TRUE(kt::Save_Receive_Table(path, t).ok());
        EXPECT_EQ(dir.Read("Receive_Frame.xml").count("<row "), rows);
    }
    // One row more than a table holds: refused, not cut, so that no window
    // drops the rest on saving.
    const auto loaded = kt::Load_Receive_Table(dir.Write("Receive_Frame.xml", document(513)));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().message.contains("513 rows")) << loaded.error().message.toStdString();
    EXPECT_EQ(loaded.error().kind, kt::Error_Kind::Out_Of_Range);
    // Saving more than 512 rows fails as well.
    EXPECT_FALSE(kt::Save_Receive_Table(dir.Path("Receive_Frame.xml"),
                                        Table(std::vector<Receive_Row>(513, Row({.pgn = "1"}))))
                     .ok());
}

// Text of only white space inside the root is not a row, whether alone or between elements.
TEST(ReceiveDocument, WhiteSpaceInTheRootIsNoRow) {
    Doc_Folder dir;
    EXPECT_EQ(Load_Receive_Table(dir.Write("Receive_Frame.xml", "<Receive_J1939>  \n </Receive_J1939>")),
              Receive_Table{});
    EXPECT_EQ(
        Load_Receive_Table(dir.Write("Receive_Frame.xml", "<Receive_J1939>\n <row PGN=\"1\"/>\n</Receive_J1939>"))
            .size(),
        1u);
}

// A declaration, a comment or a processing instruction before the root gives an empty table rather
// than an error, as a missing file does.
TEST(ReceiveDocument, SomethingBeforeTheRootGivesAnEmptyTable) {
    for (const QByteArray& first :
         {QByteArray("<?xml version=\"1.0\"?>"), QByteArray("<!--c-->"), QByteArray("<?pi x?>")}) {
        SCOPED_TRACE(first.toStdString());
        Doc_Folder dir;
        EXPECT_EQ(Load_Receive_Table(
                      dir.Write("Receive_Frame.xml", first + "<Receive_J1939><row PGN=\"1\"/></Receive_J1939>")),
                  Receive_Table{});
    }
    Doc_Folder dir;
    EXPECT_EQ(Load_Receive_Table(dir.Path("absent.xml")), Receive_Table{});
}

TEST(ReceiveDocument, MalformedDocumentFailsWithPosition) {
    Doc_Folder dir;
    // The unquoted attribute value makes the document not well formed.
    const auto loaded = kt::Load_Receive_Table(dir.Write("Receive_Frame.xml", "<Receive_J1939><row PGN=1/>"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().message.contains(QRegularExpression("offset \\d+")))
        << loaded.error().message.toStdString();
    EXPECT_EQ(loaded.error().kind, kt::Error_Kind::Not_Well_Formed);
}
