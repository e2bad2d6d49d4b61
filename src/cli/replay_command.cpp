// ktconf replay: runs a CAN trace through the compiled configuration and
// shows what the input array receives, or turns output array values into
// the frames the device would send.
#include "cli/commands.hpp"
#include "cli/replay_values.hpp"
#include "core/common/file_guard.hpp"
#include "core/j1939/pgn_catalogue.hpp"

#include "core/common/atomic_save.hpp"

#include "core/replay/device_model.hpp"
#include "core/replay/output_values.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/replay_report.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/replay/transmit_replay.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cinttypes>
#include <limits>
#include <memory>
#include <optional>

namespace kt::cli {

Result<std::unique_ptr<QFile>> Open_Stream_Input(const QString& path) {
    auto file = std::make_unique<QFile>();
    if (path == QLatin1String("-")) {
        if (!file->open(stdin, QIODevice::ReadOnly)) {
            return Error{QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(path))};
        }
        return file;
    }
    if (const Status opened = replay::Open_Trace_File(path, *file); !opened) {
        return opened.error();
    }
    return file;
}

namespace {

using namespace kt::replay;

constexpr const char* Replay_Usage =
    "Usage: ktconf replay CONFIG TRACE [--skip-bad] [--csv FILE] [--final]\n"
    "       ktconf replay CONFIG TRACE --values [--skip-bad] [--csv FILE]\n"
    "       ktconf replay CONFIG --out VALUES [--duration S] [--trace TRACE] [--skip-bad]\n"
    "       ktconf replay --help\n";

constexpr const char* Help =
    "\n"
    "Replays a CAN trace through a configuration, or makes the frames that\n"
    "output array values would send. The configuration is compiled in memory,\n"
    "exactly as Update Device compiles it; nothing is written. What follows is\n"
    "this program's model of the converter, built from the two images.\n"
    "\n"
    "Trace: candump -L lines, \"(1700000000.123456) can0 18FEF100#0102030405060708\"\n"
    "(a direction R or T after the frame is allowed), or candump's screen\n"
    "format, \"can0  18FEF100   [8]  01 02 03 04 05 06 07 08\",\n"
    "optionally after a \"(seconds)\" time stamp; a line without one takes the\n"
    "time of the line before. An identifier of more than three hex digits is\n"
    "extended. 11-bit, remote, CAN FD and error frames are skipped and counted.\n"
    "A malformed line (or one longer than 1024 characters) stops the replay\n"
    "with its line number; --skip-bad counts and skips it instead. TRACE may be\n"
    "- for standard input. Time never runs backwards: an earlier time stamp\n"
    "counts as the time of the frame before. A Vector ASC log is read too\n"
    "(\"base hex|dec  timestamps absolute|relative\", frame lines\n"
    "\"TIME CHANNEL ID[x] Rx|Tx d DLC BYTES...\"); the first line that is not\n"
    "blank tells the format.\n"
    "\n"
    "Receive: a frame matches a used receive row when its data page, PGN and\n"
    "source address equal the row's identifier; priority is ignored. A PDU1\n"
    "frame (PDU format below 240) carries its destination in PS: it must be\n"
    "J1939_ID or 255, and PS is not part of the PGN. With peer-to-peer on,\n"
    "the rows' SA is 0 and any SA matches. A row without TP copies bytes\n"
    "Start_Byte .. Start_Byte + Num_Byte - 1 of the frame to Data_Offset of\n"
    "the input array (Eth_NumByte_IN bytes). A row with TP does the same with\n"
    "the whole message: a single frame of its PGN, or one rebuilt from a BAM\n"
    "(TP.CM 60416 to 255, TP.DT 60160) or an RTS/CTS session addressed to\n"
    "J1939_ID, watched passively. A BAM packet missing or out of order, a\n"
    "pause over 750 ms inside a BAM or over 1250 ms inside an RTS/CTS session,\n"
    "an abort, or a new announcement from the same sender drops the session.\n"
    "Bytes past the end of a message and bytes outside the input array are\n"
    "left alone. A row with a time-out (Delete, Can_TimeOut) becomes 0 when\n"
    "that long passes after its last matching message.\n"
    "\n"
    "Output: one line per change of the input array,\n"
    "  TIME  OFFSET  OLD\xE2\x86\x92NEW  row N  PGN [ACRONYM]  [time-out]\n"
    "with the row's bytes in hex, and a summary on standard error. --csv FILE\n"
    "also writes a time column and one column per receive row, one line per\n"
    "change. --final prints only the input array at the end, as one line of\n"
    "lowercase hex.\n"
    "\n"
    "Values (--values): the signals of the DBC files in CONFIG_DIR/signals that\n"
    "the receive rows capture, as the PLC would compute them from the input\n"
    "array at the end of the trace, one line each:\n"
    "  row  message  signal  raw  value  unit  state\n"
    "(tab-separated, after a header line). value is raw * factor + offset as a\n"
    "plain decimal number; state is valid, reserved, error or not available\n"
    "by the J1939 ranges, or not received (no message yet, or cleared by the\n"
    "row's time-out); value is - unless the state is valid. --csv FILE also\n"
    "writes a time column and one column per signal, one line per change.\n"
    "\n"
    "Transmit (--out VALUES): VALUES holds lines \"TIME OFFSET HEXBYTES\" (seconds\n"
    "from the start, byte offset in the output array of Eth_NumByte_OUT bytes)\n"
    "in time order, or one hex string: the array from the start. The array\n"
    "starts as zeros. A used transmit row is sent every Send_Period ms from\n"
    "the start with On_Timer (a period of 0 sends nothing), when a write\n"
    "changes its bytes with On_Data_Change, and with On_Request when the trace\n"
    "holds a Request (PGN 59904) for its PGN addressed to its SA or to 255.\n"
    "Up to 8 bytes go in one frame; more go as a BAM: TP.CM, then TP.DT\n"
    "packets 50 ms apart, one BAM per sender at a time. Rows of more than\n"
    "1785 bytes cannot be sent. The frames are printed in candump -L form on\n"
    "interface can0, for canplayer. The run starts at the trace's first frame\n"
    "(0 without a trace) and lasts S seconds; without --duration, until 1 s\n"
    "after the last value or trace frame, and at least 10 s. A run without\n"
    "--duration refuses a value or trace frame more than 24 hours (86400 s) of\n"
    "bus time after the start; with --duration, values and frames after its\n"
    "end are not read.\n"
    "\n"
    "CONFIG is a configuration folder, or the name of a configuration in the\n"
    "workspace's PROJECTS folder.\n"
    "\n"
    "Exit status: 0 done, 1 the configuration, trace or values could not be\n"
    "read or are malformed, or a file or the output could not be written,\n"
    "2 wrong usage.\n";

// The longest bus time a run without --duration covers: 24 hours.
constexpr std::int64_t Unbounded_Run_Limit_Us = std::int64_t{24} * 3600 * 1000000;

// The acronym of a catalogued parameter group, empty for others.
struct Arguments {
    QString dir;
    QString trace;
    QString values;
    QString csv;
    std::optional<std::int64_t> duration_us;
    bool skip_bad = false;
    bool final_only = false;
    bool signal_values = false;
};

std::optional<Arguments> Parse(const QStringList& args, const Streams& io) {
    Arguments a;
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--skip-bad") {
            a.skip_bad = true;
        } else if (arg == "--final") {
            a.final_only = true;
        } else if (arg == "--values") {
            a.signal_values = true;
        } else if ((arg == "--csv" || arg == "--out" || arg == "--trace" || arg == "--duration") && has_value) {
            const QString& value = args[++i];
            if (arg == "--csv") a.csv = value;
            if (arg == "--out") a.values = value;
            if (arg == "--trace") a.trace = value;
            if (arg == "--duration") {
                std::int64_t us = 0;
                const QByteArray text = value.toLatin1();
                if (!Parse_Seconds(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                   us)) {
                    std::fprintf(io.err, "ktconf replay: --duration takes seconds, not '%s'\n", text.constData());
                    return std::nullopt;
                }
                a.duration_us = us;
            }
        } else if (arg.startsWith("--")) {
            std::fprintf(io.err, "ktconf replay: unknown or incomplete option '%s'\n",
                         arg.toLocal8Bit().constData());
            return std::nullopt;
        } else {
            plain.push_back(arg);
        }
    }
    const bool transmit = !a.values.isEmpty();
    if (transmit
            ? (plain.size() != 1 || a.final_only || !a.csv.isEmpty() || a.signal_values)
            : (plain.size() != 2 || a.duration_us || !a.trace.isEmpty() || (a.signal_values && a.final_only))) {
        std::fputs(Replay_Usage, io.err);
        return std::nullopt;
    }
    a.dir = plain[0];
    if (!transmit) a.trace = plain[1];
    return a;
}

// Opens a file, or standard input for "-"; prints why not.
std::unique_ptr<QFile> Open_Input(const QString& path, const Streams& io) {
    Result<std::unique_ptr<QFile>> file = Open_Stream_Input(path);
    if (!file) {
        std::fprintf(io.err, "ktconf replay: %s\n", file.error().message.toLocal8Bit().constData());
        return nullptr;
    }
    return std::move(*file);
}

void Print_Counts(const Trace_Counts& c, std::uint64_t matched, const Tp_Reassembly& tp, std::FILE* to) {
    std::fprintf(to,
                 "%" PRIu64 " frames, %" PRIu64 " matches, %" PRIu64 " TP messages (%" PRIu64
                 " sessions dropped); skipped: %" PRIu64 " 11-bit, %" PRIu64 " remote, %" PRIu64
                 " CAN FD, %" PRIu64 " error frames, %" PRIu64 " malformed lines",
                 c.frames, matched, tp.Completed(), tp.Dropped(), c.standard, c.remote, c.fd, c.error_frames,
                 c.bad_lines);
    // Header, comment and event lines: only ASC logs have them.
    if (c.comments != 0) std::fprintf(to, ", %" PRIu64 " comment lines", c.comments);
    std::fputc('\n', to);
}

int Run_Receive(const Arguments& a, const Device_Model& model, const Streams& io) {
    const std::unique_ptr<QFile> file = Open_Input(a.trace, io);
    if (!file) return 1;
    Receive_Replay replay(model);
    Trace_Reader reader(*file, Trace_Reader_Options{a.skip_bad, 1024});
    // The replay itself, writing each CSV line to `csv` when one is asked
    // for; an Error once the trace failed.
    const auto run = [&](const Save_Sink* csv) -> Status {
        if (csv && !(*csv)(Csv_Header(model, Pgn_Acronym) + "\r\n")) return Status::success();
        const Change_Sink sink = [&](const Input_Change& change) {
            if (!a.final_only) Put_Line(io.out, Format_Change_Line(change, model, Pgn_Acronym));
            if (csv) (*csv)(Csv_Line(change.time_us, model, replay.Input()) + "\r\n");
        };
        Can_Frame frame;
        Trace_Reader::Status status;
        while ((status = reader.Next(frame)) == Trace_Reader::Status::Frame) {
            replay.Feed(frame, sink);
        }
        if (status == Trace_Reader::Status::Failed) {
            return Error{QStringLiteral("%1, %2").arg(QDir::toNativeSeparators(a.trace), reader.error().message)};
        }
        return Status::success();
    };
    // The CSV goes through the atomic save like every other file: a run
    // that fails, or a disk that fills up, leaves an earlier CSV as it was.
    const Status done =
        a.csv.isEmpty() ? run(nullptr) : Save_File_Atomic(a.csv, [&](const Save_Sink& put) { return run(&put); });
    if (!done) {
        std::fprintf(io.err, "ktconf replay: %s\n", done.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (a.final_only) {
        Put_Line(io.out, Hex_Bytes(replay.Input()));
    } else {
        Print_Counts(reader.Counts(), replay.Matched(), replay.Tp(), io.err);
    }
    return 0;
}

int Run_Transmit(const Arguments& a, const Device_Model& model, const Streams& io) {
    const std::unique_ptr<QFile> values_file = Open_Input(a.values, io);
    if (!values_file) return 1;
    std::unique_ptr<QFile> trace_file;
    std::optional<Trace_Reader> trace;
    if (!a.trace.isEmpty()) {
        trace_file = Open_Input(a.trace, io);
        if (!trace_file) return 1;
        trace.emplace(*trace_file, Trace_Reader_Options{a.skip_bad, 1024});
    }
    const auto trace_failed = [&] {
        std::fprintf(io.err, "ktconf replay: %s, %s\n", Shown_Path(a.trace).constData(),
                     trace->error().message.toLocal8Bit().constData());
        return 1;
    };

    // The run starts at the trace's first frame.
    std::optional<Can_Frame> frame;
    std::int64_t start = 0;
    if (trace) {
        Can_Frame f;
        const Trace_Reader::Status s = trace->Next(f);
        if (s == Trace_Reader::Status::Failed) return trace_failed();
        if (s == Trace_Reader::Status::Frame) {
            frame = f;
            start = f.time_us;
        }
    }
    const QByteArray iface = "can0";
    Transmit_Replay replay(model, start,
                           [&](const Can_Frame& f) { Put_Line(io.out, Format_Candump_Line(f, iface)); });
    for (const int k : replay.Unsendable()) {
        const Transmit_Rule& t = model.transmit[static_cast<std::size_t>(k)];
        std::fprintf(io.err,
                     "ktconf replay: transmit row %d has %d bytes, more than the 1785 a BAM carries; not sent\n",
                     t.row, t.num_byte);
    }

    Output_Values_Reader values(*values_file, model.output_size);
    std::optional<Value_Change> change;
    const auto next_change = [&]() -> bool {
        Value_Change c;
        const Output_Values_Reader::Status s = values.Next(c);
        if (s == Output_Values_Reader::Status::Failed) return false;
        change.reset();
        if (s == Output_Values_Reader::Status::Change) change = std::move(c);
        return true;
    };
    const auto values_failed = [&] {
        std::fprintf(io.err, "ktconf replay: %s, %s\n", Shown_Path(a.values).constData(),
                     values.error().message.toLocal8Bit().constData());
        return 1;
    };
    if (!next_change()) return values_failed();

    const std::optional<std::int64_t> end = a.duration_us ? std::optional(start + *a.duration_us) : std::nullopt;
    // Without --duration the run ends after the last input, so an input far
    // in the future would make it print frames without end: such inputs are
    // refused.
    const auto past_limit = [&](const QString& from, std::int64_t t) {
        std::fprintf(io.err,
                     "ktconf replay: %s: an entry %s s after the start lies past the %s s (24-hour) limit of a "
                     "run without --duration; give --duration S to replay the first S seconds\n",
                     Shown_Path(from).constData(), Format_Time(t - start).constData(),
                     Format_Time(Unbounded_Run_Limit_Us).constData());
        return 1;
    };
    std::int64_t last_input = start;
    std::int64_t trace_time = start;
    for (;;) {
        const std::optional<std::int64_t> value_time =
            change ? std::optional(start + change->time_us) : std::nullopt;
        const std::optional<std::int64_t> frame_time =
            frame ? std::optional(std::max(trace_time, frame->time_us)) : std::nullopt;
        const bool take_value = value_time && (!frame_time || *value_time <= *frame_time);
        const std::optional<std::int64_t> t = take_value ? value_time : frame_time;
        if (!t || (end && *t >= *end)) break;
        if (!end && *t - start > Unbounded_Run_Limit_Us) return past_limit(take_value ? a.values : a.trace, *t);
        last_input = *t;
        if (take_value) {
            replay.Set_Output(*t, change->offset, change->bytes);
            if (!next_change()) return values_failed();
        } else {
            trace_time = *t;
            frame->time_us = *t;
            replay.Observe(*frame);
            Can_Frame f;
            const Trace_Reader::Status s = trace->Next(f);
            if (s == Trace_Reader::Status::Failed) return trace_failed();
            frame.reset();
            if (s == Trace_Reader::Status::Frame) frame = f;
        }
    }
    const std::int64_t stop = end ? *end : std::max(start + 10000000, last_input + 1000000);
    replay.Run_Until(stop);
    std::fprintf(io.err, "%" PRIu64 " frames sent in %s s\n", replay.Frames_Sent(),
                 Format_Time(stop - start).constData());
    return 0;
}

}  // namespace

int Run_Replay(const QStringList& args, const Streams& io) {
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(Replay_Usage, io.out);
        std::fputs(Help, io.out);
        return 0;
    }
    const std::optional<Arguments> a = Parse(args, io);
    if (!a) return 2;
    const Configuration_Argument conf = Find_Configuration(a->dir, "replay", io);
    if (conf.paths.Is_Empty()) {
        return conf.status;
    }
    if (!a->csv.isEmpty() && Refuse_Shipped_Data(a->csv, "replay", io)) {
        return Exit_Failed;
    }
    const Result<Device_Model> model = Compile_Model(conf.paths);
    if (!model) {
        std::fprintf(io.err, "ktconf replay: %s\n", model.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (a->signal_values) return Run_Replay_Values(conf.paths, a->trace, a->csv, a->skip_bad, *model, io);
    return a->values.isEmpty() ? Run_Receive(*a, *model, io) : Run_Transmit(*a, *model, io);
}

}  // namespace kt::cli
