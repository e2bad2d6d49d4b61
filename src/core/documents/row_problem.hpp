#pragma once

#include <QString>

namespace kt {

// One rule of a frame-table check that one row breaks.
struct Row_Problem {
    int row;            // 0-based table row
    const char* field;  // document attribute of the cell at fault ("PGN", ...)
    QString message;    // the check's message, as Controllo_Dati shows it
};

}  // namespace kt
