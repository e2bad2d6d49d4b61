// ktconf diff: what differs between two configurations (their documents
// and, where both have them, their images) or between two image files.
// Exit status as diff's: 0 the same, 1 different, 2 trouble.
#include "cli/commands.hpp"

#include "core/exchange/config_diff.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

const char* const Arrow = " \u2192 ";

// A cell's text in quotes, with its line breaks, tabs, quotes and
// backslashes escaped so one change stays on one line.
QString Quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'"':
                out += QStringLiteral("\\\"");
                break;
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            default:
                out += c;
        }
    }
    return out + u'"';
}

void Print(std::FILE* out, const QString& line) {
    std::fprintf(out, "%s\n", line.toUtf8().constData());
}

void Print_Rows(std::FILE* out, const char* title, Frame_Side side, const std::vector<Row_Change>& rows,
                const Text_Table& texts) {
    if (rows.empty()) {
        return;
    }
    std::fprintf(out, "%s\n", title);
    const std::span<const Frame_Column> columns = Frame_Columns(side);
    for (const Row_Change& row : rows) {
        static const char* const Verbs[] = {"added", "removed", "changed"};
        QStringList cells;
        for (const Cell_Change& cell : row.cells) {
            const QString name = texts.Text(columns[static_cast<std::size_t>(cell.column)].title_text);
            if (row.kind == Row_Change::Changed) {
                cells.append(name + u' ' + Quoted(cell.before) + QString::fromUtf8(Arrow) + Quoted(cell.after));
            } else {
                cells.append(name + u' ' + Quoted(row.kind == Row_Change::Added ? cell.after : cell.before));
            }
        }
        Print(out, QStringLiteral("  row %1 %2: %3")
                       .arg(row.row)
                       .arg(QLatin1String(Verbs[row.kind]), cells.join(QStringLiteral(", "))));
    }
}

// The changes of one image, one line per record (one line in all for a
// parameter image), each prefixed by `prefix`.
void Print_Image_Changes(std::FILE* out, const QString& prefix, const std::vector<Image_Change>& changes) {
    std::size_t i = 0;
    while (i < changes.size()) {
        const QString& record = changes[i].record;
        QStringList fields;
        for (; i < changes.size() && changes[i].record == record; ++i) {
            fields.append(changes[i].field + u' ' + changes[i].before + QString::fromUtf8(Arrow) +
                          changes[i].after);
        }
        Print(out, prefix + (record.isEmpty() ? QString() : record + QStringLiteral(": ")) +
                       fields.join(QStringLiteral(", ")));
    }
}

int Diff_Files(const QString& path_a, const QString& path_b, const Streams& io) {
    const Result<QByteArray> a = Read_Image_File(path_a);
    const Result<QByteArray> b = a ? Read_Image_File(path_b) : Result<QByteArray>(a.error());
    if (!b) {
        std::fprintf(io.err, "ktconf diff: %s\n", b.error().message.toUtf8().constData());
        return 2;
    }
    const Result<std::vector<Image_Change>> changes = Diff_Images(*a, *b);
    if (!changes) {
        std::fprintf(io.err, "ktconf diff: %s\n", changes.error().message.toUtf8().constData());
        return 2;
    }
    if (changes->empty()) {
        std::fputs("The images are the same.\n", io.out);
        return 0;
    }
    Print_Image_Changes(io.out, QStringLiteral("  "), *changes);
    std::fputs("The images differ.\n", io.out);
    return 1;
}

int Diff_Folders(const Configuration_Paths& a, const Configuration_Paths& b, const Streams& io) {
    const Result<Configuration_Diff> diff = Diff_Configurations(a, b);
    if (!diff) {
        std::fprintf(io.err, "ktconf diff: %s\n", diff.error().message.toUtf8().constData());
        return 2;
    }
    Text_Table texts;
    texts.Load_Default_Texts();
    if (!diff->parameters.empty()) {
        std::fputs("Communication parameters\n", io.out);
        for (const Parameter_Change& p : diff->parameters) {
            Print(io.out, QStringLiteral("  %1 (%2): %3%4%5")
                              .arg(p.name, p.keys, p.before, QString::fromUtf8(Arrow), p.after));
        }
    }
    Print_Rows(io.out, "Receive rows", Frame_Side::Receive, diff->receive, texts);
    Print_Rows(io.out, "Transmit rows", Frame_Side::Transmit, diff->transmit, texts);
    std::fputs("Images\n", io.out);
    for (const Image_Comparison& image : diff->images) {
        const QString name = QStringLiteral("  bin/") + image.file;
        switch (image.presence) {
            case Image_Comparison::Neither:
                Print(io.out, name + QStringLiteral(": in neither, not compared"));
                break;
            case Image_Comparison::Only_A:
            case Image_Comparison::Only_B:
                Print(io.out, name + QStringLiteral(": only in %1, not compared")
                                         .arg(QDir::toNativeSeparators(
                                             image.presence == Image_Comparison::Only_A ? a.Folder : b.Folder)));
                break;
            case Image_Comparison::Both:
                if (image.changes.empty()) {
                    Print(io.out, name + QStringLiteral(": the same"));
                } else {
                    Print_Image_Changes(io.out, name + QStringLiteral(": "), image.changes);
                }
                break;
        }
    }
    const bool same = diff->Same();
    std::fputs(same ? "The configurations are the same.\n" : "The configurations differ.\n", io.out);
    return same ? 0 : 1;
}

}  // namespace

int Run_Diff(const QStringList& args, const Streams& io) {
    if (args.size() != 2) {
        return Usage_Error("diff", io);
    }
    if (QFileInfo(args[0]).isFile() && QFileInfo(args[1]).isFile()) {
        return Diff_Files(args[0], args[1], io);
    }
    // Two configurations: folders, or names in PROJECTS. Trouble is 2, as
    // 1 says "different".
    Configuration_Paths configurations[2];
    for (int i = 0; i < 2; ++i) {
        const Configuration_Argument conf = Find_Configuration(args[i], "diff", io);
        if (conf.paths.Is_Empty()) {
            return Exit_Usage;
        }
        configurations[i] = conf.paths;
    }
    return Diff_Folders(configurations[0], configurations[1], io);
}

}  // namespace kt::cli
