// The Import DBC dialog filled from a generated DBC file of 2,000 messages
// and 20,000 signals (and of 250 messages, for the growth), next to its
// floor: the same file read by the DBC reader plus a plain QTreeWidget of
// the same items (the same texts, check boxes on the same rows) at the size
// of the dialog's list. Dialog and floor alternate in one run, each timed
// in CPU time up to the repaint that shows it; the medians are compared:
//   Import DBC dialog, 2000 messages: ratio R (goal 1.5), 2000/250 messages K
// The file's content is the one benchmarks/dbc_cli_benchmark.py writes.
#include "core/dbc/dbc_reader.hpp"
#include "core/texts/text_table.hpp"
#include "ui/base/ports.hpp"
#include "ui/dbc/dbc_import_dialog.hpp"

#include "ui_bench_support.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

using kt::bench::Cpu_Ms;
using kt::bench::Median;
using kt::bench::Settle;

// Each message gets this many SG_ lines, and each signal gets its own SPN from it in the attribute
// section: message 3, signal 2 gets 1000 + 3 * 10 + 2 = 1032.
constexpr int Signals_Per_Message = 10;

// The identifier as the file writes it: a few 11-bit ones, the rest 29-bit
// with the extended flag; every 50th is sent from "any" (254).
quint64 Message_Id(int i) {
    // Indices 99, 199 and so on become 11-bit identifiers counting up from 0x100 (index 199 gives
    // 0x101); Dbc_Text gives these VFrameFormat 0, StandardCAN, and all others 3, J1939PG.
    if (i % 100 == 99) return 0x100 + i / 100;
    // Priority 3 to 6 goes in bits 26 and up, the PGN in bits 8 and up, the source address in the
    // low byte, and bit 31 marks the identifier as extended. For example, i = 7 gives priority 6,
    // PGN 0xF007 and source 254, which makes 0x98F007FE.
    const quint64 priority = 3 + i % 4;
    const quint64 pgn = 0xF000 + i;
    const quint64 sa = i % 50 == 7 ? 254 : i % 250;
    return 0x80000000u | (priority << 26) | (pgn << 8) | sa;
}

// The unit cycles with i + k, so neighbouring messages do not carry identical signal lists.
QByteArray Signal_Line(int i, int k) {
    static const char* const units[] = {"km/h", "rpm", "%", "degC", "kPa", "V", "A", "L/h", "s", ""};
    const QByteArray unit = units[(i + k) % 10];
    const QByteArray name = QStringLiteral("Sig_%1_%2").arg(i, 4, 10, QLatin1Char('0')).arg(k).toLatin1();
    // Signal k starts at bit 6k, so signal 7 ends at bit 47. Factor and offset follow k % 4, and
    // the range tops out at 63 for offset 0 and at 20 otherwise: k = 1 gives (1,-40) [-40|20].
    if (k < 8) {  // six bits each, little-endian, bits 0..47
        static const char* const factors[] = {"0.5", "1", "0.125", "0.01"};
        static const char* const offsets[] = {"0", "-40", "0", "-125"};
        const QByteArray offset = offsets[k % 4];
        // Signals 8 and 9 take start bits 55 and 63, and only signal 9 is signed.
        return " SG_ " + name + " : " + QByteArray::number(6 * k) + "|6@1+ (" + factors[k % 4] + "," + offset +
               ") [" + offset + "|" + (offset == "0" ? "63" : "20") + "] \"" + unit + "\" Node_" +
               QByteArray::number(i % 7) + ",Node_" + QByteArray::number((i + 3) % 7);
    }
    // bytes 6 and 7, big-endian (MSB at bit 55 and 63), one of them signed
    return " SG_ " + name + " : " + QByteArray::number(47 + 8 * (k - 7)) + "|8@0" + (k == 9 ? "-" : "+") +
           " (1,0) [0|255] \"" + unit + "\" Node_" + QByteArray::number(i % 7);
}

// The text is built in sections in this order: header, messages with their signals, comments,
// attribute definitions, attribute values, and value tables.
QByteArray Dbc_Text(int messages) {
    QByteArray text =
        "VERSION \"bench 2000\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tBA_DEF_DEF_\n\nBS_:\n\nBU_:";
    // Nodes Node_0 to Node_6 cover every transmitter and receiver, because messages and signals
    // use i % 7 and (i + 3) % 7.
    for (int n = 0; n < 7; ++n) text += " Node_" + QByteArray::number(n);
    text += "\n\n";
    const auto id = [](int i) { return QByteArray::number(Message_Id(i)); };
    // Padding to four digits matches Signal_Line's names: message 5 becomes Message_0005 and
    // Sig_0005_k. The comment and attribute lines must repeat these names exactly.
    const auto number = [](int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1(); };
    for (int i = 0; i < messages; ++i) {
        text += "BO_ " + id(i) + " Message_" + number(i) + ": 8 Node_" + QByteArray::number(i % 7) + "\n";
        for (int k = 0; k < Signals_Per_Message; ++k) text += Signal_Line(i, k) + "\n";
        text += "\n";
    }
    for (int i = 0; i < messages; ++i) {
        text += "CM_ BO_ " + id(i) + " \"Generated message " + QByteArray::number(i) + ", sent every " +
                QByteArray::number(10 * (1 + i % 10)) + " ms\";\n";
        // Only the even signals get comments, five per message.
        for (int k = 0; k < Signals_Per_Message; k += 2) {
            text += "CM_ SG_ " + id(i) + " Sig_" + number(i) + "_" + QByteArray::number(k) + " \"Value " +
                    QByteArray::number(k) + " of message " + QByteArray::number(i) + "\";\n";
        }
    }
    text +=
        "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
        "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"reserved\",\"J1939PG\";\n"
        "BA_DEF_ SG_ \"SPN\" INT 0 524287;\n"
        "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
        "BA_DEF_DEF_ \"VFrameFormat\" \"J1939PG\";\n"
        "BA_DEF_DEF_ \"SPN\" 0;\n";
    for (int i = 0; i < messages; ++i) {
        // Cycle times run from 10 to 100 ms and repeat every ten messages, the same values the CM_
        // text states.
        text += "BA_ \"GenMsgCycleTime\" BO_ " + id(i) + " " + QByteArray::number(10 * (1 + i % 10)) + ";\n";
        text += "BA_ \"VFrameFormat\" BO_ " + id(i) + " " + (i % 100 == 99 ? "0" : "3") + ";\n";
        for (int k = 0; k < Signals_Per_Message; ++k) {
            text += "BA_ \"SPN\" SG_ " + id(i) + " Sig_" + number(i) + "_" + QByteArray::number(k) + " " +
                    QByteArray::number(1000 + i * Signals_Per_Message + k) + ";\n";
        }
    }
    // Only signal 9, the signed big-endian one, gets a value table.
    for (int i = 0; i < messages; ++i) {
        text +=
            "VAL_ " + id(i) + " Sig_" + number(i) + "_9 0 \"Off\" 1 \"On\" 2 \"Error\" 3 \"Not available\";\n";
    }
    return text;
}

// A single byte is shown as its number; a longer range is shown as first-Last().
QString Bytes_Text(const kt::dbc::Byte_Range& range) {
    if (range.count == 1) return QString::number(range.first);
    return QStringLiteral("%1-%2").arg(range.first).arg(range.Last());
}

// The floor: the file read, then the same rows in a plain tree.
struct Plain_Tree {
    QTreeWidget tree;
    // Each Fill replaces the database, so it holds the last file read.
    std::optional<kt::dbc::Database> database;

    void Fill(const QString& path) {
        kt::Result<kt::dbc::Database> read = kt::dbc::Read_Dbc_File(path);
        if (!read) std::abort();
        database = std::move(*read);
        // Clearing the tree first means each round fills it from empty, as the dialog's Load_File
        // is timed doing.
        tree.clear();
        // The top-level items are collected and handed to the tree in one call.
        QList<QTreeWidgetItem*> items;
        for (const kt::dbc::Message& m : database->messages) {
            auto* item = new QTreeWidgetItem;
            const bool j1939 = m.Is_J1939();
            // J1939 rows show the PGN in decimal and as four hex digits (61447 and F007) plus the
            // source address. Other rows show only the identifier, as three hex digits, in column
            // 1.
            if (j1939) {
                item->setText(0, QString::number(m.pgn));
                item->setText(1, QStringLiteral("%1").arg(m.pgn, 4, 16, QLatin1Char('0')).toUpper());
                item->setText(4, QString::number(m.source_address));
            } else {
                item->setText(1, QStringLiteral("%1").arg(m.id, 3, 16, QLatin1Char('0')).toUpper());
            }
            item->setText(2, m.name);
            item->setText(3, m.comment);
            item->setText(5, QString::number(m.dlc));
            item->setText(6, m.transmitter);
            item->setText(7, Bytes_Text(kt::dbc::Covered_Bytes(m, {})));
            // Check boxes go only on J1939 messages and their signals.
            if (j1939) item->setCheckState(0, Qt::Unchecked);
            for (const kt::dbc::Signal& s : m.signal_list) {
                auto* child = new QTreeWidgetItem(item);
                child->setText(2, s.name);
                QString name = s.comment;
                // The unit is added in brackets, with a space before it only when there is a
                // comment: "Value 0 of message 3 [km/h]", or just "[km/h]".
                if (!s.unit.isEmpty()) {
                    name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('[') + s.unit +
                            QLatin1Char(']');
                }
                child->setText(3, name);
                child->setText(7, Bytes_Text(s.Bytes()));
                // The SPN column stays empty for signals without one.
                if (s.spn) child->setText(8, QStringLiteral("SPN %1").arg(*s.spn));
                if (j1939) child->setCheckState(0, Qt::Unchecked);
            }
            items.append(item);
        }
        tree.addTopLevelItems(items);
    }
};

struct Timings {
    std::vector<double> dialog, floor, read;
};

// The file, the dialog and the plain tree are made and shown once, before any timing, so each
// round times only reloading and the repaint.
Timings Measure(int messages, int rounds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dbc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Dbc_Text(messages)) < 0) std::abort();
    file.close();

    kt::Text_Table texts;
    texts.Load_Default_Texts();
    kt::bench::Yes_Dialogs dialogs;
    kt::Dbc_Import_Dialog dialog(kt::Dbc_Import_Mode::Receive, texts, dialogs);
    dialog.show();
    Plain_Tree plain;
    // The tree matches the dialog's list in column count and size so both paint the same area.
    plain.tree.setColumnCount(kt::Dbc_Import_Dialog::Column_Count);
    plain.tree.setUniformRowHeights(true);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("tv_Messages"));
    plain.tree.resize(list->size());
    plain.tree.show();
    Settle();

    Timings t;
    for (int n = 0; n < rounds; ++n) {
        // Each round times the dialog, then the reader alone, then the floor. The reader time is
        // also part of the floor and is only reported beside it.
        double start = Cpu_Ms();
        if (!dialog.Load_File(path)) std::abort();
        Settle();
        t.dialog.push_back(Cpu_Ms() - start);

        start = Cpu_Ms();
        const kt::Result<kt::dbc::Database> read = kt::dbc::Read_Dbc_File(path);
        t.read.push_back(Cpu_Ms() - start);
        if (!read) std::abort();

        start = Cpu_Ms();
        plain.Fill(path);
        Settle();
        t.floor.push_back(Cpu_Ms() - start);
    }
    return t;
}

}  // namespace

// Called from ui_benchmark's main, after the table edits.
void Measure_Dbc_Import(int rounds) {
    // The small file goes first. K is the dialog's median at 2000 messages over its median at 250,
    // and R is the dialog's median over the floor's at 2000. Median takes the upper middle value
    // when the count is even.
    const Timings small = Measure(250, rounds);
    const Timings large = Measure(2000, rounds);
    std::fprintf(stderr,
                 "Import DBC dialog: %.1f ms (floor %.1f ms, of which reading %.1f ms) at 2000 messages, "
                 "%.1f ms (floor %.1f ms) at 250 messages\n",
                 Median(large.dialog), Median(large.floor), Median(large.read), Median(small.dialog),
                 Median(small.floor));
    // Only this line goes to standard output; the milliseconds go to standard error.
    std::printf("Import DBC dialog, 2000 messages: ratio %.1f (goal 1.5), 2000/250 messages %.1f\n",
                Median(large.dialog) / Median(large.floor), Median(large.dialog) / Median(small.dialog));
}
