// ktconf dbc and ktconf import-dbc: list the J1939 messages of a DBC file and
// turn chosen messages into rows of a configuration's frame tables.
#include "cli/commands.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/common/folder_lock.hpp"
#include "core/dbc/dbc_reader.hpp"
#include "core/dbc/dbc_rows.hpp"
#include "core/documents/byte_limit.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "core/signals/signal_files.hpp"
#include "core/texts/text_table.hpp"

#include <QFileInfo>
#include <QLocale>

#include <type_traits>

namespace kt::cli {

namespace {

QByteArray Out(const QString& text) {
    return text.toUtf8();
}

QString Number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The signals' names, comma-separated, straight to `out` in UTF-8.
void Put_Signal_Names(const dbc::Message& m, std::FILE* out) {
    for (std::size_t i = 0; i < m.signal_list.size(); ++i) {
        if (i > 0) std::fputc(',', out);
        const QByteArray name = m.signal_list[i].name.toUtf8();
        std::fwrite(name.constData(), 1, static_cast<std::size_t>(name.size()), out);
    }
}

QString Identifier_Text(const dbc::Message& m) {
    return QStringLiteral("0x") + QString::number(m.id, 16).toUpper();
}

int List_Messages(const dbc::Database& db, const Streams& io) {
    for (const dbc::Message& m : db.messages) {
        if (!m.Is_J1939()) {
            std::fprintf(io.err, "ktconf dbc: %s (identifier %s) not listed: %s\n", Out(m.name).constData(),
                         Out(Identifier_Text(m)).constData(),
                         Out(dbc::Refusal_Text(dbc::Message::Refusal::Not_J1939)).constData());
            continue;
        }
        std::fprintf(io.out, "%u\t%d\t%d\t%d\t%d\t%s\t", static_cast<unsigned>(m.pgn), m.data_page,
                     m.source_address, m.priority, m.dlc, Out(m.name).constData());
        Put_Signal_Names(m, io.out);
        std::fputc('\n', io.out);
    }
    return 0;
}

int List_Signals(const dbc::Database& db, const QString& key, const Streams& io) {
    const std::vector<const dbc::Message*> found = db.Find(key);
    if (found.empty()) {
        std::fprintf(io.err, "ktconf dbc: no message %s in the file\n", Out(key).constData());
        return 1;
    }
    if (found.size() > 1) {
        std::fprintf(io.err, "ktconf dbc: %zu messages have PGN %s; name one of them\n", found.size(),
                     Out(key).constData());
        return 1;
    }
    for (const dbc::Signal& s : found.front()->signal_list) {
        const dbc::Byte_Range bytes = s.Bytes();
        const QStringList fields = {
            s.name,
            QString::number(s.start_bit),
            QString::number(s.length),
            s.order == dbc::Byte_Order::Intel ? QStringLiteral("intel") : QStringLiteral("motorola"),
            s.is_signed ? QStringLiteral("signed") : QStringLiteral("unsigned"),
            Number(s.factor),
            Number(s.offset),
            Number(s.minimum),
            Number(s.maximum),
            s.unit,
            QStringLiteral("%1-%2").arg(bytes.first).arg(bytes.Last()),
            s.spn ? QString::number(*s.spn) : QString(),
        };
        std::fprintf(io.out, "%s\n", Out(fields.join(QLatin1Char('\t'))).constData());
    }
    return 0;
}

}  // namespace

int Run_Dbc(const QStringList& args, const Streams& io) {
    const bool with_signals = args.size() == 3 && args[1] == QLatin1String("--signals");
    if (args.size() != 1 && !with_signals) {
        return Usage_Error("dbc", io);
    }
    // Neither list shows comments or value texts.
    const Result<dbc::Database> db = dbc::Read_Dbc_File(args[0], dbc::Descriptions::Skip);
    if (!db) {
        std::fprintf(io.err, "ktconf dbc: %s\n", Out(db.error().message).constData());
        return 1;
    }
    return with_signals ? List_Signals(*db, args[2], io) : List_Messages(*db, io);
}

namespace {

enum class Table_Kind { Receive, Transmit };

// Appends the rows, checks the table as the window's OK does and saves it
// only when the check passes. Returns the exit status.
template <typename Table>
int Import_Into(const QString& path, Stamped<Table> read, const std::vector<dbc::Import_Choice>& choices,
                int limit, const Streams& io) {
    Table& rows = read.value;
    const Text_Table texts = [] {
        Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    dbc::Append_Outcome outcome;
    int checked_end = 0;
    if constexpr (std::is_same_v<Table, Receive_Table>) {
        outcome = dbc::Append_Receive_Rows(rows, choices);
        checked_end = Receive_Table_End(rows);
    } else {
        outcome = dbc::Append_Transmit_Rows(rows, choices);
        checked_end = Transmit_Check_End(rows);
    }
    const QString name = QFileInfo(path).fileName();
    for (const dbc::Message* m : outcome.refused) {
        std::fprintf(io.err, "ktconf import-dbc: %s not imported: %s\n", Out(m->name).constData(),
                     Out(dbc::Refusal_Text(m->Import_Refusal())).constData());
    }
    if (outcome.added == 0) {
        std::fprintf(io.err, "ktconf import-dbc: no row added to %s%s\n", Out(name).constData(),
                     outcome.left_out > 0 ? ": the table is full" : "");
        return 1;
    }
    if (checked_end < outcome.first_row + outcome.added) {
        std::fprintf(io.err,
                     "ktconf import-dbc: %s: row %d has a Priority but no PGN, so the check would not reach "
                     "the imported rows; nothing written\n",
                     Out(name).constData(), checked_end + 1);
        return 1;
    }
    if (const Check_Outcome failure = First_Problem(rows, limit, texts)) {
        std::fprintf(io.err, "ktconf import-dbc: %s: %s; nothing written\n", Out(name).constData(),
                     Out(*failure).constData());
        return 1;
    }
    // The lock keeps other writers of this program out; a file changed by
    // anything else since it was read is not overwritten.
    Status saved = Check_Unchanged(path, read.stamp);
    if (saved) {
        if constexpr (std::is_same_v<Table, Receive_Table>) {
            saved = Save_Receive_Table(path, rows);
        } else {
            saved = Save_Transmit_Table(path, rows);
        }
    }
    if (!saved) {
        std::fprintf(io.err, "ktconf import-dbc: %s\n", Out(saved.error().message).constData());
        return 1;
    }
    std::fprintf(io.out, "%s: %d row(s) added at row %d\n", Out(name).constData(), outcome.added,
                 outcome.first_row + 1);
    if (outcome.left_out > 0) {
        std::fprintf(io.err, "ktconf import-dbc: the table is full: %d message(s) left out\n", outcome.left_out);
        return 3;
    }
    return 0;
}

}  // namespace

namespace {

bool Any_Sender(const dbc::Message& m) {
    return m.source_address == 254 || m.source_address == 255;
}

}  // namespace

int Run_Import_Dbc(const QStringList& args, const Streams& io) {
    const auto usage = [&] { return Usage_Error("import-dbc", io); };
    if (args.size() < 3) {
        return usage();
    }
    QStringList keys;
    // --replace: a DBC file of the same name in the signals folder is replaced.
    QStringList rest = args;
    const bool replace = rest.removeAll(QStringLiteral("--replace")) > 0;
    if (rest.size() < 3) {
        return usage();
    }
    std::optional<int> sender;
    for (qsizetype i = 3; i < rest.size(); i += 2) {
        if (i + 1 >= rest.size()) {
            return usage();
        }
        if (rest[i] == QLatin1String("--message")) {
            keys.append(rest[i + 1]);
        } else if (rest[i] == QLatin1String("--sa") && !sender) {
            bool ok = false;
            const int n = rest[i + 1].toInt(&ok);
            if (!ok || n < 0 || n > 253) {
                std::fprintf(io.err, "ktconf import-dbc: --sa takes a source address from 0 to 253, not '%s'\n",
                             Out(rest[i + 1]).constData());
                return Exit_Usage;
            }
            sender = n;
        } else {
            return usage();
        }
    }
    Table_Kind kind;
    if (rest[2] == QLatin1String("receive")) {
        kind = Table_Kind::Receive;
    } else if (rest[2] == QLatin1String("transmit")) {
        kind = Table_Kind::Transmit;
    } else {
        return usage();
    }
    const Configuration_Argument conf = Find_Configuration(rest[1], "import-dbc", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    const Configuration_Paths& paths = conf.paths;
    const QString& folder = paths.Folder;
    if (Refuse_Shipped_Data(folder, "import-dbc", io)) {
        return Exit_Failed;
    }
    const QString& source = rest[0];
    const Result<dbc::Database> db = dbc::Read_Dbc_File(source);
    if (!db) {
        std::fprintf(io.err, "ktconf import-dbc: %s\n", Out(db.error().message).constData());
        return Exit_Failed;
    }
    // The DBC file goes into the signals folder too; one of the same name
    // with other content is replaced only when asked.
    if (!replace && sig::Would_Replace(folder, source)) {
        std::fprintf(io.err,
                     "ktconf import-dbc: signals/%s already exists with other content; nothing written "
                     "(--replace replaces it)\n",
                     Out(QFileInfo(source).fileName()).constData());
        return Exit_Failed;
    }
    const auto keep_copy = [&](int status) {
        if (status != 0 && status != 3) {
            return status;
        }
        const Result<sig::Add_Outcome> copied = sig::Add_Signal_File(folder, source, replace);
        if (!copied || *copied == sig::Add_Outcome::Differs) {
            std::fprintf(
                io.err,
                "ktconf import-dbc: the rows were written, but the DBC file was not copied to signals/: %s\n",
                copied ? "a file of that name appeared meanwhile" : Out(copied.error().message).constData());
            return 1;
        }
        return status;
    };

    std::vector<const dbc::Message*> chosen;
    if (keys.isEmpty()) {
        for (const dbc::Message& m : db->messages) {
            if (m.Is_J1939()) {
                chosen.push_back(&m);
            }
        }
    }
    for (const QString& key : keys) {
        const std::vector<const dbc::Message*> found = db->Find(key);
        if (found.empty()) {
            std::fprintf(io.err, "ktconf import-dbc: no message %s in the file; nothing written\n",
                         Out(key).constData());
            return Exit_Failed;
        }
        for (const dbc::Message* m : found) {
            if (const auto refusal = m->Import_Refusal(); refusal != dbc::Message::Refusal::None) {
                std::fprintf(io.err, "ktconf import-dbc: %s cannot be imported: %s; nothing written\n",
                             Out(m->name).constData(), Out(dbc::Refusal_Text(refusal)).constData());
                return Exit_Failed;
            }
            chosen.push_back(m);
        }
    }

    // Generic DBC files give 254 or 255 for "any sender". With peer-to-peer
    // off the device matches the source address exactly and no node sends
    // from those, so such a receive row would never fill: the user names
    // the real sender with --sa.
    if (kind == Table_Kind::Receive && !sender) {
        const Result<ParGen_Parameters> parameters = Load_ParGen(paths.ParGen);
        const bool peer_to_peer = parameters && parameters->Can_Peer;
        QStringList unfilled;
        for (const dbc::Message* m : chosen) {
            if (Any_Sender(*m) && m->Import_Refusal() == dbc::Message::Refusal::None) {
                unfilled.append(QStringLiteral("%1 (source address %2)").arg(m->name).arg(m->source_address));
            }
        }
        if (!peer_to_peer && !unfilled.isEmpty()) {
            std::fprintf(io.err,
                         "ktconf import-dbc: with peer-to-peer off a receive row matches its source address "
                         "exactly, and no node sends from 254 or 255: %s; give the sender's address with "
                         "--sa N (0..253); nothing written\n",
                         Out(unfilled.join(QStringLiteral(", "))).constData());
            return Exit_Failed;
        }
    }

    std::vector<dbc::Import_Choice> choices;
    choices.reserve(chosen.size());
    for (const dbc::Message* m : chosen) {
        choices.push_back(dbc::Import_Choice{m, {}, Any_Sender(*m) ? sender : std::nullopt});
    }

    // From reading the table to renaming the new one into place, no other
    // writer of this configuration runs.
    const Result<Folder_Lock> lock = Folder_Lock::Take(folder);
    if (!lock) {
        std::fprintf(io.err, "ktconf import-dbc: %s\n", Out(lock.error().message).constData());
        return Exit_Failed;
    }
    const QString& par_gen = paths.ParGen;
    if (kind == Table_Kind::Receive) {
        const QString& path = paths.Receive_Frame;
        const auto rows = Load_Stamped(path, &Load_Receive_Table);
        if (!rows) {
            std::fprintf(io.err, "ktconf import-dbc: %s\n", Out(rows.error().message).constData());
            return Exit_Failed;
        }
        return keep_copy(Import_Into(path, *rows, choices, Read_Byte_Limit(par_gen, keys::Eth_NumByte_IN), io));
    }
    const QString& path = paths.Send_Frame;
    const auto rows = Load_Stamped(path, &Load_Transmit_Table);
    if (!rows) {
        std::fprintf(io.err, "ktconf import-dbc: %s\n", Out(rows.error().message).constData());
        return Exit_Failed;
    }
    return keep_copy(Import_Into(path, *rows, choices, Read_Byte_Limit(par_gen, keys::Eth_NumByte_OUT), io));
}

}  // namespace kt::cli
