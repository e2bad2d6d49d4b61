// ktconf buses and ktconf monitor: the CAN interfaces Qt SerialBus reports,
// and a live bus watched through a configuration. The program only listens:
// no frame is ever written to the bus.
#include "cli/commands.hpp"
#include "cli/replay_values.hpp"

#include "core/bus/bus_module.hpp"
#include "core/bus/candump_recorder.hpp"
#include "core/bus/live_source.hpp"
#include "core/j1939/pgn_catalogue.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/output_values.hpp"
#include "core/replay/replay_report.hpp"
#include "core/replay/trace_reader.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cinttypes>
#include <cstring>
#include <csignal>
#include <optional>

namespace kt::cli {

namespace {

using namespace kt::bus;
using namespace kt::replay;

constexpr const char* Monitor_Usage =
    "Usage: ktconf monitor CONFIG --bus PLUGIN:INTERFACE [--duration S] [--final] [--record FILE]\n"
    "       ktconf monitor CONFIG --bus PLUGIN:INTERFACE --values [--duration S] [--record FILE]\n"
    "       ktconf monitor --help\n";

constexpr const char* Monitor_Help =
    "\n"
    "Listens to a CAN interface and runs what it receives through the\n"
    "configuration, compiled in memory as Update Device compiles it, exactly as\n"
    "ktconf replay runs a trace (see ktconf replay --help for the model). It\n"
    "only listens: no frame is ever sent, whatever the transmit rows say.\n"
    "\n"
    "PLUGIN is a Qt SerialBus plugin (socketcan, peakcan, tinycan, virtualcan,\n"
    "...; ktconf buses lists them); everything after the first colon is the\n"
    "interface, e.g. socketcan:can0 or virtualcan:tcp://127.0.0.1:35468/can0.\n"
    "Frames take the device's time stamp when it gives one, else their time of\n"
    "arrival. 11-bit, remote, CAN FD and error frames are counted and skipped.\n"
    "\n"
    "Output: one line per change of the input array, as ktconf replay prints\n"
    "them; at the end, the counts on standard error. --final prints only the\n"
    "input array at the end, as one line of lowercase hex. --values prints only,\n"
    "at the end, the value of each captured signal of CONFIG_DIR/signals, as\n"
    "ktconf replay --values does (see its help). The run ends after\n"
    "--duration S seconds, or on SIGINT or SIGTERM.\n"
    "--record FILE writes every frame received to FILE in candump -L form\n"
    "(written out every second; the recording stops, keeping what it wrote,\n"
    "when the disk would have less than 64 MiB free); ktconf replay CONFIG FILE\n"
    "plays it again.\n"
    "\n"
    "Exit status: 0 done, 1 the configuration could not be compiled, the bus\n"
    "could not be opened, the connection was lost during the run (what was\n"
    "received is still printed) or FILE could not be written, 2 wrong\n"
    "arguments.\n";

volatile std::sig_atomic_t Stop_Requested = 0;

extern "C" void On_Stop_Signal(int) {
    Stop_Requested = 1;
}

QByteArray Local(const QString& s) {
    return s.toLocal8Bit();
}

std::int64_t Wall_us() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

struct Monitor_Arguments {
    QString config;
    QString plugin;
    QString interface;
    QString record;
    std::optional<std::int64_t> duration_us;
    bool final_only = false;
    bool signal_values = false;
};

std::optional<Monitor_Arguments> Parse_Monitor(const QStringList& args, const Streams& io) {
    Monitor_Arguments a;
    QStringList plain;
    QString bus;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--final") {
            a.final_only = true;
        } else if (arg == "--values") {
            a.signal_values = true;
        } else if ((arg == "--bus" || arg == "--duration" || arg == "--record") && has_value) {
            const QString& value = args[++i];
            if (arg == "--bus") bus = value;
            if (arg == "--record") a.record = value;
            if (arg == "--duration") {
                std::int64_t us = 0;
                const QByteArray text = value.toLatin1();
                if (!Parse_Seconds(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                   us) ||
                    us <= 0) {
                    std::fprintf(io.err, "ktconf monitor: --duration takes seconds, not '%s'\n",
                                 text.constData());
                    return std::nullopt;
                }
                a.duration_us = us;
            }
        } else if (arg.startsWith("--")) {
            std::fprintf(io.err, "ktconf monitor: unknown or incomplete option '%s'\n", Local(arg).constData());
            return std::nullopt;
        } else {
            plain.push_back(arg);
        }
    }
    const qsizetype colon = bus.indexOf(QLatin1Char(':'));
    if (plain.size() != 1 || colon <= 0 || colon + 1 >= bus.size() || (a.final_only && a.signal_values)) {
        if (!bus.isEmpty() && (colon <= 0 || colon + 1 >= bus.size()))
            std::fprintf(io.err, "ktconf monitor: --bus takes PLUGIN:INTERFACE, not '%s'\n",
                         Local(bus).constData());
        std::fputs(Monitor_Usage, io.err);
        return std::nullopt;
    }
    a.config = plain[0];
    a.plugin = bus.left(colon);
    a.interface = bus.mid(colon + 1);
    return a;
}

// Qt's CAN plugins log what they do and what they miss (a vendor library
// that is not installed); the commands say what matters in their own lines,
// so those log lines are dropped here. Others pass on as before.
bool Handler_Installed = false;
QtMessageHandler Previous_Handler = nullptr;

void Quiet_Can_Plugins(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const char* category = context.category != nullptr ? context.category : "";
    const bool plugin_log =
        std::strncmp(category, "qt.canbus", 9) == 0 ||
        (std::strcmp(category, "default") == 0 && text.startsWith(QLatin1String("Cannot load library")));
    if (plugin_log && type != QtFatalMsg) return;
    if (Previous_Handler != nullptr)
        Previous_Handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

Can_Bus_Backend* Backend(const char* command, const Streams& io) {
    if (!Handler_Installed) {
        Previous_Handler = qInstallMessageHandler(Quiet_Can_Plugins);
        Handler_Installed = true;
    }
    QString error;
    Can_Bus_Backend* const backend = Program_Bus_Backend(error);
    if (backend == nullptr)
        std::fprintf(io.err, "ktconf %s: CAN buses cannot be used: %s\n", command, Local(error).constData());
    return backend;
}

}  // namespace

int Run_Buses(const QStringList& args, const Streams& io) {
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(
            "Usage: ktconf buses\n\n"
            "Lists the Qt SerialBus plugins and, for each, the interfaces it reports,\n"
            "one per line: plugin, interface and description, tab-separated. A plugin\n"
            "that reports none has a line with its name alone; one that cannot list\n"
            "its interfaces (its driver library missing) says why on standard error.\n"
            "Exit status: 0 listed, 1 Qt SerialBus could not be loaded, 2 wrong arguments.\n",
            io.out);
        return 0;
    }
    if (!args.isEmpty()) {
        std::fputs("Usage: ktconf buses\n", io.err);
        return 2;
    }
    Can_Bus_Backend* const backend = Backend("buses", io);
    if (backend == nullptr) return 1;
    for (const Bus_Plugin& plugin : backend->Plugins()) {
        if (!plugin.error.isEmpty())
            std::fprintf(io.err, "ktconf buses: %s: %s\n", Local(plugin.name).constData(),
                         Local(plugin.error).constData());
        if (plugin.interfaces.empty()) std::fprintf(io.out, "%s\t\t\n", Local(plugin.name).constData());
        for (const Bus_Interface& i : plugin.interfaces) {
            std::fprintf(io.out, "%s\t%s\t%s\n", Local(i.plugin).constData(), Local(i.name).constData(),
                         Local(i.description.simplified()).constData());
        }
    }
    return 0;
}

int Run_Monitor(const QStringList& args, const Streams& io) {
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(Monitor_Usage, io.out);
        std::fputs(Monitor_Help, io.out);
        return 0;
    }
    const std::optional<Monitor_Arguments> a = Parse_Monitor(args, io);
    if (!a) return 2;
    const Configuration_Argument conf = Find_Configuration(a->config, "monitor", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    if (!a->record.isEmpty() && Refuse_Shipped_Data(a->record, "monitor", io)) {
        return Exit_Failed;
    }
    const Result<Device_Model> model = Compile_Model(conf.paths);
    if (!model) {
        std::fprintf(io.err, "ktconf monitor: %s\n", Local(model.error().message).constData());
        return 1;
    }
    std::optional<Signal_Values> values;
    if (a->signal_values) values.emplace(conf.paths, *model, "monitor", io);
    Can_Bus_Backend* const backend = Backend("monitor", io);
    if (backend == nullptr) return 1;

    const QByteArray bus_name = Local(a->plugin + ':' + a->interface);
    const auto open_failed = [&](const QString& why) {
        std::fprintf(io.err, "ktconf monitor: cannot open interface %s of plugin %s: %s\n",
                     Local(a->interface).constData(), Local(a->plugin).constData(), Local(why).constData());
        return 1;
    };
    Result<std::unique_ptr<Can_Bus>> opened = backend->Open(a->plugin, a->interface);
    if (!opened) return open_failed(opened.error().message);
    std::unique_ptr<Can_Bus> bus = std::move(opened).value();

    Candump_Recorder recorder;
    Live_Source live(*model);
    const Change_Sink sink = [&](const Input_Change& change) {
        if (!a->final_only && !a->signal_values)
            Put_Line(io.out, Format_Change_Line(change, *model, Pgn_Acronym));
    };

    QEventLoop loop;
    std::optional<QString> lost;
    std::optional<QString> failed_open;
    bool connected = false;
    std::vector<Bus_Frame> batch;
    const auto drain = [&] {
        for (;;) {
            batch.clear();
            if (bus->Take_Frames(batch, 4096) == 0) break;
            recorder.Write(batch);
            live.Take(batch, Wall_us(), sink);
        }
        std::fflush(io.out);
    };
    const auto on_state = [&](Can_Bus::State state, const QString& why) {
        if (state == Can_Bus::State::Connected && !connected) {
            connected = true;
            if (!a->record.isEmpty()) {
                if (const Status s = recorder.Open(a->record, Recording_Interface_Name(a->interface)); !s) {
                    std::fprintf(io.err, "ktconf monitor: %s\n", Local(s.error().message).constData());
                    lost = QString();
                    loop.exit(1);
                    return;
                }
            }
            std::fprintf(io.err, "ktconf monitor: listening on %s (nothing is sent)\n", bus_name.constData());
            std::fflush(io.err);
        } else if (state == Can_Bus::State::Lost) {
            if (connected)
                lost = why;
            else
                failed_open = why;
            loop.exit(1);
        }
    };
    bus->Set_Handlers({drain, on_state});
    if (bus->Current_State() == Can_Bus::State::Connected) on_state(Can_Bus::State::Connected, QString());
    if (bus->Current_State() == Can_Bus::State::Lost)
        on_state(Can_Bus::State::Lost, QStringLiteral("lost at once"));

    Stop_Requested = 0;
    const auto old_int = std::signal(SIGINT, On_Stop_Signal);
    const auto old_term = std::signal(SIGTERM, On_Stop_Signal);
    // The clock of the run: ends it on a signal or after the duration,
    // clears timed-out rows between frames, writes the recording out.
    const std::int64_t start_us = Wall_us();
    QTimer clock;
    clock.setInterval(20);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        const std::int64_t now = Wall_us();
        if (!connected && !failed_open && now - start_us > 10'000'000) {
            failed_open = QStringLiteral("no connection after 10 s");
            loop.exit(1);
            return;
        }
        if (connected) live.Advance(now, sink);
        recorder.Tick();
        if (recorder.Stopped() && !lost) {
            lost = recorder.Stopped()->message;
            loop.exit(1);
            return;
        }
        if (Stop_Requested != 0 || (a->duration_us && now - start_us >= *a->duration_us)) loop.exit(0);
    });
    clock.start();
    if (!failed_open && !lost) loop.exec();
    clock.stop();
    std::signal(SIGINT, old_int);
    std::signal(SIGTERM, old_term);

    if (failed_open) {
        bus->Close();
        return open_failed(*failed_open);
    }
    drain();
    bus->Close();
    bus->Set_Handlers({});
    if (!lost) live.Advance(Wall_us(), sink);
    int status = 0;
    const bool recording_failed = recorder.Stopped().has_value();
    if (const Status closed = recorder.Close(); !closed && !recording_failed) {
        std::fprintf(io.err, "ktconf monitor: %s\n", Local(closed.error().message).constData());
        status = 1;
    }
    if (lost) {
        if (recording_failed)
            std::fprintf(io.err, "ktconf monitor: %s\n", Local(*lost).constData());
        else if (!lost->isEmpty() || connected)
            std::fprintf(io.err, "ktconf monitor: the connection to %s was lost: %s\n", bus_name.constData(),
                         Local(lost->isEmpty() ? QStringLiteral("no reason given") : *lost).constData());
        status = 1;
    }
    if (a->final_only) {
        Put_Line(io.out, Hex_Bytes(live.Replay().Input()));
    } else if (values) {
        values->Print(live.Replay(), io.out);
    } else {
        const Live_Counts& c = live.Counts();
        std::fprintf(io.err,
                     "%" PRIu64 " frames received, %" PRIu64 " fed, %" PRIu64 " matches, %" PRIu64
                     " TP messages (%" PRIu64 " sessions dropped); skipped: %" PRIu64 " 11-bit, %" PRIu64
                     " remote, %" PRIu64 " CAN FD, %" PRIu64 " error frames\n",
                     c.received, c.frames, c.matched, live.Replay().Tp().Completed(),
                     live.Replay().Tp().Dropped(), c.standard, c.remote, c.fd, c.error_frames);
    }
    if (!a->record.isEmpty() && connected)
        std::fprintf(io.err, "ktconf monitor: %" PRIu64 " frames recorded in %s\n", recorder.Frames(),
                     Local(QDir::toNativeSeparators(a->record)).constData());
    std::fflush(io.out);
    return status;
}

}  // namespace kt::cli
