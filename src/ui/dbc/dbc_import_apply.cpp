#include "ui/dbc/dbc_import_apply.hpp"

#include "core/texts/text_slots.hpp"
#include "core/texts/text_table.hpp"

namespace kt {

namespace dbc_slot = text_slot::dbc_import;

QString Dbc_Import_Status(const dbc::Append_Outcome& outcome, const Text_Table& texts) {
    QStringList parts;
    if (outcome.added > 0) {
        parts.append(texts.Text(dbc_slot::Rows_Added).arg(outcome.added).arg(outcome.first_row + 1));
    } else {
        parts.append(texts.Text(dbc_slot::No_Row_Added));
    }
    if (outcome.left_out > 0) parts.append(texts.Text(dbc_slot::Rows_Left_Out).arg(outcome.left_out));
    if (!outcome.refused.empty()) {
        parts.append(texts.Text(dbc_slot::Not_Importable).arg(outcome.refused.size()));
    }
    return parts.join(QLatin1Char(' '));
}

Dbc_Applied<Receive_Table> Apply_Dbc_Import(const Receive_Table& rows,
                                            const std::vector<dbc::Import_Choice>& choices,
                                            const Text_Table& texts) {
    Dbc_Applied<Receive_Table> applied{rows, {}, {}};
    applied.outcome = dbc::Append_Receive_Rows(applied.rows, choices);
    applied.status = Dbc_Import_Status(applied.outcome, texts);
    return applied;
}

Dbc_Applied<Transmit_Table> Apply_Dbc_Import(const Transmit_Table& rows,
                                             const std::vector<dbc::Import_Choice>& choices,
                                             const Text_Table& texts) {
    Dbc_Applied<Transmit_Table> applied{rows, {}, {}};
    applied.outcome = dbc::Append_Transmit_Rows(applied.rows, choices);
    applied.status = Dbc_Import_Status(applied.outcome, texts);
    return applied;
}

}  // namespace kt
