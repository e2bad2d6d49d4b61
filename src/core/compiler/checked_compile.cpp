#include "core/compiler/checked_compile.hpp"

#include "core/common/product.hpp"
#include "core/documents/byte_limit.hpp"
#include "core/documents/par_rules.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/texts/text_table.hpp"

#include <QFileInfo>

namespace kt {

namespace {

constexpr int Never_Saved_Text = 2200;  // save Set Communication first
constexpr int Row_Line_Text = 2203;     // "%1, row %2: %3"

// The compiler takes every row of a document, while the checks and the
// windows end a table at its first row without the key field. That row and
// any after it would be compiled unchecked, so a document that holds them
// is refused (the windows never save them).
std::optional<QString> Rows_After_End(int end, std::size_t rows, const char* key) {
    if (static_cast<std::size_t>(end) >= rows) {
        return std::nullopt;
    }
    return QStringLiteral(
               "row %1 has no %2 and ends the table, but the document holds %3 rows; "
               "the compile would take row %1 onward unchecked")
        .arg(end + 1)
        .arg(QLatin1String(key))
        .arg(rows);
}

// The verdict of a frame document: its load error, its first row problem,
// or rows after its end.
template <typename Table, typename Problems>
void Check_Rows(const Result<Table>& loaded, int limit, int end_of(const Table&), const char* key,
                Problems problems_of, Document_Verdict& verdict) {
    if (!loaded) {
        verdict.problem = loaded.error().message;
        return;
    }
    const std::vector<Row_Problem> problems = problems_of(*loaded, limit);
    if (!problems.empty()) {
        verdict.row = problems.front().row + 1;
        verdict.problem = problems.front().message;
        return;
    }
    const int end = end_of(*loaded);
    if ((verdict.problem = Rows_After_End(end, loaded->size(), key))) {
        verdict.row = end + 1;
    }
}

}  // namespace

std::array<Document_Verdict, 3> Check_Configuration(const Configuration_Paths& paths, const Text_Table& texts) {
    std::array<Document_Verdict, 3> verdicts;
    verdicts[0].document = product::ParGen_File_Name;
    verdicts[1].document = product::Receive_Frame_File_Name;
    verdicts[2].document = product::Send_Frame_File_Name;
    verdicts[0].exists = QFileInfo::exists(paths.ParGen);
    verdicts[1].exists = QFileInfo::exists(paths.Receive_Frame);
    verdicts[2].exists = QFileInfo::exists(paths.Send_Frame);

    // The parameter document is parsed once for its record and both limits.
    const ParGen_Reading par_gen = Read_ParGen_And_Limits(paths.ParGen);
    // Without a saved parameter document the image would carry bit rate 0,
    // address 0.0.0.0 and empty arrays: a device updated with it is
    // unreachable on both sides. (The windows start from the defaults.)
    if (!verdicts[0].exists) {
        verdicts[0].problem = texts.Text(Never_Saved_Text);
    } else if (!par_gen.parameters) {
        verdicts[0].problem = par_gen.parameters.error().message;
    } else {
        verdicts[0].problem = First_Problem(*par_gen.parameters, texts);
    }
    Check_Rows<Receive_Table>(
        Load_Receive_Table(paths.Receive_Frame), par_gen.num_byte_in, Receive_Table_End, "PGN",
        [&](const Receive_Table& rows, int limit) { return Receive_Row_Problems(rows, limit, texts); },
        verdicts[1]);
    Check_Rows<Transmit_Table>(
        Load_Transmit_Table(paths.Send_Frame), par_gen.num_byte_out, Transmit_Save_End, "Priority",
        [&](const Transmit_Table& rows, int limit) { return Transmit_Row_Problems(rows, limit, texts); },
        verdicts[2]);
    return verdicts;
}

QStringList Compile_Refusal(const Configuration_Paths& paths, const Text_Table& texts) {
    QStringList lines;
    const std::array<Document_Verdict, 3> verdicts = Check_Configuration(paths, texts);
    for (const Document_Verdict& v : verdicts) {
        if (!v.problem) {
            continue;
        }
        const QString why = v.problem->trimmed();
        const QString name = QLatin1String(v.document);
        lines.append(v.row > 0 ? texts.Text(Row_Line_Text).arg(name).arg(v.row).arg(why)
                               : QStringLiteral("%1: %2").arg(name, why));
    }
    return lines;
}

Checked_Compile Compile_And_Write(const Configuration_Paths& paths, const Text_Table& texts) {
    Checked_Compile outcome;
    outcome.refused = Compile_Refusal(paths, texts);
    if (!outcome.refused.isEmpty()) {
        return outcome;
    }
    const Result<Compiled_Images> images = Compile_Configuration(paths);
    outcome.written = images ? Write_Images(paths, *images) : Status(images.error());
    return outcome;
}

}  // namespace kt
