/*
 * Drives the row operations on an in-memory grid whose column 0 holds row numbers, row 0 the
 * header, and listed columns check boxes. Insert and delete shift only the data cells of a grid
 * that keeps its size. Copy fills a Copy_Buffer that paste reads back, and paste checks the copied
 * flag, the width and Row_In_Use before asking through scripted prompts, whose queued answers and
 * recorded questions and errors the tests compare with numbered default texts. Enter walking and
 * the auto-size rule are checked on the current cell and plain arguments.
 */
#include "core/tables/memory_grid.hpp"
#include "core/tables/row_operations.hpp"
#include "core/texts/text_table.hpp"
#include "support/scripted_row_prompts.hpp"

#include <gtest/gtest.h>

#include <QStringList>

#include <tuple>
#include <vector>

namespace {

using kt::Memory_Grid;

// Default texts, so prompt messages can be compared with Text(n) of the same table.
kt::Text_Table English() {
    kt::Text_Table texts;
    texts.Load_Default_Texts();
    return texts;
}

// A 3-column grid (two data columns) with five data rows A..E in column 1;
// column 0 holds the row numbers, column 2 is a check box.
Memory_Grid Letters() {
    // Three columns by six rows with column 2 a check box; the row texts fill columns 1 and 2,
    // every check box ticked Y.
    Memory_Grid grid(3, 6, {2});
    grid.Set_Cell(1, 0, "Title");
    const QStringList letters{"A", "B", "C", "D", "E"};
    for (int r = 1; r <= 5; ++r) {
        grid.Set_Cell(0, r, QString::number(r));
        grid.Set_Row_Texts(r, {letters[r - 1], "Y"});
    }
    return grid;
}

QStringList Column1(const Memory_Grid& grid) {
    QStringList out;
    for (int r = 0; r < grid.Row_Count(); ++r) out.append(grid.Cell(1, r));
    return out;
}

QStringList Column0(const Memory_Grid& grid) {
    QStringList out;
    for (int r = 0; r < grid.Row_Count(); ++r) out.append(grid.Cell(0, r));
    return out;
}

TEST(Row_Shift, Insert_And_Delete_Move_Data_And_Leave_Numbers_And_Header) {
    struct Case {
        const char* name;
        bool insert;
        int row;
        QStringList column1;
    };
    // The grid never grows or shrinks: inserting at 2 pushes B..D down and E falls off the bottom,
    // while deleting shifts the rows below up and leaves row 5 empty.
    const std::vector<Case> cases{
        {"insert at 2", true, 2, {"Title", "A", "", "B", "C", "D"}},
        {"insert at 1", true, 1, {"Title", "", "A", "B", "C", "D"}},
        {"insert at last", true, 5, {"Title", "A", "B", "C", "D", ""}},
        {"delete 3", false, 3, {"Title", "A", "B", "D", "E", ""}},
        {"delete 1", false, 1, {"Title", "B", "C", "D", "E", ""}},
        {"delete last", false, 5, {"Title", "A", "B", "C", "D", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memory_Grid grid = Letters();
        if (c.insert) {
            kt::Insert_Row(c.row, grid);
        } else {
            kt::Delete_Row(c.row, grid);
        }
        EXPECT_EQ(Column1(grid), c.column1);
        // Row numbers and the header row are never shifted with the data.
        EXPECT_EQ(Column0(grid), QStringList({"", "1", "2", "3", "4", "5"}));
        // The emptied row has its check-box cell emptied too.
        const int emptied = static_cast<int>(c.column1.indexOf(""));
        EXPECT_EQ(grid.Cell(2, emptied), "");
    }
}

TEST(Copy_Paste, Copy_Takes_Every_Data_Cell_And_Paste_Into_Empty_Row_Asks_Nothing) {
    const kt::Text_Table texts = English();
    Memory_Grid grid = Letters();
    kt::Copy_Buffer buffer;
    // Copies only the data cells, columns 1 and 2, not the row number.
    kt::Copy_Row(grid, 2, buffer);
    EXPECT_EQ(buffer.Copied_Row(), QStringList({"B", "Y"}));

    // Deleting row 5 blanks it, so the paste target holds no text and no question is asked.
    kt::Delete_Row(5, grid);  // row 5 empty
    kt::test::Scripted_Row_Prompts prompts;
    EXPECT_EQ(kt::Paste_Row(grid, 5, true, buffer, texts, prompts), kt::Paste_Result::Pasted);
    EXPECT_EQ(grid.Row_Texts(5), QStringList({"B", "Y"}));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(grid.Cell(0, 5), "5");

    // The buffer survives the paste: the same row can be pasted again, now
    // over a used row, which asks first.
    prompts.answers = {true};
    // Row 1 holds A, so this paste asks question Text(1800), and the queued true lets it go ahead.
    EXPECT_EQ(kt::Paste_Row(grid, 1, true, buffer, texts, prompts), kt::Paste_Result::Pasted);
    EXPECT_EQ(prompts.questions, QStringList({texts.Text(1800)}));
    EXPECT_EQ(grid.Row_Texts(1), QStringList({"B", "Y"}));
}

TEST(Copy_Paste, Refusals_Leave_Grid_And_Buffer_As_They_Were) {
    const kt::Text_Table texts = English();
    struct Case {
        const char* name;
        bool copied;
        QStringList buffer;
        std::vector<bool> answers;
        kt::Paste_Result result;
        QStringList errors;
        int questions;
    };
    // Row 3 holds C in every case, yet the width errors come with no question, so the width is
    // checked before the row is; a buffer of one or three cells differs from the two data columns.
    const std::vector<Case> cases{
        {"no copy in this window", false, {"X", "N"}, {}, kt::Paste_Result::Not_Copied, {texts.Text(1802)}, 0},
        {"buffer too short", true, {"X"}, {}, kt::Paste_Result::Wrong_Width, {texts.Text(1801)}, 0},
        {"buffer too long", true, {"X", "N", "Z"}, {}, kt::Paste_Result::Wrong_Width, {texts.Text(1801)}, 0},
        {"used row, answered No", true, {"X", "N"}, {false}, kt::Paste_Result::Declined, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memory_Grid grid = Letters();
        kt::Copy_Buffer buffer;
        buffer.Set(c.buffer);
        kt::test::Scripted_Row_Prompts prompts;
        prompts.answers = c.answers;
        // With the copied flag false the result is Not_Copied even though the buffer has the right
        // width.
        EXPECT_EQ(kt::Paste_Row(grid, 3, c.copied, buffer, texts, prompts), c.result);
        EXPECT_EQ(prompts.errors, c.errors);
        EXPECT_EQ(prompts.questions.size(), c.questions);
        // Whatever the refusal, row 3 and the buffer keep their contents.
        EXPECT_EQ(grid.Row_Texts(3), QStringList({"C", "Y"}));
        EXPECT_EQ(buffer.Copied_Row(), c.buffer);
    }
}

TEST(Copy_Paste, Row_In_Use_Ignores_Check_Boxes_And_Characters_Up_To_Blank) {
    // Columns 1 and 3 are text, 2 is a check box.
    const std::vector<std::tuple<const char*, QStringList, bool>> cases{
        {"all empty", {"", "", ""}, false},
        {"only check box ticked", {"", "Y", ""}, false},
        {"only check box cleared", {"", "N", ""}, false},
        {"blanks and control characters", {QString(" \t\r\n") + QChar(0x01), "Y", " "}, false},
        {"U+0020 is the last character trimmed", {QString(QChar(0x21)), "", ""}, true},
        {"no-break space is text", {QString(QChar(0xA0)), "", ""}, true},
        {"text in the last column", {"", "", " x "}, true},
    };
    // A row counts as in use only when a cell that is not a check box has a character above U+0020
    // after trimming, so ! (U+0021) and the no-break space U+00A0 both count.
    for (const auto& [name, row, used] : cases) {
        SCOPED_TRACE(name);
        // Four columns and three rows with column 2 a check box, so Set_Row_Texts fills columns
        // 1..3 of row 1.
        Memory_Grid grid(4, 3, {2});
        grid.Set_Row_Texts(1, row);
        EXPECT_EQ(kt::Row_In_Use(grid, 1), used);

        // Pasting over a row that isn't in use overwrites it without a question.
        kt::Copy_Buffer buffer;
        buffer.Set({"", "", ""});
        kt::test::Scripted_Row_Prompts prompts;
        // A true answer is queued in every case but is consumed only when the row is in use;
        // either way the blank buffer replaces the row.
        prompts.answers = {true};
        EXPECT_EQ(kt::Paste_Row(grid, 1, true, buffer, English(), prompts), kt::Paste_Result::Pasted);
        EXPECT_EQ(prompts.questions.size(), used ? 1 : 0);
        EXPECT_EQ(grid.Row_Texts(1), QStringList({"", "", ""}));
    }
}

// Row 4 holds only a ticked check box, which does not count, so from row 3 nothing is in use until
// row 5 gets text.
TEST(Copy_Paste, Any_Row_In_Use_Looks_From_The_Given_Row_To_The_End) {
    Memory_Grid grid(3, 6, {2});
    grid.Set_Row_Texts(2, {"x", "Y"});
    grid.Set_Row_Texts(4, {"", "Y"});
    EXPECT_TRUE(kt::Any_Row_In_Use(grid, 1));
    EXPECT_TRUE(kt::Any_Row_In_Use(grid, 2));
    EXPECT_FALSE(kt::Any_Row_In_Use(grid, 3));
    grid.Set_Row_Texts(5, {"z", ""});
    EXPECT_TRUE(kt::Any_Row_In_Use(grid, 3));
}

TEST(Enter_Walk, Moves_Right_Then_Down_And_Wraps_To_The_First_Data_Cell) {
    struct Case {
        int column, row;
        int key;
        bool enabled;
        bool consumed;
        int to_column, to_row;
    };
    // Grid: columns 0..3, rows 0..4.
    const std::vector<Case> cases{
        {1, 2, kt::Enter_Key, true, true, 2, 2},
        {3, 2, kt::Enter_Key, true, true, 1, 3},    // last column: next row, column 1
        {3, 4, kt::Enter_Key, true, true, 1, 1},    // bottom-right: back to the top
        {0, 2, kt::Enter_Key, true, true, 0, 2},    // row-number column: consumed, no move
        {2, 0, kt::Enter_Key, true, true, 2, 0},    // header: consumed, no move
        {1, 2, kt::Enter_Key, false, false, 1, 2},  // setting off: the grid handles Enter
        {1, 2, 9, true, false, 1, 2},               // another key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cell " << c.column << "," << c.row << " key " << c.key << " enabled " << c.enabled);
        // Four columns and five rows make data cells of columns 1..3 and rows 1..4, so from 3,4
        // Enter wraps to 1,1.
        Memory_Grid grid(4, 5);
        grid.Set_Current_Cell(c.column, c.row);
        // The return says whether Enter was taken from the grid: on the row-number column or the
        // header it is taken but the cell stays, and with the setting off or another key it is
        // left alone.
        EXPECT_EQ(kt::Jump_On_Enter(grid, c.key, c.enabled), c.consumed);
        EXPECT_EQ(grid.Current_Column(), c.to_column);
        EXPECT_EQ(grid.Current_Row(), c.to_row);
    }
}

TEST(Enter_Walk, A_Full_Walk_Visits_Every_Data_Cell_Once) {
    // Data cells 1..3 by 1..3 make nine stops in row order, and the ninth Enter returns to 1,1.
    Memory_Grid grid(4, 4);
    grid.Set_Current_Cell(1, 1);
    QStringList visited;
    for (int step = 0; step < 9; ++step) {
        visited.append(QString("%1,%2").arg(grid.Current_Column()).arg(grid.Current_Row()));
        ASSERT_TRUE(kt::Jump_On_Enter(grid, kt::Enter_Key, true));
    }
    EXPECT_EQ(visited, QStringList({"1,1", "2,1", "3,1", "1,2", "2,2", "3,2", "1,3", "2,3", "3,3"}));
    EXPECT_EQ(grid.Current_Column(), 1);
    EXPECT_EQ(grid.Current_Row(), 1);
}

TEST(Auto_Size, Only_A_Header_Double_Click_With_The_Setting_On) {
    // Only 0 with the setting on gives true; other first arguments such as 1 and 62 never do.
    EXPECT_TRUE(kt::Auto_Size_On_Double_Click(0, true));
    EXPECT_FALSE(kt::Auto_Size_On_Double_Click(0, false));
    EXPECT_FALSE(kt::Auto_Size_On_Double_Click(1, true));
    EXPECT_FALSE(kt::Auto_Size_On_Double_Click(62, true));
}

}  // namespace
