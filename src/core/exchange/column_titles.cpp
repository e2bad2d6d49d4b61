/*
 * Maps column titles, in any loaded language, to frame-table column indices for each side. Each
 * title is normalised and stored per side as a key with a list of columns. The constructor adds
 * the English texts and the raw attribute keys. Shipped also adds each readable .lng file in a
 * folder. Match reports no match, an ambiguous title, the row-number column, or a single column
 * index.
 */
#include "core/exchange/column_titles.hpp"

#include "core/common/trim.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>

namespace kt {

namespace {

// Marks the row-number title; real column indices start at 0, so it never collides with one.
constexpr int Row_Number_Column = -1;

// Titles match when they differ only in trimmed controls, Unicode composition or case; for
// example, "Pgn" and "PGN" share one key.
QString Normalised(const QString& title) {
    return Trim_Controls(title).normalized(QString::NormalizationForm_C).toCaseFolded();
}

int Index(Frame_Side side) {
    return side == Frame_Side::Receive ? 0 : 1;
}

}  // namespace

// Besides the English titles, the attribute keys themselves are added, so a table headed by the
// keys also matches.
Column_Titles::Column_Titles() {
    Text_Table english;
    english.Load_Default_Texts();
    Add_Language(english);
    for (const Frame_Side side : {Frame_Side::Receive, Frame_Side::Transmit}) {
        const std::span<const Frame_Column> columns = Frame_Columns(side);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            Add(side, QString::fromLatin1(columns[c].key), static_cast<int>(c));
        }
    }
}

Column_Titles Column_Titles::Shipped(const QString& language_dir) {
    Column_Titles titles;
    const QDir dir(language_dir);
    // Files are taken in name order, and only readable ones are listed.
    const QStringList files = dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : files) {
        // Each language on its own, so a slot a file leaves out falls back
        // to English rather than to another language's text.
        Text_Table texts;
        texts.Load_Default_Texts();
        // A file that fails to load adds no titles.
        if (texts.Load_Lng_File(dir.filePath(name))) {
            titles.Add_Language(texts);
        }
    }
    return titles;
}

void Column_Titles::Add_Language(const Text_Table& texts) {
    for (const Frame_Side side : {Frame_Side::Receive, Frame_Side::Transmit}) {
        Add(side, texts.Text(Row_Number_Title_Text(side)), Row_Number_Column);
        const std::span<const Frame_Column> columns = Frame_Columns(side);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            Add(side, texts.Text(columns[c].title_text), static_cast<int>(c));
        }
    }
}

void Column_Titles::Add(Frame_Side side, const QString& title, int column) {
    const QString key = Normalised(title);
    // An empty key is dropped, so a blank title never matches a column.
    if (key.isEmpty()) {
        return;
    }
    QList<int>& columns = titles_[Index(side)][key];
    // A column is listed once per key even when several languages share the title; a key that
    // lists two columns makes the title ambiguous.
    if (!columns.contains(column)) {
        columns.append(column);
    }
}

Title_Match Column_Titles::Match(Frame_Side side, const QString& title) const {
    const auto found = titles_[Index(side)].constFind(Normalised(title));
    if (found == titles_[Index(side)].constEnd()) {
        return {};
    }
    // A title shared by different columns, across languages or keys, cannot be resolved to one
    // column.
    if (found->size() > 1) {
        return {Title_Match::Ambiguous, -1};
    }
    if (found->front() == Row_Number_Column) {
        return {Title_Match::Row_Number, -1};
    }
    return {Title_Match::Column, found->front()};
}

}  // namespace kt
