#include "core/documents/transmit_table.hpp"

#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/common/xml_doc.hpp"
#include "core/documents/cell_text.hpp"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <variant>

namespace kt {

namespace {

// The transmit document shares the receive document's root name.
constexpr const char* Root_Name = "Receive_J1939";
constexpr const char* Row_Name = "row";

struct Column {
    const char* name;
    QString Transmit_Row::*field;
    const char* when_missing;  // text of a missing attribute
};

// Attribute order of a saved row.
const Column Columns[] = {
    {"Priority", &Transmit_Row::Priority, ""},
    {"DataPage", &Transmit_Row::DataPage, ""},
    {"PGN", &Transmit_Row::PGN, ""},
    {"SA", &Transmit_Row::SA, ""},
    {"TP_NumByte", &Transmit_Row::TP_NumByte, ""},
    {"On_Request", &Transmit_Row::On_Request, "N"},
    {"On_Data_Change", &Transmit_Row::On_Data_Change, "N"},
    {"On_Timer", &Transmit_Row::On_Timer, "N"},
    {"Send_Timer", &Transmit_Row::Send_Timer, ""},
    {"Mnemonic", &Transmit_Row::Mnemonic, ""},
};

enum Transmit_Text : int {
    Row_Prefix = 1616,
    Priority_Range = 1617,
    Data_Page_Empty = 1618,
    Pgn_Range = 1619,
    Sa_Range = 1620,
    Count_Range = 1621,
    Byte_Limit = 1622,
    Timer_Range = 1623,
    Pgn_Empty = 1650,
    Data_Page_Not_Number = 1651,
};

struct Row_Failure {
    int text;
    const char* field;  // attribute of the cell at fault
};
using Row_Verdict = std::variant<Row_Failure, std::int64_t>;

// Rules up to the byte count, for a row whose PGN is not empty; yields the
// row's byte count.
Row_Verdict Check_Frame(const Transmit_Row& row, std::int64_t limit) {
    const std::int64_t priority = Cell_Number(row.Priority);
    if (priority < 0 || priority > 7) {
        return Row_Failure{Priority_Range, "Priority"};
    }
    if (row.DataPage.isEmpty()) {
        return Row_Failure{Data_Page_Empty, "DataPage"};
    }
    // Only emptiness was the rule; the compile needs a number.
    if (!Try_Str_To_Int(row.DataPage)) {
        return Row_Failure{Data_Page_Not_Number, "DataPage"};
    }
    const std::int64_t pgn = Cell_Number(row.PGN);
    if (pgn < 0 || pgn > 131071) {
        return Row_Failure{Pgn_Range, "PGN"};
    }
    const std::int64_t sa = Cell_Number(row.SA);
    if (sa < 0 || sa > 255) {
        return Row_Failure{Sa_Range, "SA"};
    }
    const std::int64_t count = Cell_Number(row.TP_NumByte);
    if (count < 1 || count > limit) {
        return Row_Failure{Count_Range, "TP_NumByte"};
    }
    return count;
}

// The timer rule, checked after the row's bytes were added to the sum.
bool Timer_Passes(const Transmit_Row& row) {
    if (row.On_Timer != QLatin1String("Y")) {
        return true;
    }
    const std::int64_t period = Cell_Number(row.Send_Timer);
    return period >= 1 && period <= 65535;
}

int First_Empty(const Transmit_Table& rows, QString Transmit_Row::*field) {
    const int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        if ((rows[r].*field).isEmpty()) {
            return r;
        }
    }
    return count;
}

}  // namespace

Result<Transmit_Table> Load_Transmit_Table(const QString& path) {
    Transmit_Table rows;
    if (!QFileInfo::exists(path)) {
        return rows;
    }
    auto doc = xml::Read_File(path);
    if (!doc) {
        return doc.error();
    }
    // Every child node of the root is a row, whatever its name or kind.
    const std::vector<pugi::xml_node> nodes = xml::Row_Nodes(xml::First_Node(**doc));
    if (Status s = Check_Row_Count(path, nodes.size()); !s) {
        return s.error();
    }
    rows.resize(nodes.size());
    for (std::size_t r = 0; r < nodes.size(); ++r) {
        Transmit_Row& row = rows[r];
        for (const Column& c : Columns) {
            row.*c.field = xml::Attribute(nodes[r], c.name).value_or(QString::fromLatin1(c.when_missing));
        }
        // A row without a byte count (missing or empty) is one 8-byte frame.
        if (row.TP_NumByte.isEmpty()) {
            row.TP_NumByte = QStringLiteral("8");
        }
    }
    return rows;
}

Status Save_Transmit_Table(const QString& path, const Transmit_Table& rows) {
    const xml::Document doc = xml::New_Document(Root_Name, product::Version_Comment);
    pugi::xml_node root = xml::First_Node(*doc);
    const int end = Transmit_Save_End(rows);
    if (Status s = Check_Row_Count(path, static_cast<std::size_t>(end)); !s) {
        return s;
    }
    for (int r = 0; r < end; ++r) {
        pugi::xml_node element = root.append_child(Row_Name);
        for (const Column& c : Columns) {
            xml::Add_Attribute(element, c.name, rows[r].*c.field);
        }
    }
    return xml::Write_File(path, *doc);
}

std::vector<Row_Problem> Transmit_Row_Problems(const Transmit_Table& rows, int NUM_BYTE_OUT,
                                               const Text_Table& texts) {
    // The rules run in the order Controllo_Dati runs them; a row that fails
    // a rule up to its byte count adds no bytes, and the byte limit is named
    // once, at the row where the sum first exceeds it.
    const auto row_message = [&](int r, int text) {
        return texts.text(Row_Prefix) + QString::number(r + 1) + texts.text(text);
    };
    std::vector<Row_Problem> problems;
    std::int64_t sum = 0;
    bool over_limit = false;
    const int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        // A row without a PGN ends the table, unless it has a Priority: the
        // save writes such a row and the compile then refuses it.
        if (rows[r].PGN.isEmpty()) {
            if (!rows[r].Priority.isEmpty()) {
                problems.push_back({r, "PGN", row_message(r, Pgn_Empty)});
            }
            break;
        }
        const Row_Verdict verdict = Check_Frame(rows[r], NUM_BYTE_OUT);
        if (const auto* failure = std::get_if<Row_Failure>(&verdict)) {
            QString message = row_message(r, failure->text);
            if (failure->text == Count_Range) {
                message += QString::number(NUM_BYTE_OUT);
            }
            problems.push_back({r, failure->field, message});
            continue;
        }
        sum += std::get<std::int64_t>(verdict);
        if (sum > NUM_BYTE_OUT && !over_limit) {
            over_limit = true;
            problems.push_back({r, "TP_NumByte", texts.text(Byte_Limit) + QString::number(NUM_BYTE_OUT)});
        }
        if (!Timer_Passes(rows[r])) {
            problems.push_back({r, "Send_Timer", row_message(r, Timer_Range)});
        }
    }
    return problems;
}

Check_Outcome Controllo_Dati(const Transmit_Table& rows, int NUM_BYTE_OUT, const Text_Table& texts) {
    const std::vector<Row_Problem> problems = Transmit_Row_Problems(rows, NUM_BYTE_OUT, texts);
    if (problems.empty()) {
        return std::nullopt;
    }
    return problems.front().message;
}

int Transmit_Check_End(const Transmit_Table& rows) {
    return First_Empty(rows, &Transmit_Row::PGN);
}

int Transmit_Save_End(const Transmit_Table& rows) {
    return First_Empty(rows, &Transmit_Row::Priority);
}

int Transmit_Bytes_Used(const Transmit_Table& rows) {
    std::int64_t sum = 0;
    const int end = Transmit_Check_End(rows);
    for (int r = 0; r < end; ++r) {
        const Row_Verdict verdict =
            Check_Frame(rows[r], std::numeric_limits<std::int32_t>::max());
        if (std::holds_alternative<Row_Failure>(verdict) || !Timer_Passes(rows[r])) {
            break;
        }
        sum += std::get<std::int64_t>(verdict);
    }
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace kt
