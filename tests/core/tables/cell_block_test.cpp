#include "core/tables/cell_block.hpp"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using kt::Cell_Block;
using kt::Cell_Kind;

QString Show(const Cell_Block& block) {
    QStringList lines;
    for (const QStringList& line : block)
        lines.append(QLatin1Char('[') + line.join(QLatin1Char('|')) + QLatin1Char(']'));
    return lines.join(QString());
}

TEST(Parse_Tsv, reads_what_spreadsheets_and_this_program_put_on_the_clipboard) {
    const struct {
        const char* text;
        const char* cells;
    } cases[] = {
        {"", ""},
        {"abc", "[abc]"},
        {"abc\n", "[abc]"},
        {"abc\r\n", "[abc]"},
        {"a\tb\r\nc\td\r\n", "[a|b][c|d]"},  // CR LF, trailing line end
        {"a\tb\rc\td", "[a|b][c|d]"},        // old Mac line ends
        {"a\t\tc\n\n", "[a||c][]"},          // empty cells and an empty line
        {"\"x\ty\"\tz\n", "[x\ty|z]"},       // quoted tab
        {"\"two\r\nlines\"\t\"say \"\"hi\"\"\"\r\n", "[two\r\nlines|say \"hi\"]"},
        {"a\"b\tc", "[a\"b|c]"},                       // a quote inside a cell is text
        {"\"open\tto the end", "[open\tto the end]"},  // unclosed quote
        {"\t", "[|]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Show(kt::Parse_Tsv(QString::fromUtf8(c.text))), QString::fromUtf8(c.cells)) << c.text;
    }
}

TEST(Format_Tsv, is_read_back_by_parse_tsv) {
    const Cell_Block block{{"1", "", "a\tb"}, {"say \"hi\"", "two\nlines", "Y"}, {""}};
    const QString text = kt::Format_Tsv(block);
    EXPECT_EQ(text, QStringLiteral("1\t\t\"a\tb\"\n\"say \"\"hi\"\"\"\t\"two\nlines\"\tY\n\n"));
    EXPECT_EQ(kt::Parse_Tsv(text), block);
    EXPECT_EQ(kt::Format_Tsv({{"one"}}), QStringLiteral("one"));
}

TEST(Pasted_Value, takes_what_each_column_kind_allows) {
    const struct {
        Cell_Kind kind;
        const char* in;
        const char* out;  // nullptr: refused
    } cases[] = {
        {Cell_Kind::Check_Box, "Y", "Y"},    {Cell_Kind::Check_Box, "n", "N"},
        {Cell_Kind::Check_Box, "1", "Y"},    {Cell_Kind::Check_Box, "0", "N"},
        {Cell_Kind::Check_Box, "x", "Y"},    {Cell_Kind::Check_Box, " X ", "Y"},
        {Cell_Kind::Check_Box, "", "N"},     {Cell_Kind::Check_Box, "yes", nullptr},
        {Cell_Kind::Zero_One, "0", "0"},     {Cell_Kind::Zero_One, " 1", "1"},
        {Cell_Kind::Zero_One, "", ""},       {Cell_Kind::Zero_One, "2", nullptr},
        {Cell_Kind::Text, " a b ", " a b "}, {Cell_Kind::Read_Only, "5", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> value = kt::Pasted_Value(c.kind, QString::fromUtf8(c.in));
        if (c.out == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.in;
        } else {
            ASSERT_TRUE(value.has_value()) << c.in;
            EXPECT_EQ(*value, QString::fromUtf8(c.out)) << c.in;
        }
    }
}

TEST(Paste_Cells, cuts_at_the_edges_skips_read_only_columns_and_grows_to_the_limit) {
    const std::vector<Cell_Kind> kinds{Cell_Kind::Zero_One, Cell_Kind::Text, Cell_Kind::Read_Only,
                                       Cell_Kind::Check_Box};
    kt::Table_Cells table(2, QStringList{"0", "a", "ro", "N"});

    // Three lines from data row 1, column 1: the second row is new, the
    // third past the limit of 3 rows; the last cell of each line is past
    // the last column.
    const Cell_Block block{{"b", "x", "1", "cut"}, {"c", "zz", "maybe", "cut"}, {"d", "e"}};
    const kt::Paste_Count count = kt::Paste_Cells(table, 1, 1, block, kinds, 3);
    EXPECT_EQ(count.written, 3);  // b, 1 -> Y, c
    EXPECT_EQ(count.refused, 1);  // "maybe" in a check box
    EXPECT_EQ(count.cut, 4);      // two past the last column, a whole line past the last row
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], QStringList({"0", "a", "ro", "N"}));
    EXPECT_EQ(table[1], QStringList({"0", "b", "ro", "Y"}));
    EXPECT_EQ(table[2], QStringList({"", "c", "", ""}));
}

}  // namespace
