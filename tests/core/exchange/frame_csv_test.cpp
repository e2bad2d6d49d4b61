// Frame tables to CSV and back: the byte-for-byte round trip through the
// documents, titles in every shipped language, and every reason a file is
// refused, each with its row, line and column.
#include "core/exchange/frame_csv.hpp"

#include "core/exchange/csv_text.hpp"
#include "core/texts/lng_file.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using kt::Frame_Rows;
using kt::Frame_Side;
using kt::Import_Issue;
using kt::Table_Rows_Max;

namespace {

// A text table with only the default texts. It is built once, on the first call, and shared by
// every test for export titles and problem wording.
const kt::Text_Table& English() {
    static const kt::Text_Table table = [] {
        kt::Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    return table;
}

// The column titles of every language file in the LANGUAGE folder under KT_BIN_DIR. They are
// loaded once and used by every import.
const kt::Column_Titles& Shipped() {
    static const kt::Column_Titles titles = kt::Column_Titles::Shipped(QStringLiteral(KT_BIN_DIR "/LANGUAGE"));
    return titles;
}

// 2^30 bytes, far above any table here. Only the case that passes its own limit checks the byte
// limit.
constexpr int No_Limit = 1 << 30;

// Every import matches titles against the shipped languages and words its problems in English.
kt::Frame_Import Import(Frame_Side side, const QByteArray& csv, int limit = No_Limit) {
    return kt::Import_Frame_Csv(side, csv, Shipped(), limit, English());
}

// EXPECT rather than ASSERT: a file that fails to open gives an empty array, and the caller's
// comparison then fails.
QByteArray Read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Mnemonics mix what CSV, XML and spreadsheets treat specially.
QString Random_Text(std::mt19937& random) {
    // The pieces cover the separators, quotes, line breaks and formula starters that CSV and
    // spreadsheets treat specially, characters that XML escapes, and multi-byte UTF-8 characters.
    static const QStringList pieces = {",",
                                       ";",
                                       "\"",
                                       "\n",
                                       "\r\n",
                                       "\t",
                                       " ",
                                       "a",
                                       "Z",
                                       "0",
                                       "&",
                                       "<",
                                       "=",
                                       "+",
                                       "-",
                                       "@",
                                       "'",
                                       QString::fromUtf8("\xC3\xA4"),
                                       QString::fromUtf8("\xE2\x82\xAC"),
                                       QString::fromUtf8("\xF0\x9F\x9A\x9B"),
                                       QString::fromUtf8("\xCE\xA9")};
    QString text;
    // Zero to seven pieces, so the empty mnemonic is generated too.
    for (int k = static_cast<int>(random() % 8); k > 0; --k) {
        text += pieces[static_cast<qsizetype>(random() % pieces.size())];
    }
    return text;
}

QString Number(std::mt19937& random, int low, int high) {
    // Draws a value from low to high inclusive; for example, 0..7 takes random() % 8. One value in
    // four is written in lowercase hexadecimal, for example 255 as "0xff".
    const int value = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    // The documents keep the text as typed: hexadecimal stays hexadecimal.
    return random() % 4 == 0 ? QStringLiteral("0x%1").arg(value, 0, 16) : QString::number(value);
}

QString Flag(std::mt19937& random) {
    return random() % 2 ? QStringLiteral("Y") : QStringLiteral("N");
}

// With TP set, Start and NByte are 0..99. Without TP, half of the rows get a start of 0..7 and a
// count of 1..(8 − start), so the two never pass 8; for example, start 5 allows a count of 1..3.
// The other half leave both cells empty.
kt::Receive_Table Random_Receive(std::mt19937& random, int rows) {
    kt::Receive_Table t(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        kt::Receive_Row& row = t[static_cast<std::size_t>(r)];
        row.DataPage = Number(random, 0, 1);
        row.PGN = Number(random, 0, 65535);
        row.SA = Number(random, 0, 255);
        row.TP = Flag(random);
        if (row.TP == "Y") {
            row.TP_Start = QString::number(random() % 100);
            row.TP_NByte = QString::number(random() % 100);
        } else if (random() % 2) {
            const int start = static_cast<int>(random() % 8);
            row.TP_Start = QString::number(start);
            row.TP_NByte = QString::number(1 + random() % static_cast<unsigned>(8 - start));
        }
        row.Delete = Flag(random);
        row.Mnemonic = Random_Text(random);
    }
    return t;
}

kt::Transmit_Table Random_Transmit(std::mt19937& random, int rows) {
    kt::Transmit_Table t(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        kt::Transmit_Row& row = t[static_cast<std::size_t>(r)];
        row.Priority = Number(random, 0, 7);
        row.DataPage = Number(random, 0, 1);
        row.PGN = Number(random, 0, 131071);
        row.SA = Number(random, 0, 255);
        row.TP_NumByte = Number(random, 1, 1785);
        row.On_Request = Flag(random);
        row.On_Data_Change = Flag(random);
        row.On_Timer = Flag(random);
        // Send_Timer has a value only when On_Timer is ticked; otherwise it stays empty.
        row.Send_Timer = row.On_Timer == "Y" ? Number(random, 1, 65535) : QString();
        row.Mnemonic = Random_Text(random);
    }
    return t;
}

// An import problem without its detail text, so the cases compare only the kind and the place.
struct Problem {
    Import_Issue issue;
    int row;
    int line;
    int column;
};

// Copies the problems in the order the import reported them, so an order difference also fails the
// comparison.
std::vector<Problem> Problems(const kt::Frame_Import& imported) {
    std::vector<Problem> problems;
    for (const kt::Import_Problem& p : imported.problems) {
        problems.push_back({p.issue, p.row, p.line, p.column});
    }
    return problems;
}

// Needed for EXPECT_EQ on vectors of Problem. PrintTo lets gtest show a mismatch as readable
// fields.
bool operator==(const Problem& a, const Problem& b) {
    return a.issue == b.issue && a.row == b.row && a.line == b.line && a.column == b.column;
}

// The issue is printed as its number, since the enum has no names to print.
void PrintTo(const Problem& p, std::ostream* os) {
    *os << "{issue " << static_cast<int>(p.issue) << ", row " << p.row << ", line " << p.line << ", column "
        << p.column << "}";
}

}  // namespace

// Document -> CSV -> document gives the same bytes, for random tables up
// to the full row count.
TEST(FrameCsv, ExportThenImportGivesTheSameDocument) {
    // Both documents are saved to the same two paths in every round, overwriting the previous
    // round.
    QTemporaryDir dir;
    const QString first = dir.filePath("first.xml");
    const QString second = dir.filePath("second.xml");
    std::mt19937 random(1701);
    // Round 0 fills the table to Table_Rows_Max rows. The other rounds use 0 to 11 rows from the
    // fixed seed, so a failure can be repeated.
    for (int round = 0; round < 60; ++round) {
        const int rows = round == 0 ? Table_Rows_Max : static_cast<int>(random() % 12);
        {
            // The random table is saved and loaded first, so the byte comparison starts from the
            // document's own form of the cells.
            ASSERT_TRUE(kt::Save_Receive_Table(first, Random_Receive(random, rows)).ok());
            const auto loaded = kt::Load_Receive_Table(first);
            ASSERT_TRUE(loaded.ok());
            const QByteArray csv =
                kt::Export_Frame_Csv(Frame_Side::Receive, kt::To_Frame_Rows(*loaded), English());
            const kt::Frame_Import back = Import(Frame_Side::Receive, csv);
            // gtest only streams the message when the check fails, so problems.front() is read
            // only once the import has reported a problem.
            ASSERT_TRUE(back.ok()) << kt::Describe_Import_Problem(Frame_Side::Receive, back.problems.front(),
                                                                  English())
                                          .toStdString();
            ASSERT_TRUE(kt::Save_Receive_Table(second, kt::To_Receive_Table(back.rows)).ok());
            ASSERT_EQ(Read(second), Read(first)) << "receive, round " << round;
        }
        {
            ASSERT_TRUE(kt::Save_Transmit_Table(first, Random_Transmit(random, rows)).ok());
            const auto loaded = kt::Load_Transmit_Table(first);
            ASSERT_TRUE(loaded.ok());
            const QByteArray csv =
                kt::Export_Frame_Csv(Frame_Side::Transmit, kt::To_Frame_Rows(*loaded), English());
            const kt::Frame_Import back = Import(Frame_Side::Transmit, csv);
            ASSERT_TRUE(back.ok()) << kt::Describe_Import_Problem(Frame_Side::Transmit, back.problems.front(),
                                                                  English())
                                          .toStdString();
            ASSERT_TRUE(kt::Save_Transmit_Table(second, kt::To_Transmit_Table(back.rows)).ok());
            ASSERT_EQ(Read(second), Read(first)) << "transmit, round " << round;
        }
    }
}

TEST(FrameCsv, ExportHasTheTitlesThenTheStoredTexts) {
    // The cell with a comma and quotes is wrapped in quotes, and its inner quotes are doubled.
    // Each line ends in CR LF.
    Frame_Rows rows = {{"0", "65262", "0", "N", "", "", "Y", QString::fromUtf8("K\xC3\xBChl, \"Wasser\"")}};
    EXPECT_EQ(kt::Export_Frame_Csv(Frame_Side::Receive, rows, English()),
              QByteArray("\xEF\xBB\xBF"
                         "Data Page,PGN,Source Address,Transport Protocol,Start Byte,N\xC2\xB0 Byte,Cancel Data,"
                         "Mnemonic\r\n"
                         "0,65262,0,N,,,Y,\"K\xC3\xBChl, \"\"Wasser\"\"\"\r\n"));
}

// A text cell a spreadsheet would run as a formula gets a leading
// apostrophe; numbers of the number columns stay numbers; the import takes
// the apostrophe away again, so the mnemonic comes back as it was.
TEST(FrameCsv, FormulaLikeTextIsGuardedAndComesBackExactly) {
    // Texts that start like a formula or with an apostrophe, plus near misses that must pass
    // untouched.
    const QStringList mnemonics = {"=HYPERLINK(\"http://x.invalid\",\"y\")",
                                   "+1",
                                   "-1",
                                   "@SUM(A1)",
                                   "'=x",
                                   "''-y",
                                   "'plain",
                                   "a=b",
                                   "-",
                                   "'",
                                   ""};
    Frame_Rows rows;
    for (const QString& m : mnemonics) {
        rows.push_back({"0", "65262", "0", "N", "", "", "N", m});
    }
    const QByteArray csv = kt::Export_Frame_Csv(Frame_Side::Receive, rows, English());
    // Splitting on '\n' leaves the '\r' on each line. lines[0] is the title line, so lines[k] is
    // row k.
    const QList<QByteArray> lines = csv.split('\n');
    EXPECT_EQ(lines[1], "0,65262,0,N,,,N,\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"y\"\")\"\r");
    EXPECT_EQ(lines[2], "0,65262,0,N,,,N,'+1\r");
    EXPECT_EQ(lines[3], "0,65262,0,N,,,N,'-1\r");
    EXPECT_EQ(lines[4], "0,65262,0,N,,,N,'@SUM(A1)\r");
    // A text that already starts with an apostrophe gets one more, so the import's removal of
    // exactly one apostrophe returns it as typed.
    EXPECT_EQ(lines[5], "0,65262,0,N,,,N,''=x\r");
    EXPECT_EQ(lines[6], "0,65262,0,N,,,N,'''-y\r");
    EXPECT_EQ(lines[7], "0,65262,0,N,,,N,'plain\r");
    EXPECT_EQ(lines[8], "0,65262,0,N,,,N,a=b\r");
    const kt::Frame_Import back = Import(Frame_Side::Receive, csv);
    ASSERT_TRUE(back.ok());
    // The whole list, including "-", "'" and the empty text, must come back unchanged.
    EXPECT_EQ(back.rows, rows);

    // Cells of the number columns: a signed decimal number is written as
    // the number it is; anything else typed there is text and guarded.
    const Frame_Rows typed = {{"-1", "+61444", "=1+2", "N", "-0x1F", "", "N", "m"}};
    EXPECT_EQ(kt::Export_Frame_Csv(Frame_Side::Receive, typed, English()).split('\n')[1],
              "-1,+61444,'=1+2,N,'-0x1F,,N,m\r");
    // The title line is text of the program's own: never changed.
    EXPECT_TRUE(kt::Export_Frame_Csv(Frame_Side::Transmit, {}, English()).startsWith("\xEF\xBB\xBFPriority,"));
}

// Every title of every shipped language names its own column, and no title
// names two columns.
TEST(FrameCsv, EveryShippedTitleNamesItsColumn) {
    // Exactly five shipped language files are expected. Each one is loaded on top of the defaults,
    // so any text a file lacks keeps its English value.
    const QStringList files = QDir(KT_BIN_DIR "/LANGUAGE").entryList({"*.lng"}, QDir::Files);
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files) {
        kt::Text_Table texts;
        texts.Load_Default_Texts();
        ASSERT_TRUE(texts.Load_Lng_File(QStringLiteral(KT_BIN_DIR "/LANGUAGE/") + file));
        for (const Frame_Side side : {Frame_Side::Receive, Frame_Side::Transmit}) {
            const auto columns = kt::Frame_Columns(side);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // The title a language gives a column must match that column and no other, on both
                // sides.
                const kt::Title_Match match = Shipped().Match(side, texts.Text(columns[c].title_text));
                EXPECT_EQ(match.kind, kt::Title_Match::Column) << file.toStdString() << " " << columns[c].key;
                EXPECT_EQ(match.column, static_cast<int>(c)) << file.toStdString() << " " << columns[c].key;
            }
            // The row-number title of each language must be recognised as row numbers, not as a
            // column or an unknown title.
            EXPECT_EQ(Shipped().Match(side, texts.Text(kt::Row_Number_Title_Text(side))).kind,
                      kt::Title_Match::Row_Number)
                << file.toStdString();
        }
    }
}

// German titles in another order, with the row numbers and without
// "Cancel Data", semicolons, Windows-1252: cells land in their columns and
// the missing column gets the document's missing-attribute text.
TEST(FrameCsv, ColumnsByTitleInAnyOrderAndLanguage) {
    // The row-number column is dropped. The quoted "a;b" keeps its semicolon, and the single byte
    // in "Kühler" is read as Windows-1252.
    const QByteArray csv =
        "Nr.;  bezeichner ;PGN;Quelladresse;Data Page;Transportprotokoll;Startbyte;Bytes\r\n"
        "1;K\xFChler;65262;0;0;N;;\r\n"
        "2;\"a;b\";0xFEF1;3;1;Y;0;20\r\n";
    const kt::Frame_Import imported = Import(Frame_Side::Receive, csv);
    ASSERT_TRUE(imported.ok());
    const Frame_Rows expected = {{"0", "65262", "0", "N", "", "", "N", QString::fromUtf8("K\xC3\xBChler")},
                                 {"1", "0xFEF1", "3", "Y", "0", "20", "N", "a;b"}};
    EXPECT_EQ(imported.rows, expected);
}

// Without a title line, cells go by position; a short line leaves the
// missing-attribute texts.
TEST(FrameCsv, ColumnsByPositionWithoutTitles) {
    // The input is tab-separated with no title line. The first line has seven cells and the second
    // five, so the cells they lack take the missing-attribute texts: N for the boxes and empty for
    // the timer and mnemonic.
    const kt::Frame_Import imported =
        Import(Frame_Side::Transmit, "3\t0\t61444\t0\t8\tN\tY\n6\t0\t65265\t0\t8\n");
    ASSERT_TRUE(imported.ok());
    const Frame_Rows expected = {{"3", "0", "61444", "0", "8", "N", "Y", "N", "", ""},
                                 {"6", "0", "65265", "0", "8", "N", "N", "N", "", ""}};
    EXPECT_EQ(imported.rows, expected);
}

TEST(FrameCsv, EmptyFileGivesAnEmptyTable) {
    // An empty file, a file with only the byte-order mark, and a file with only line breaks all
    // give an empty table without problems.
    for (const QByteArray& csv : {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\r\n\r\n")}) {
        const kt::Frame_Import imported = Import(Frame_Side::Receive, csv);
        EXPECT_TRUE(imported.ok());
        EXPECT_TRUE(imported.rows.empty());
    }
}

TEST(FrameCsv, RefusedFilesNameRowLineAndColumn) {
    const QByteArray title =
        "Data Page,PGN,Source Address,Transport Protocol,Start Byte,N\xC2\xB0 Byte,Cancel Data,"
        "Mnemonic\n";
    const QByteArray ok_row = "0,65262,0,N,,,N,x\n";
    QByteArray too_many = title;
    // This builds Table_Rows_Max + 1 rows, so the first row too many is on line Table_Rows_Max +
    // 2.
    for (int r = 0; r <= Table_Rows_Max; ++r) {
        too_many += ok_row;
    }
    const struct {
        const char* name;
        QByteArray csv;
        int limit;
        std::vector<Problem> problems;
    } cases[] = {
        {"check: PGN out of range, SA out of range",
         title + ok_row + "0,70000,0,N,,,N,\n" + "0,1,300,N,,,N,\n",
         No_Limit,
         {{Import_Issue::Check, 2, 3, 1}, {Import_Issue::Check, 3, 4, 2}}},
        {"check: byte limit at the row that passes it",
         title + ok_row + ok_row + ok_row,
         16,
         {{Import_Issue::Check, 3, 4, 5}}},
        {"check after a quoted line break counts lines",
         title + "0,1,0,N,,,N,\"two\nlines\"\n0,x,0,N,,,N,\n",
         No_Limit,
         {{Import_Issue::Check, 2, 4, 1}}},
        {"unknown title", "Data Page,PGN,Colour\n" + ok_row, No_Limit, {{Import_Issue::Unknown_Title, 0, 1, -1}}},
        {"the same column twice, in two languages",
         "PGN,SA,Quelladresse\n" + ok_row,
         No_Limit,
         {{Import_Issue::Repeated_Title, 0, 1, 2}}},
        {"text under an untitled column",
         "PGN,,Data Page,SA\n1,x,0,0\n",
         No_Limit,
         {{Import_Issue::Untitled_Cell, 1, 2, -1}}},
        {"text after the last column", "0,1,0,N,,,N,m,extra\n", No_Limit, {{Import_Issue::Extra_Cell, 1, 1, -1}}},
        {"empty line between rows",
         title + ok_row + "\n" + ok_row,
         No_Limit,
         {{Import_Issue::Empty_Row, 2, 0, -1}}},
        {"empty PGN ends the table early",
         title + ok_row + "0,,0,N,,,N,note\n" + ok_row,
         No_Limit,
         {{Import_Issue::Rows_After_End, 2, 3, 1}}},
        {"control character",
         title + "0,1,0,N,,,N,a\x01"
                 "b\n",
         No_Limit,
         {{Import_Issue::Bad_Character, 1, 2, 7}}},
        {"more rows than the table holds",
         too_many,
         No_Limit,
         {{Import_Issue::Too_Many_Rows, 0, Table_Rows_Max + 2, -1}}},
        {"open quote", title + "0,1,0,N,,,N,\"open\n", No_Limit, {{Import_Issue::Unclosed_Quote, 0, 2, -1}}},
        {"UTF-8 mark on other bytes",
         "\xEF\xBB\xBF"
         "0,1,\xFF\n",
         No_Limit,
         {{Import_Issue::Not_Text, 0, 0, -1}}},
    };
    // Every case imports as the receive side, with the case's own byte limit.
    for (const auto& c : cases) {
        const kt::Frame_Import imported = Import(Frame_Side::Receive, c.csv, c.limit);
        EXPECT_EQ(Problems(imported), c.problems) << c.name;
        // Each reported problem must have a description, so the user never sees an empty message.
        for (const kt::Import_Problem& p : imported.problems) {
            EXPECT_FALSE(kt::Describe_Import_Problem(Frame_Side::Receive, p, English()).isEmpty());
        }
    }
    // A full table is accepted.
    too_many.chop(ok_row.size());
    EXPECT_TRUE(Import(Frame_Side::Receive, too_many).ok());
}

// The transmit table ends at an empty Priority (save) or an empty PGN
// (check): a row past either would be saved unchecked or lost.
TEST(FrameCsv, TransmitRowsPastTheCheckAreRefused) {
    // There is no title line, so rows and lines coincide. The empty PGN in row 2 (column 2 on the
    // transmit side) ends the table, and the row after it is refused at that cell.
    const kt::Frame_Import imported =
        Import(Frame_Side::Transmit, "3,0,1,0,8,N,N,N,,\n3,0,,0,8,N,N,N,,\n3,0,1,0,8,N,N,N,,\n");
    EXPECT_EQ(Problems(imported), (std::vector<Problem>{{Import_Issue::Rows_After_End, 2, 2, 2}}));
    // An empty Priority (column 0) ends the table in the same way.
    const kt::Frame_Import no_priority = Import(Frame_Side::Transmit, "3,0,1,0,8,N,N,N,,\n,0,1,0,8,N,N,N,,\n");
    EXPECT_EQ(Problems(no_priority), (std::vector<Problem>{{Import_Issue::Rows_After_End, 2, 1 + 1, 0}}));
}

// The problems of a refused import are worded in the user's language: every
// kind, its place and its column title, in each shipped language.
TEST(FrameCsvImport, ProblemsAreWordedInTheLanguageInUse) {
    // One problem of each kind, with the detail each kind carries. Index 10 is Rows_After_End,
    // index 4 is Unknown_Title and index 0 is Not_Text.
    const std::vector<kt::Import_Problem> problems = {
        {Import_Issue::Not_Text, 0, 0, -1, {}},
        {Import_Issue::Unclosed_Quote, 0, 2, -1, {}},
        {Import_Issue::Too_Many_Fields, 0, 3, -1, "64"},
        {Import_Issue::Too_Many_Rows, 0, 514, -1, "512"},
        {Import_Issue::Unknown_Title, 0, 1, -1, "Colour"},
        {Import_Issue::Ambiguous_Title, 0, 1, -1, "SA"},
        {Import_Issue::Repeated_Title, 0, 1, 2, "PGN"},
        {Import_Issue::Untitled_Cell, 3, 4, -1, {}},
        {Import_Issue::Extra_Cell, 3, 4, -1, {}},
        {Import_Issue::Empty_Row, 2, 0, -1, {}},
        {Import_Issue::Rows_After_End, 2, 3, 1, {}},
        {Import_Issue::Bad_Character, 1, 2, 7, "U+0001"},
    };
    // English as before: the words, the place and the column.
    EXPECT_EQ(kt::Describe_Import_Problem(Frame_Side::Receive, problems[10], English()),
              "row 2 (line 3), column \"PGN\": the cell is empty, which ends the table; this row and the rows "
              "after it would not be saved");
    EXPECT_EQ(kt::Describe_Import_Problem(Frame_Side::Transmit, problems[4], English()),
              "line 1: \"Colour\" is not the title of a column of the transmit table");
    EXPECT_EQ(kt::Describe_Import_Problem(Frame_Side::Receive, problems[0], English()),
              "file: the bytes are not text in the encoding their byte-order mark names");
    for (const char* language : {"Deutsch", "Francais", "Italiano", "Espanol"}) {
        SCOPED_TRACE(language);
        kt::Text_Table texts;
        texts.Load_Default_Texts();
        ASSERT_TRUE(texts.Load_Lng_File(QStringLiteral(KT_BIN_DIR "/LANGUAGE/%1.lng").arg(language)));
        for (const Frame_Side side : {Frame_Side::Receive, Frame_Side::Transmit}) {
            for (const kt::Import_Problem& p : problems) {
                const QString english = kt::Describe_Import_Problem(side, p, English());
                const QString translated = kt::Describe_Import_Problem(side, p, texts);
                SCOPED_TRACE(english.toStdString());
                // The English text before the first ": " is the place, and the rest is the
                // wording. A translation must change the wording. It must change the place too,
                // whenever there is a row or line to name.
                const QString place = english.section(QStringLiteral(": "), 0, 0);
                const QString what = english.section(QStringLiteral(": "), 1);
                EXPECT_FALSE(translated.contains(what)) << translated.toStdString();
                if (p.row > 0 || p.line > 0) {
                    EXPECT_FALSE(translated.startsWith(place)) << translated.toStdString();
                }
                // Details such as the title or the character code must appear unchanged in the
                // translation.
                if (!p.detail.isEmpty()) {
                    EXPECT_TRUE(translated.contains(p.detail)) << translated.toStdString();
                }
                // Every placeholder must have been filled in; none may be left in the translation.
                EXPECT_FALSE(translated.contains(QStringLiteral("%1")) ||
                             translated.contains(QStringLiteral("%2")));
            }
        }
    }
}
