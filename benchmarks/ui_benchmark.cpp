// Edits of a frame window's table at 512 and at 62 rows, each next to the
// plain-Qt way of making the same change to the same cells: a
// QStandardItemModel of the same size in a plain QTableView of the grid's
// size. Action and floor alternate in one run; each is timed in CPU time up
// to the repaint that shows it (the events it posted, painting included),
// and the medians of the rounds are compared. One line per action:
//   ACTION: ratio R (goal 4), 512/62 rows K
// R is the action's median over its floor's at 512 rows, K the action's
// median at 512 rows over its median at 62 rows. The milliseconds go to
// standard error. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise; `--rounds=N` sets the rounds (11).
#include "core/tables/copy_buffer.hpp"
#include "core/tables/grid.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/ports.hpp"
#include "ui/tables/frame_table_editor.hpp"
#include "ui/tables/frame_table_exchange.hpp"
#include "ui/tables/frame_table_kind.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui_benchmark_replay.hpp"

#include "ui_bench_support.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using kt::bench::Cpu_Ms;
using kt::bench::Median;
using kt::bench::Settle;
using kt::bench::Timed;

using kt::Grid_Rows;

constexpr int Width = 8;  // data columns of the receive table

class Given_File final : public kt::File_Chooser {
public:
    QString path;
    QString Open_File(QWidget* /*parent*/, const QString& /*caption*/, const QString& /*filter*/) override {
        return path;
    }
    QString Save_File(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// `count` rows of a receive table, the last `empty_tail` empty (so Insert
// Row shifts rather than grows); `variant` changes every row in use. Within
// the 496 bytes of the input array: 400 rows of one byte, the rest of none.
Grid_Rows Table_Rows(int count, int variant, int empty_tail = 4) {
    Grid_Rows rows(static_cast<std::size_t>(count), QStringList(Width));
    for (int r = 0; r < count - empty_tail; ++r) {
        const bool one_byte = r < 400;
        rows[static_cast<std::size_t>(r)] = {
            QStringLiteral("0"),
            QString::number(65200 + (r + variant) % 80),
            QString::number((r * 7 + variant) % 254),
            one_byte ? QStringLiteral("N") : QStringLiteral("Y"),
            QString::number(variant % 2),
            one_byte ? QStringLiteral("1") : QStringLiteral("0"),
            QStringLiteral("N"),
            QStringLiteral("in_%1_%2").arg(r).arg(variant),
        };
    }
    return rows;
}

QString Tsv(const Grid_Rows& rows) {
    QString text;
    for (const QStringList& row : rows) text += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    return text;
}

QByteArray Csv(const Grid_Rows& rows) {
    QByteArray text;
    for (const QStringList& row : rows) text += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return text;
}

// The frame window on a configuration of its own, and the plain floor.
struct Bench_Table {
    QTemporaryDir dir;
    kt::Text_Table texts;
    kt::Workspace workspace;
    kt::Copy_Buffer copy_buffer;
    kt::bench::Yes_Dialogs dialogs;
    Given_File files;
    std::unique_ptr<kt::Frame_Table_Window> window;
    QStandardItemModel plain;
    QTableView plain_view;
    int rows;
    Grid_Rows contents[2];
    QString csv[2];

    explicit Bench_Table(int count) : rows(count) {
        texts.Load_Default_Texts();
        // The shipped languages, for the titles an imported file may carry.
        const QDir languages(QStringLiteral(KT_SOURCE_DIR "/LANGUAGE"));
        QDir(dir.path()).mkpath(QStringLiteral("LANGUAGE"));
        for (const QString& name : languages.entryList({QStringLiteral("*.lng")}, QDir::Files))
            QFile::copy(languages.filePath(name), dir.filePath(QStringLiteral("LANGUAGE/") + name));
        workspace = kt::Workspace(kt::Resolve_Locations(dir.path(), {}, kt::Install_Paths{}, {}));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Bench"));
        workspace.Set_Active_Configuration(QStringLiteral("Bench"));

        for (int v = 0; v < 2; ++v) {
            contents[v] = Table_Rows(count, v + 1);
            csv[v] = dir.filePath(QStringLiteral("rows_%1.csv").arg(v));
            QFile file(csv[v]);
            if (!file.open(QIODevice::WriteOnly)) std::abort();
            // Every row in use, so the table keeps its length.
            file.write(Csv(Table_Rows(count, v + 1, 0)));
        }

        const kt::Frame_Table_Kind& kind = kt::Receive_Kind();
        if (!kind.save(workspace.Active_Configuration().Receive_Frame, Table_Rows(count, 0))) std::abort();
        window = std::make_unique<kt::Frame_Table_Window>(kind, workspace, texts, copy_buffer, dialogs, files);
        if (!window->Reset_For_Opening()) std::abort();
        window->Editor().Set_Rows(Table_Rows(count, 0));
        window->show();

        // The same cells: the row numbers, the data and the offsets.
        plain.setRowCount(count);
        plain.setColumnCount(Width + 2);
        const Grid_Rows start = Table_Rows(count, 0);
        for (int r = 0; r < count; ++r) {
            plain.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
            for (int c = 0; c < Width; ++c)
                plain.setItem(r, c + 1, new QStandardItem(start[static_cast<std::size_t>(r)][c]));
            plain.setItem(r, Width + 1, new QStandardItem(QStringLiteral("%1..%1").arg(r)));
        }
        plain_view.setModel(&plain);
        plain_view.resize(window->Editor().View().size());
        plain_view.show();
        Settle();
    }

    kt::Frame_Table_Editor& Editor() { return window->Editor(); }

    void Plain_Set(const Grid_Rows& cells) {
        for (int r = 0; r < rows; ++r) {
            const QStringList& row = cells[static_cast<std::size_t>(r)];
            for (int c = 0; c < Width; ++c) plain.setData(plain.index(r, c + 1), row[c]);
        }
    }
    Grid_Rows Plain_Split(const QString& text, QChar separator) const {
        Grid_Rows cells;
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            cells.push_back(line.split(separator));
        cells.resize(static_cast<std::size_t>(rows), QStringList(Width));
        return cells;
    }
};

struct Action {
    const char* name;
    // The timed change of the window, its floor, and what puts each back
    // (untimed); round n of both.
    std::function<void(Bench_Table&, int)> act, undo_act, floor, undo_floor;
};

std::vector<Action> Actions() {
    return {
        {"Delete Row at row 1",
         [](Bench_Table& t, int) {
             t.Editor().Cells().Set_Current_Cell(1, 1);
             t.Editor().Delete_Rows();
         },
         [](Bench_Table& t, int) { t.Editor().Undo(); },
         [](Bench_Table& t, int) { qDeleteAll(t.plain.takeRow(0)); },
         [](Bench_Table& t, int) { t.plain.insertRow(0); }},
        {"Insert Row at row 1",
         [](Bench_Table& t, int) {
             t.Editor().Cells().Set_Current_Cell(1, 1);
             t.Editor().Insert_Blank_Row();
         },
         [](Bench_Table& t, int) { t.Editor().Undo(); }, [](Bench_Table& t, int) { t.plain.insertRow(0); },
         [](Bench_Table& t, int) { t.plain.removeRow(0); }},
        {"paste a block of every row x 8",
         [](Bench_Table& t, int n) {
             t.Editor().Cells().Set_Current_Cell(1, 1);
             t.Editor().Paste_Text(Tsv(t.contents[n % 2]));
         },
         nullptr,
         [](Bench_Table& t, int n) { t.Plain_Set(t.Plain_Split(Tsv(t.contents[n % 2]), QLatin1Char('\t'))); },
         nullptr},
        {"undo that paste", [](Bench_Table& t, int) { t.Editor().Undo(); }, nullptr,
         [](Bench_Table& t, int) { t.Plain_Set(Table_Rows(t.rows, 0)); }, nullptr},
        {"import a CSV of every row",
         [](Bench_Table& t, int n) {
             t.files.path = t.csv[n % 2];
             t.window->Exchange().Import_Table();
         },
         [](Bench_Table& t, int) { t.Editor().Undo(); },
         [](Bench_Table& t, int n) {
             QFile file(t.csv[n % 2]);
             if (!file.open(QIODevice::ReadOnly)) std::abort();
             t.Plain_Set(t.Plain_Split(QString::fromUtf8(file.readAll()), QLatin1Char(',')));
         },
         [](Bench_Table& t, int) { t.Plain_Set(Table_Rows(t.rows, 0)); }},
        {"whole-table replacement",
         [](Bench_Table& t, int n) { t.Editor().Replace_Rows(t.contents[n % 2], QStringLiteral("Replace")); },
         [](Bench_Table& t, int) { t.Editor().Undo(); },
         [](Bench_Table& t, int n) { t.Plain_Set(t.contents[n % 2]); },
         [](Bench_Table& t, int) { t.Plain_Set(Table_Rows(t.rows, 0)); }},
    };
}

struct Timing {
    double action = 0;
    double floor = 0;
};

// Each action in turn, `rounds` times, action and floor alternating; the
// paste and its undo go as a pair, each undoing the other.
std::vector<Timing> Measure(Bench_Table& table, int rounds) {
    const std::vector<Action> actions = Actions();
    std::vector<std::vector<double>> act(actions.size()), floor(actions.size());
    for (int n = 0; n < rounds; ++n) {
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const Action& action = actions[a];
            act[a].push_back(Timed([&] { action.act(table, n); }));
            if (action.undo_act) {
                action.undo_act(table, n);
                Settle();
            }
            floor[a].push_back(Timed([&] { action.floor(table, n); }));
            if (action.undo_floor) {
                action.undo_floor(table, n);
                Settle();
            }
        }
    }
    std::vector<Timing> timings;
    for (std::size_t a = 0; a < actions.size(); ++a) timings.push_back({Median(act[a]), Median(floor[a])});
    return timings;
}

}  // namespace

void Measure_Dbc_Import(int rounds);  // ui_benchmark_dbc.cpp

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window hints are no result.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    if (const int child = kt::bench::Replay_Benchmark_Main(argc, argv); child >= 0) return child;
    int rounds = 11;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--rounds="))) rounds = std::max(1, arg.mid(9).toInt());
    }

    std::vector<Timing> small, large;
    {
        Bench_Table table(62);
        small = Measure(table, rounds);
    }
    {
        Bench_Table table(kt::Table_Rows_Max);
        large = Measure(table, rounds);
    }
    const std::vector<Action> actions = Actions();
    for (std::size_t a = 0; a < actions.size(); ++a) {
        std::fprintf(stderr, "%s: %.2f ms (floor %.2f ms) at 512 rows, %.2f ms (floor %.2f ms) at 62 rows\n",
                     actions[a].name, large[a].action, large[a].floor, small[a].action, small[a].floor);
    }
    for (std::size_t a = 0; a < actions.size(); ++a) {
        std::printf("%s: ratio %.1f (goal 4), 512/62 rows %.1f\n", actions[a].name,
                    large[a].action / large[a].floor, large[a].action / small[a].action);
    }
    kt::bench::Replay_Benchmark(rounds);
    Measure_Dbc_Import(rounds);
    return 0;
}
