// The CSV layer on its own: decoding, separator detection, the lenient
// RFC 4180 reader and the writer, and the file reader's limits.
#include "core/common/file_guard.hpp"
#include "core/exchange/csv_text.hpp"
#include "support/fifo_swap.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

using kt::Csv_Error;
using kt::Csv_Parse;
using kt::Parse_Csv;

namespace {

// Limits of 1000 records and 100 fields per record, in the order the {3, 100} cases below show;
// far above any case here, so only parsing decides the result.
const kt::Csv_Limits Roomy{1000, 100};

// Records as lists, for comparison.
std::vector<QStringList> Cells(const Csv_Parse& parse) {
    // Keeps only the cell text of each record, dropping the line and index the reader also
    // records.
    std::vector<QStringList> cells;
    for (const kt::Csv_Record& r : parse.records) {
        cells.push_back(r.cells);
    }
    return cells;
}

}  // namespace

TEST(CsvRead, FieldsLinesAndQuotes) {
    const struct {
        const char* name;
        QString text;
        QChar separator;
        std::vector<QStringList> records;
    } cases[] = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", u',', {{"a", "b"}, {"c", "d"}}},
        {"no final break", "a,b\nc,d", u',', {{"a", "b"}, {"c", "d"}}},
        {"lone CR ends a record", "a\rb", u',', {{"a"}, {"b"}}},
        {"quoted separator, quote and breaks kept as written",
         "\"x,y\",\"say \"\"hi\"\"\",\"1\r\n2\n3\"\r\nz",
         u',',
         {{"x,y", "say \"hi\"", "1\r\n2\n3"}, {"z"}}},
        {"semicolon file keeps commas", "a,b;c\n", u';', {{"a,b", "c"}}},
        {"tab file", "a\t\"b\tc\"\n", u'\t', {{"a", "b\tc"}}},
        {"empty cells and a closing separator", ",x,\n", u',', {{"", "x", ""}}},
        {"separator at the very end", "a,", u',', {{"a", ""}}},
        {"text after a closing quote is kept", "\"ab\"c,d", u',', {{"abc", "d"}}},
        {"a quote inside a plain cell is text", "a\"b,c", u',', {{"a\"b", "c"}}},
        {"empty quoted cell", "\"\",a", u',', {{"", "a"}}},
        {"blank lines are not kept", "\n\na\n\n,\nb\n", u',', {{"a"}, {"b"}}},
    };
    // The cases show the lenient side: a lone CR ends a record, quoted breaks are kept as written,
    // text after a closing quote joins the cell, and a record whose cells are all empty, such as a
    // lone ",", is dropped.
    for (const auto& c : cases) {
        const Csv_Parse parse = Parse_Csv(c.text, c.separator, Roomy);
        EXPECT_FALSE(parse.error) << c.name;
        EXPECT_EQ(Cells(parse), c.records) << c.name;
    }
}

TEST(CsvRead, RecordsKnowTheirLineAndPosition) {
    // A quoted break moves the line on; blank records count in the index.
    const Csv_Parse parse = Parse_Csv("t\r\n\"a\r\nb\"\r\n\r\n,\r\nc\r\n", u',', Roomy);
    ASSERT_EQ(parse.records.size(), 3u);
    EXPECT_EQ(parse.records[1].line, 2);
    EXPECT_EQ(parse.records[1].index, 1);
    EXPECT_EQ(parse.records[2].line, 6);
    EXPECT_EQ(parse.records[2].index, 4);
}

TEST(CsvRead, StopsAtItsLimitsAndAtAnOpenQuote) {
    const struct {
        const char* name;
        QString text;
        Csv_Error error;
        int line;
    } cases[] = {
        {"open quote", "a\nb,\"c\nd", Csv_Error::Unclosed_Quote, 2},
        {"fields", "a\n" + QString(100, u','), Csv_Error::Too_Many_Fields, 2},
        {"records with text", "a\nb\nc\n\n\nd", Csv_Error::Too_Many_Records, 6},
    };
    for (const auto& c : cases) {
        const Csv_Parse parse = Parse_Csv(c.text, u',', {3, 100});
        EXPECT_EQ(parse.error, c.error) << c.name;
        EXPECT_EQ(parse.error_line, c.line) << c.name;
    }
    // 100 cells is the limit itself, and blank lines do not count as records.
    EXPECT_FALSE(Parse_Csv(QString(99, u',') + "\n\n\n\n\n", u',', {3, 100}).error);
}

TEST(CsvRead, SeparatorIsTheCommonestOutsideQuotesInTheFirstLine) {
    const struct {
        QString text;
        QChar separator;
    } cases[] = {
        {"a,b,c\n", u','},
        {"a;b;c\n", u';'},
        {"a\tb\tc\n", u'\t'},
        {"\"x;y;z\",b,c\n", u','},
        {"a;\"b,c,d\";e\n", u';'},
        {"\r\n\r\na;b\n", u';'},
        {"a,b;c\n", u';'},        // a tie goes to the semicolon
        {"only\nx;y;z\n", u','},  // the first line decides
        {"", u','},
    };
    // Only the first non-blank line counts, separators inside quotes are skipped, a tie goes to
    // the semicolon, and empty text gives a comma.
    for (const auto& c : cases) {
        EXPECT_EQ(kt::Detect_Csv_Separator(c.text), c.separator) << c.text.toStdString();
    }
}

TEST(CsvRead, EncodingByMarkOrByValidity) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {"UTF-8 with mark",
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
         "e",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                           "e")},
        {"UTF-8 without mark", "\xE2\x82\xAC", QString(QChar(0x20AC))},
        {"Windows-1252",
         "Gr\xFC\xDF"
         "e \x80",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x82\xAC")},
        {"UTF-16 LE",
         QByteArray("\xFF\xFE"
                    "a\0;\0",
                    6),
         QStringLiteral("a;")},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0;", 6), QStringLiteral("a;")},
        {"mark, then bytes that are not UTF-8", "\xEF\xBB\xBF\xFC", std::nullopt},
        {"UTF-16 cut in half",
         QByteArray("\xFF\xFE"
                    "a",
                    3),
         std::nullopt},
    };
    // A mark decides the encoding; without one, valid UTF-8 is read as UTF-8 and anything else as
    // Windows-1252, while a mark followed by bytes it cannot decode, or odd-length UTF-16, gives
    // no text instead of a fallback.
    for (const auto& c : cases) {
        EXPECT_EQ(kt::Decode_Csv_Bytes(c.bytes), c.text) << c.name;
    }
}

TEST(CsvWrite, QuotesOnlyWhereNeededAndReadsBack) {
    // The writer starts with a UTF-8 mark, ends each record with CR LF and quotes cells holding a
    // comma, quote, semicolon or break, or starting with a blank; an inner blank or an empty cell
    // stays bare.
    EXPECT_EQ(kt::Write_Csv({{"a", "b c", "x,y", "\"q\"", "s;t", " lead", ""}, {"1\n2"}}),
              QByteArray("\xEF\xBB\xBF"
                         "a,b c,\"x,y\",\"\"\"q\"\"\",\"s;t\",\" lead\",\r\n\"1\n2\"\r\n"));

    // Random cells from a hostile alphabet come back unchanged.
    std::mt19937 random(4180);
    // Separators, a quote, tab, CR, LF, a blank and non-ASCII characters; the last character lies
    // outside the BMP and takes two UTF-16 units.
    const QString alphabet = QString::fromUtf8(",;\"\t\r\n a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    // std::mt19937 with a fixed seed draws the same 200 rounds on every run.
    for (int round = 0; round < 200; ++round) {
        std::vector<QStringList> records(1 + random() % 5);
        for (QStringList& record : records) {
            const int cells = 1 + static_cast<int>(random() % 6);
            for (int c = 0; c < cells; ++c) {
                QString cell;
                for (int k = static_cast<int>(random() % 6); k > 0; --k) {
                    const qsizetype at = static_cast<qsizetype>(random() % alphabet.size());
                    // Keep surrogate pairs whole.
                    cell += alphabet[at].isSurrogate() ? alphabet.right(2) : QString(alphabet[at]);
                }
                record.append(cell);
            }
            if (record.join(QString()).isEmpty()) {
                record.front() = QStringLiteral("x");  // blank records are not kept by the reader
            }
        }
        // Write, decode, detect and parse together must give back the records unchanged.
        const std::optional<QString> text = kt::Decode_Csv_Bytes(kt::Write_Csv(records));
        ASSERT_TRUE(text);
        EXPECT_EQ(kt::Detect_Csv_Separator(*text), u',');
        EXPECT_EQ(Cells(Parse_Csv(*text, u',', Roomy)), records);
    }
}

TEST(CsvFile, RegularFilesUpToTheLimit) {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.csv");
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kt::Csv_File_Limit));
    file.close();
    // A file exactly Csv_File_Limit bytes long is read whole; one byte more is refused below.
    const auto at_limit = kt::Read_File_Bounded(big, kt::Csv_File_Limit);
    ASSERT_TRUE(at_limit.ok());
    EXPECT_EQ(at_limit->size(), kt::Csv_File_Limit);

    // The file is closed, so resize works through its name.
    ASSERT_TRUE(file.resize(kt::Csv_File_Limit + 1));
    EXPECT_FALSE(kt::Read_File_Bounded(big, kt::Csv_File_Limit).ok());

    // A directory and a missing path are refused as well.
    EXPECT_FALSE(kt::Read_File_Bounded(dir.path(), kt::Csv_File_Limit).ok());
    EXPECT_FALSE(kt::Read_File_Bounded(dir.filePath("missing.csv"), kt::Csv_File_Limit).ok());
    const QString fifo = dir.filePath("pipe.csv");
    // mkfifo makes a named pipe; opening one to read normally waits for a writer, so the reader
    // must refuse it as not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto from_pipe = kt::Read_File_Bounded(fifo, kt::Csv_File_Limit);  // must not wait for a writer
    ASSERT_FALSE(from_pipe.ok());
    EXPECT_TRUE(from_pipe.error().message.contains("not a regular file"));
}

TEST(CsvText, GuardRoundTripsEveryText) {
    // Texts that start with an apostrophe, =, +, - or @, alone, doubled or combined, or with a
    // leading blank or a trailing break; each must come back unchanged.
    for (const char* text : {"", "'", "''", "=", "'=", "''=", "+a", "-", "@", "a", "'a", " =", "=\n"}) {
        const QString cell = QString::fromUtf8(text);
        EXPECT_EQ(kt::Unguard_Csv_Cell(kt::Guard_Csv_Cell(cell)), cell) << text;
    }
    // Text from elsewhere without the guard reads as it is.
    EXPECT_EQ(kt::Unguard_Csv_Cell(QStringLiteral("'abc")), QStringLiteral("'abc"));
    EXPECT_EQ(kt::Unguard_Csv_Cell(QStringLiteral("=1")), QStringLiteral("=1"));
}

// Checked on the open file: a FIFO put in the file's place between a check
// and the opening cannot hold the reader.
TEST(CsvFile, AFifoSwappedInNeverBlocks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.csv");
    // The lambda is the read under test; its result is cast away, since only whether it returns
    // matters here.
    EXPECT_FALSE(kt::test::Blocks_On_Swapped_Fifo(
        path, "PGN\r\n61444\r\n", [&] { (void)kt::Read_File_Bounded(path, kt::Csv_File_Limit); }, 30000));
}
