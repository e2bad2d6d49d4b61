#pragma once

#include "core/exchange/frame_columns.hpp"

#include <QHash>
#include <QList>
#include <QString>

namespace kt {

class Text_Table;

// What a title in the first line of a CSV file names.
struct Title_Match {
    enum Kind {
        None,        // no column of the table has this title
        Column,      // the data column `column`
        Row_Number,  // the window's row-number column (ignored on import)
        Ambiguous,   // the title names different columns in different languages
    };
    Kind kind = None;
    int column = -1;
};

// The column titles a CSV file may carry: each frame window's column
// titles in every language the program knows, and the document's attribute
// names. Titles match whatever their case and surrounding blanks.
class Column_Titles {
public:
    // The English titles and the attribute names.
    Column_Titles();

    // The English titles, the attribute names and the titles of every
    // language file (*.lng) in `language_dir`.
    static Column_Titles Shipped(const QString& language_dir);

    // Adds the column titles of one loaded language.
    void Add_Language(const Text_Table& texts);

    Title_Match Match(Frame_Side side, const QString& title) const;

private:
    void Add(Frame_Side side, const QString& title, int column);

    // Normalised title -> the columns it names (-1: the row-number column).
    QHash<QString, QList<int>> titles_[2];
};

}  // namespace kt
