#include "core/exchange/frame_csv.hpp"

#include "core/common/int_text.hpp"
#include "core/exchange/csv_text.hpp"
#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

#include <algorithm>

namespace kt {

namespace {

// Far more cells than a table has columns, yet a bound on what one line
// of a hostile file can make us hold.
constexpr int Max_Cells = 256;

// True for a character an XML document cannot hold: C0 controls other than
// tab, LF and CR, U+FFFE, U+FFFF and halves of a surrogate pair that are not
// paired.
std::optional<char32_t> First_Bad_Character(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) {
            return c;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            return c;
        }
        if (QChar::isLowSurrogate(c)) {
            return c;
        }
    }
    return std::nullopt;
}

// A first line is a title line when one of its cells is a known title and
// none is a number (every row of a table has a numeric PGN).
bool Is_Title_Line(Frame_Side side, const QStringList& cells, const Column_Titles& titles) {
    bool named = false;
    for (const QString& cell : cells) {
        if (Try_Str_To_Int(cell)) {
            return false;
        }
        named = named || titles.Match(side, cell).kind != Title_Match::None;
    }
    return named;
}

// Where the cells of each line go: a column index, or one of these.
constexpr int Skip_Cell = -1;      // row-number column
constexpr int Untitled_Cell = -2;  // column without a title: must stay empty

struct Import_Run {
    Frame_Side side;
    Frame_Import& result;

    void Add(Import_Issue issue, int row, int line, int column, QString detail = {}) {
        result.problems.push_back({issue, row, line, column, std::move(detail)});
    }

    // Column targets from the title line; false when a title is at fault.
    bool Read_Titles(const Csv_Record& record, const Column_Titles& titles, std::vector<int>& targets) {
        std::vector<bool> taken(Frame_Columns(side).size(), false);
        for (const QString& cell : record.cells) {
            if (cell.trimmed().isEmpty()) {
                targets.push_back(Untitled_Cell);
                continue;
            }
            const Title_Match match = titles.Match(side, cell);
            switch (match.kind) {
                case Title_Match::None:
                    Add(Import_Issue::Unknown_Title, 0, record.line, -1, cell);
                    break;
                case Title_Match::Ambiguous:
                    Add(Import_Issue::Ambiguous_Title, 0, record.line, -1, cell);
                    break;
                case Title_Match::Row_Number:
                    break;
                case Title_Match::Column:
                    if (taken[static_cast<std::size_t>(match.column)]) {
                        Add(Import_Issue::Repeated_Title, 0, record.line, match.column, cell);
                    }
                    taken[static_cast<std::size_t>(match.column)] = true;
                    break;
            }
            targets.push_back(match.kind == Title_Match::Column ? match.column : Skip_Cell);
        }
        return result.problems.empty();
    }

    // One data line as a row; cells of columns the line lacks get the
    // missing-attribute text.
    QStringList Read_Row(const Csv_Record& record, int row, const std::vector<int>& targets) {
        const std::span<const Frame_Column> columns = Frame_Columns(side);
        QStringList cells;
        for (const Frame_Column& column : columns) {
            cells.append(QString::fromLatin1(column.when_missing));
        }
        for (qsizetype i = 0; i < record.cells.size(); ++i) {
            // The apostrophe the export puts before a formula-like text goes again.
            const QString cell = Unguard_Csv_Cell(record.cells[i]);
            const int target = static_cast<std::size_t>(i) < targets.size() ? targets[static_cast<std::size_t>(i)]
                                                                            : Untitled_Cell;
            if (target == Skip_Cell) {
                continue;
            }
            if (target == Untitled_Cell) {
                if (!cell.isEmpty()) {
                    Add(static_cast<std::size_t>(i) < targets.size() ? Import_Issue::Untitled_Cell
                                                                     : Import_Issue::Extra_Cell,
                        row, record.line, -1);
                }
                continue;
            }
            if (const std::optional<char32_t> bad = First_Bad_Character(cell)) {
                Add(Import_Issue::Bad_Character, row, record.line, target,
                    QStringLiteral("U+%1").arg(static_cast<uint>(*bad), 4, 16, QLatin1Char('0')).toUpper());
            }
            cells[target] = cell;
        }
        return cells;
    }
};

// The rows the table's check and save stop at: the first row with an empty
// PGN (and, for the transmit table, an empty Priority), with the column
// that ends it.
std::pair<int, const char*> Table_End(Frame_Side side, const Frame_Rows& rows) {
    if (side == Frame_Side::Receive) {
        return {Receive_Table_End(To_Receive_Table(rows)), "PGN"};
    }
    const Transmit_Table table = To_Transmit_Table(rows);
    const int check_end = Transmit_Check_End(table);
    const int save_end = Transmit_Save_End(table);
    return save_end <= check_end ? std::pair{save_end, "Priority"} : std::pair{check_end, "PGN"};
}

std::vector<Row_Problem> Check_Problems(Frame_Side side, const Frame_Rows& rows, int byte_limit,
                                        const Text_Table& texts) {
    if (side == Frame_Side::Receive) {
        return Receive_Row_Problems(To_Receive_Table(rows), byte_limit, texts);
    }
    return Transmit_Row_Problems(To_Transmit_Table(rows), byte_limit, texts);
}

}  // namespace

QByteArray Export_Frame_Csv(Frame_Side side, const Frame_Rows& rows, const Text_Table& texts) {
    std::vector<QStringList> records;
    QStringList titles;
    for (const Frame_Column& column : Frame_Columns(side)) {
        titles.append(texts.Text(column.title_text));
    }
    records.push_back(titles);
    records.insert(records.end(), rows.begin(), rows.end());
    const std::span<const Frame_Column> columns = Frame_Columns(side);
    // The title line is text; below it, a number column's numbers stay numbers.
    return Write_Csv(records, [columns](std::size_t record, qsizetype column) {
        return record > 0 && column < static_cast<qsizetype>(columns.size()) &&
               columns[static_cast<std::size_t>(column)].number;
    });
}

Frame_Import Import_Frame_Csv(Frame_Side side, const QByteArray& bytes, const Column_Titles& titles,
                              int byte_limit, const Text_Table& texts) {
    Frame_Import result;
    Import_Run run{side, result};
    const std::optional<QString> text = Decode_Csv_Bytes(bytes);
    if (!text) {
        run.Add(Import_Issue::Not_Text, 0, 0, -1);
        return result;
    }
    // One line more than the table holds, for the title line.
    const Csv_Parse parse = Parse_Csv(*text, Detect_Csv_Separator(*text), {Table_Rows_Max + 1, Max_Cells});
    if (parse.error) {
        switch (*parse.error) {
            case Csv_Error::Unclosed_Quote:
                run.Add(Import_Issue::Unclosed_Quote, 0, parse.error_line, -1);
                break;
            case Csv_Error::Too_Many_Fields:
                run.Add(Import_Issue::Too_Many_Fields, 0, parse.error_line, -1, QString::number(Max_Cells));
                break;
            case Csv_Error::Too_Many_Records:
                run.Add(Import_Issue::Too_Many_Rows, 0, parse.error_line, -1, QString::number(Table_Rows_Max));
                break;
        }
        return result;
    }
    const std::vector<Csv_Record>& records = parse.records;
    if (records.empty()) {
        return result;
    }

    std::size_t first = 0;  // first data line
    int first_index = 0;    // its index when no line is empty
    std::vector<int> targets;
    if (Is_Title_Line(side, records.front().cells, titles)) {
        if (!run.Read_Titles(records.front(), titles, targets)) {
            return result;
        }
        first = 1;
        first_index = records.front().index + 1;
    } else {
        for (std::size_t c = 0; c < Frame_Columns(side).size(); ++c) {
            targets.push_back(static_cast<int>(c));
        }
    }
    if (records.size() - first > static_cast<std::size_t>(Table_Rows_Max)) {
        run.Add(Import_Issue::Too_Many_Rows, 0, records[first + Table_Rows_Max].line, -1,
                QString::number(Table_Rows_Max));
        return result;
    }

    for (std::size_t k = first; k < records.size(); ++k) {
        const int row = static_cast<int>(k - first) + 1;
        if (records[k].index != first_index + row - 1) {
            // Row positions are the device's record positions: an empty
            // line is an empty row, which ends the table.
            run.Add(Import_Issue::Empty_Row, row, 0, -1);
            return result;
        }
        result.rows.push_back(run.Read_Row(records[k], row, targets));
    }

    const auto line_of = [&](int row) { return records[first + static_cast<std::size_t>(row)].line; };
    const auto [end, end_key] = Table_End(side, result.rows);
    if (static_cast<std::size_t>(end) < result.rows.size()) {
        run.Add(Import_Issue::Rows_After_End, end + 1, line_of(end), Frame_Column_Index(side, end_key));
    }
    for (const Row_Problem& p : Check_Problems(side, result.rows, byte_limit, texts)) {
        if (p.row >= end) {
            continue;  // already refused as past the end
        }
        run.Add(Import_Issue::Check, p.row + 1, line_of(p.row), Frame_Column_Index(side, p.field), p.message);
    }
    // Problems in file order.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const Import_Problem& a, const Import_Problem& b) { return a.row < b.row; });
    return result;
}

QString Describe_Import_Problem(Frame_Side side, const Import_Problem& problem, const Text_Table& texts) {
    namespace t = text_slot::frame_import;
    QString where;
    if (problem.row > 0) {
        where = problem.line > 0 ? texts.Text(t::Row_Line).arg(problem.row).arg(problem.line)
                                 : texts.Text(t::Row).arg(problem.row);
    } else if (problem.line > 0) {
        where = texts.Text(t::Line).arg(problem.line);
    } else {
        where = texts.Text(t::File);
    }
    const std::span<const Frame_Column> columns = Frame_Columns(side);
    if (problem.column >= 0 && static_cast<std::size_t>(problem.column) < columns.size()) {
        const QString column_title = texts.Text(columns[static_cast<std::size_t>(problem.column)].title_text);
        where += QStringLiteral(", ") + texts.Text(t::Column).arg(column_title);
    }
    QString what;
    switch (problem.issue) {
        case Import_Issue::Not_Text:
            what = texts.Text(t::Not_Text);
            break;
        case Import_Issue::Unclosed_Quote:
            what = texts.Text(t::Unclosed_Quote);
            break;
        case Import_Issue::Too_Many_Fields:
            what = texts.Text(t::Too_Many_Fields).arg(problem.detail);
            break;
        case Import_Issue::Too_Many_Rows:
            what = texts.Text(t::Too_Many_Rows).arg(problem.detail);
            break;
        case Import_Issue::Unknown_Title:
            what = texts.Text(side == Frame_Side::Receive ? t::Unknown_Title_Receive : t::Unknown_Title_Transmit)
                       .arg(problem.detail);
            break;
        case Import_Issue::Ambiguous_Title:
            what = texts.Text(t::Ambiguous_Title).arg(problem.detail);
            break;
        case Import_Issue::Repeated_Title:
            what = texts.Text(t::Repeated_Title).arg(problem.detail);
            break;
        case Import_Issue::Untitled_Cell:
            what = texts.Text(t::Untitled_Cell);
            break;
        case Import_Issue::Extra_Cell:
            what = texts.Text(t::Extra_Cell);
            break;
        case Import_Issue::Empty_Row:
            what = texts.Text(t::Empty_Row);
            break;
        case Import_Issue::Rows_After_End:
            what = texts.Text(t::Rows_After_End);
            break;
        case Import_Issue::Bad_Character:
            what = texts.Text(t::Bad_Character).arg(problem.detail);
            break;
        case Import_Issue::Check:
            what = problem.detail;
            break;
    }
    return where + QStringLiteral(": ") + what;
}

}  // namespace kt
