// ktconf signals CONFIG [--add FILE.dbc [--replace] | --remove NAME]: the
// signals of the DBC files in the configuration's signals folder, placed in
// the input and output arrays through the frame-table rows, or the folder
// managed without touching a row.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/j1939/data_map.hpp"
#include "core/signals/placed_signals.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt::cli {

namespace {

// Printed to standard error with status 2 for any argument shape Run_Signals rejects.
constexpr const char* Signals_Usage =
    "Usage: ktconf signals CONFIG\n"
    "       ktconf signals CONFIG --add FILE.dbc [--replace]\n"
    "       ktconf signals CONFIG --remove NAME\n";

// Sixteen tab-separated columns, in the order in which Print_Signal builds its fields.
constexpr const char* Header =
    "array\tfirst\tlast\tlsb\tbits\torder\tsigned\tfactor\toffset\tunit\trow\tpgn\tsa\tmessage\tsignal\tcaptured"
    "\n";

QString Captured_Word(sig::Capture c) {
    switch (c) {
        case sig::Capture::Captured:
            return QStringLiteral("yes");
        case sig::Capture::Partly:
            return QStringLiteral("partly");
        case sig::Capture::Not_Captured:
            return QStringLiteral("no");
    }
    // Reached only for a value outside the three cases, which gives an empty word.
    return {};
}

void Print_Signal(const sig::Placed_Signal& s, std::FILE* out) {
    // Positions are printed only for a fully captured signal; Partly and Not_Captured ones show -
    // for first, last and lsb.
    const bool placed = s.capture == sig::Capture::Captured;
    const QString dash = QStringLiteral("-");
    // Any order other than Intel prints as motorola, and a negative sa prints as -.
    const QStringList fields = {
        s.array == sig::Array_Kind::Input ? QStringLiteral("in") : QStringLiteral("out"),
        placed ? QString::number(s.first) : dash,
        placed ? QString::number(s.last) : dash,
        placed ? QString::number(s.lsb) : dash,
        QString::number(s.bits),
        s.order == dbc::Byte_Order::Intel ? QStringLiteral("intel") : QStringLiteral("motorola"),
        s.is_signed ? QStringLiteral("yes") : QStringLiteral("no"),
        sig::Plain_Number(s.factor),
        sig::Plain_Number(s.offset),
        s.unit,
        QString::number(s.row),
        QString::number(s.pgn),
        s.sa < 0 ? dash : QString::number(s.sa),
        s.message,
        s.name,
        Captured_Word(s.capture),
    };
    QByteArray line;
    for (const QString& f : fields) {
        // Tabs go only between fields, so sixteen fields give fifteen tabs and no trailing tab.
        if (!line.isEmpty()) line += '\t';
        line += Tab_Cell(f);
    }
    line += '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), out);
}

// Prints every problem found to standard error and returns 1 for a parameter problem, an array
// load error, an array check or an unreadable file. It still prints the full table.
int List(const Configuration_Paths& paths, const Streams& io) {
    Text_Table texts;
    texts.Load_Default_Texts();
    const j1939::Data_Map map = j1939::Load_Data_Map(paths, texts);
    const sig::Signal_Map placed = sig::Load_Signal_Map(paths.Folder, map);
    int status = 0;
    if (map.par_gen_problem) {
        std::fprintf(io.err, "ktconf signals: %s: %s\n", product::ParGen_File_Name,
                     map.par_gen_problem->toUtf8().constData());
        status = 1;
    }
    for (const j1939::Array_Map* array : {&map.input, &map.output}) {
        // For one array, a load error is printed instead of its check, never both.
        if (array->load_error) {
            std::fprintf(io.err, "ktconf signals: %s\n", array->load_error->toUtf8().constData());
            status = 1;
        } else if (array->check) {
            std::fprintf(io.err, "ktconf signals: %s: %s\n", array->document.toUtf8().constData(),
                         array->check->toUtf8().constData());
            status = 1;
        }
    }
    for (const sig::Signal_Hint& h : placed.hints) {
        std::fprintf(io.err, "ktconf signals: %s\n", sig::Hint_English(h).toUtf8().constData());
        // Other hint kinds are printed but do not change the status.
        if (h.kind == sig::Signal_Hint::Kind::Unreadable_File) status = 1;
    }
    std::fputs(Header, io.out);
    // Input signals are listed before output signals, each in the signal map's order.
    for (const sig::Placed_Signal& s : placed.input) Print_Signal(s, io.out);
    for (const sig::Placed_Signal& s : placed.output) Print_Signal(s, io.out);
    return status;
}

int Add(const QString& dir, const QString& file, bool replace, const Streams& io) {
    // A failure of the call itself is printed and returns 1; among the outcomes, only Differs
    // returns 1.
    const Result<sig::Add_Outcome> added = sig::Add_Signal_File(dir, file, replace);
    if (!added) {
        std::fprintf(io.err, "ktconf signals: %s\n", added.error().message.toUtf8().constData());
        return 1;
    }
    // Messages name the file by its last path component under signals/, whatever directory it came
    // from.
    const QByteArray name = QFileInfo(file).fileName().toUtf8();
    switch (*added) {
        case sig::Add_Outcome::Added:
            std::fprintf(io.out, "signals/%s added\n", name.constData());
            return 0;
        case sig::Add_Outcome::Unchanged:
            std::fprintf(io.out, "signals/%s is already there, unchanged\n", name.constData());
            return 0;
        case sig::Add_Outcome::Replaced:
            std::fprintf(io.out, "signals/%s replaced\n", name.constData());
            return 0;
        case sig::Add_Outcome::Differs:
            std::fprintf(io.err,
                         "ktconf signals: signals/%s already exists with other content; nothing written "
                         "(--replace replaces it)\n",
                         name.constData());
            return 1;
    }
    // Reached only for an outcome outside the four cases.
    return 1;
}

}  // namespace

int Run_Signals(const QStringList& args, const Streams& io) {
    QStringList plain;
    QString add;
    QString remove;
    bool replace = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Each of --add and --remove may appear once; a repeat, or one given as the last argument,
        // falls to the -- branch and is a usage error.
        if (a == QLatin1String("--add") && i + 1 < args.size() && add.isEmpty()) {
            add = args[++i];
        } else if (a == QLatin1String("--remove") && i + 1 < args.size() && remove.isEmpty()) {
            remove = args[++i];
        } else if (a == QLatin1String("--replace")) {
            replace = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fputs(Signals_Usage, io.err);
            return 2;
        } else {
            plain.append(a);
        }
    }
    // This needs exactly one configuration, --add and --remove not together, and --replace only
    // with --add; for example, signals C --remove X --replace exits 2.
    if (plain.size() != 1 || (!add.isEmpty() && !remove.isEmpty()) || (replace && add.isEmpty())) {
        std::fputs(Signals_Usage, io.err);
        return 2;
    }
    const Configuration_Argument conf = Find_Configuration(plain.front(), "signals", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const QString& dir = conf.paths.Folder;
    // Only the forms that change the folder check Refuse_Shipped_Data; listing reads the folder
    // without it.
    if (!add.isEmpty() || !remove.isEmpty()) {
        if (Refuse_Shipped_Data(dir, "signals", io)) {
            return Exit_Failed;
        }
        if (!add.isEmpty()) return Add(dir, add, replace, io);
        const Status removed = sig::Remove_Signal_File(dir, remove);
        if (!removed) {
            std::fprintf(io.err, "ktconf signals: %s\n", removed.error().message.toUtf8().constData());
            return 1;
        }
        std::fprintf(io.out, "signals/%s removed\n", remove.toUtf8().constData());
        return 0;
    }
    return List(conf.paths, io);
}

}  // namespace kt::cli
