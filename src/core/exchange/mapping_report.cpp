/*
 * Builds the Mapping_Report for one configuration from a single load of the data map. It lists the
 * communication parameters from ParGen and turns each array of the map into a report array with
 * one row per frame-table row that takes bytes. Signal lists are added only to arrays the check
 * accepted, and hints from the map and the signal map are collected in that order. Receive and
 * transmit rows share Common_Row and differ only in the timing text, given by the function passed
 * to Make_Array.
 */
#include "core/exchange/mapping_report.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/documents/par_gen.hpp"
#include "core/exchange/config_diff.hpp"
#include "core/exchange/mapping_report_signals.hpp"
#include "core/j1939/data_map.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/j1939/source_addresses.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kt {

namespace {

using Report = Mapping_Report;

// Only exactly "Y" clears; any other text, including "y" or an empty one, reads as kept.
QString Receive_Timing(const Receive_Row& row) {
    return row.Delete == QLatin1String("Y") ? QStringLiteral("cleared on time-out")
                                            : QStringLiteral("kept on time-out");
}

// Modes appear in a fixed order; with On_Request and On_Timer "Y" and Send_Timer "100" the text is
// "on request, every 100 ms". The period is inserted as typed.
QString Transmit_Timing(const Transmit_Row& row) {
    QStringList modes;
    if (row.On_Request == QLatin1String("Y")) {
        modes << QStringLiteral("on request");
    }
    if (row.On_Data_Change == QLatin1String("Y")) {
        modes << QStringLiteral("on data change");
    }
    if (row.On_Timer == QLatin1String("Y")) {
        modes << QStringLiteral("every %1 ms").arg(row.Send_Timer);
    }
    return modes.isEmpty() ? QStringLiteral("never sent") : modes.join(QStringLiteral(", "));
}

// The parts of a row every table shares.
template <typename Row>
Report::Row Common_Row(const j1939::Row_Place& p, const Row& row) {
    Report::Row r;
    r.first = p.first;
    r.last = p.Last();
    r.row = p.row;
    // A DataPage or PGN that is not a number counts as 0 in the combined value.
    const std::optional<std::int32_t> dp = Try_Str_To_Int(row.DataPage);
    const std::optional<std::int32_t> pgn = Try_Str_To_Int(row.PGN);
    // The same number `ktconf map` prints for the row.
    r.pgn = j1939::Row_Pgn(dp.value_or(0), pgn.value_or(0));
    // Acronym and name stay empty when the catalogue has no entry.
    if (const j1939::Pgn_Entry* entry = j1939::Find_Pgn(r.pgn)) {
        r.acronym = QString::fromLatin1(entry->acronym);
        r.pgn_name = QString::fromLatin1(entry->name);
    }
    r.sa = Try_Str_To_Int(row.SA).value_or(0);
    r.sa_name = j1939::Source_Address_Name(r.sa);
    r.data_page = row.DataPage;
    r.bytes = p.bytes.num_byte;
    r.tp = p.bytes.tp;
    r.mnemonic = row.Mnemonic;
    return r;
}

// Fills one report array from the data map's array and the frame-table rows that the array's
// places point into.
template <typename Row, typename Timing>
Report::Array Make_Array(const j1939::Array_Map& array, const std::vector<Row>& rows, const char* key,
                         const char* title, Timing timing) {
    Report::Array a;
    a.key = QString::fromLatin1(key);
    a.document = array.document;
    a.title = QStringLiteral("%1: %2").arg(QLatin1String(title), array.document);
    a.size = array.array_size;
    a.accepted = array.Accepted();
    // The load error, when there is one, is reported instead of the check's message; rows stay
    // empty and used stays 0.
    if (!a.accepted) {
        // The compiler refuses such a table: its offsets would mean nothing.
        a.verdict = QStringLiteral("refused: %1; its rows are not mapped")
                        .arg(array.load_error ? *array.load_error : *array.check);
        return a;
    }
    a.verdict = QStringLiteral("passed");
    a.used = array.Bytes_Reached();
    for (const j1939::Row_Place& p : array.places) {
        if (p.bytes.num_byte == 0) {
            continue;  // a row that takes no byte lands nowhere
        }
        // Places count rows from 1; row 3 reads rows[2].
        const Row& row = rows[static_cast<std::size_t>(p.row - 1)];
        Report::Row r = Common_Row(p, row);
        r.timing = timing(row);
        a.rows.push_back(std::move(r));
    }
    return a;
}

}  // namespace

Mapping_Report Build_Mapping_Report(const QString& name, const Configuration_Paths& paths,
                                    const Text_Table& texts, const QDateTime& made) {
    // Both arrays and the table hints come from this one map, so their offsets agree with each
    // other.
    const j1939::Data_Map map = j1939::Load_Data_Map(paths, texts);
    Report report;
    report.configuration = name;
    report.made = made;
    report.parameters_problem = map.par_gen_problem;
    // Load_ParGen falls back to the defaults key by key, as the compiler does.
    const Result<ParGen_Parameters> parameters = Load_ParGen(paths.ParGen);
    // When ParGen cannot be read at all, the parameter list stays empty.
    if (parameters) {
        for (Parameter_Words& words : Describe_Parameters(*parameters)) {
            report.parameters.push_back({std::move(words.name), std::move(words.value)});
        }
    }
    report.input = Make_Array(map.input, map.receive, "in", "Input array (the PLC reads it)", Receive_Timing);
    report.output =
        Make_Array(map.output, map.transmit, "out", "Output array (the PLC writes it)", Transmit_Timing);
    const sig::Signal_Map signal_map = sig::Load_Signal_Map(paths.Folder, map);
    // This keeps signal_list empty for a refused table, as for its rows.
    if (report.input.accepted) report.input.signal_list = Report_Signals(signal_map, sig::Array_Kind::Input);
    if (report.output.accepted) report.output.signal_list = Report_Signals(signal_map, sig::Array_Kind::Output);
    for (const j1939::Hint& hint : map.hints) {
        const char* document = hint.table == j1939::Table::Receive ? product::Receive_Frame_File_Name
                                                                   : product::Send_Frame_File_Name;
        report.hints.push_back(QStringLiteral("%1, row %2: %3")
                                   .arg(QLatin1String(document))
                                   .arg(hint.row)
                                   .arg(j1939::Hint_Text(hint, texts)));
    }
    // Signal hints follow the table hints and are added as Hint_Text gives them, with no prefix.
    for (const sig::Signal_Hint& hint : signal_map.hints) {
        report.hints.push_back(sig::Hint_Text(hint, texts));
    }
    return report;
}

Mapping_Report Build_Mapping_Report(const Configuration_Paths& paths, const Text_Table& texts,
                                    const QDateTime& made) {
    // The path is made absolute and cleaned before its last part is taken, so "configs/plant_a/"
    // gives "plant_a" and "." gives the current folder's name.
    return Build_Mapping_Report(QFileInfo(QDir::cleanPath(QFileInfo(paths.Folder).absoluteFilePath())).fileName(),
                                paths, texts, made);
}

}  // namespace kt
