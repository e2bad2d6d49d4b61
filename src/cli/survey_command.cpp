// ktconf survey: what is on a bus, from a trace: one line per parameter
// group seen, and with a configuration the receive rows that take them and
// those that nothing fills; or, with --claims, the address claims.
#include "cli/commands.hpp"

#include "core/common/product.hpp"
#include "core/j1939/data_map.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/survey/address_claims.hpp"
#include "core/survey/bus_survey.hpp"
#include "core/survey/row_match.hpp"
#include "core/survey/survey_text.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>

#include <cinttypes>
#include <memory>
#include <optional>

namespace kt::cli {

namespace {

using namespace kt::replay;
using namespace kt::survey;

// Printed to standard error with status 2 for a wrong number of plain arguments, and to standard
// output before Help for --help.
constexpr const char* Survey_Usage =
    "Usage: ktconf survey TRACE [CONFIG] [--skip-bad] [--claims]\n"
    "       ktconf survey --help\n";

constexpr const char* Help =
    "\n"
    "Lists what a CAN trace holds, read as ktconf replay reads it (candump or\n"
    "Vector ASC, the same limits and --skip-bad; TRACE may be - for standard\n"
    "input). One tab-separated line per parameter group, source and\n"
    "destination seen, sorted by PGN then source address:\n"
    "  pgn dp sa da acronym count period_ms jitter_ms length transport first last row\n"
    "da is the destination of PDU1 groups and RTS/CTS messages, - otherwise.\n"
    "A message rebuilt from a BAM or an RTS/CTS session between any two nodes\n"
    "counts once, with its full length; transport says how it came (-, bam,\n"
    "rts/cts, joined by + when mixed). period_ms is the median interval,\n"
    "jitter_ms the largest distance of an interval from it; length is the\n"
    "data length (min-max when it varies); first and last are seconds from\n"
    "the trace's first frame.\n"
    "\n"
    "With CONFIG (compiled in memory, as replay does), row names the receive\n"
    "rows that take the group's messages, and lines beginning with # follow\n"
    "the table: the receive rows nothing in the trace fills and why, the\n"
    "requests (PGN 59904) seen, and the configuration's hints.\n"
    "\n"
    "--claims prints the address claims (PGN 60928) instead, one line per\n"
    "claim in time order, with the fields of the NAME:\n"
    "  sa name_hex identity manufacturer ecu_instance function_instance function\n"
    "  vehicle_system vehicle_system_instance industry_group arbitrary_address\n"
    "then # lines for an address claimed by more than one NAME, a claim of\n"
    "the configuration's J1939_ID, and each NAME that could not claim (254).\n"
    "\n"
    "A summary goes to standard error. Exit status: 0 done, 1 the trace or the\n"
    "configuration could not be read or is malformed, 2 wrong arguments.\n";

// The parsed command line; config is filled only when a second plain argument names a
// configuration that resolves.
struct Arguments {
    QString trace;
    Configuration_Paths config;  // resolved; empty without
    bool skip_bad = false;
    bool claims = false;
};

// On failure this returns nullopt and sets status to the exit code; on success status is left as
// it was. Options may come anywhere among the plain arguments.
std::optional<Arguments> Parse(const QStringList& args, const Streams& io, int& status) {
    Arguments a;
    QStringList plain;
    for (const QString& arg : args) {
        if (arg == "--skip-bad") {
            a.skip_bad = true;
        } else if (arg == "--claims") {
            a.claims = true;
        } else if (arg.startsWith("--")) {
            std::fprintf(io.err, "ktconf survey: unknown option '%s'\n", arg.toLocal8Bit().constData());
            status = 2;
            return std::nullopt;
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.isEmpty() || plain.size() > 2) {
        std::fputs(Survey_Usage, io.err);
        status = 2;
        return std::nullopt;
    }
    a.trace = plain[0];
    if (plain.size() == 2) {
        // The configuration is resolved here, so a bad CONFIG fails before the trace is opened.
        const Configuration_Argument conf = Find_Configuration(plain[1], "survey", io);
        if (conf.paths.Is_Empty()) {
            status = conf.status;
            return std::nullopt;
        }
        a.config = conf.paths;
    }
    return a;
}

std::unique_ptr<QFile> Open_Trace(const QString& path, const Streams& io) {
    Result<std::unique_ptr<QFile>> file = Open_Stream_Input(path);
    if (!file) {
        std::fprintf(io.err, "ktconf survey: cannot read %s\n", Shown_Path(path).constData());
        return nullptr;
    }
    // The file is moved out of the Result so that the caller owns it; nullptr means the error is
    // already printed.
    return std::move(*file);
}

// Completes the summary line that the caller leaves open with "; ", so it always ends that line.
void Print_Skipped(const Trace_Counts& c, std::FILE* to) {
    std::fprintf(to,
                 "skipped: %" PRIu64 " 11-bit, %" PRIu64 " remote, %" PRIu64 " CAN FD, %" PRIu64
                 " error frames, %" PRIu64 " malformed lines, %" PRIu64 " comment lines\n",
                 c.standard, c.remote, c.fd, c.error_frames, c.bad_lines, c.comments);
}

void Print_Hints(const Configuration_Paths& config, std::FILE* out) {
    Text_Table texts;
    texts.Load_Default_Texts();
    // The data map is loaded again from the configuration's files, apart from the compiled model.
    const j1939::Data_Map map = j1939::Load_Data_Map(config, texts);
    for (const j1939::Hint& hint : map.hints) {
        // Any table other than Receive is named with the send frame file.
        const char* document = hint.table == j1939::Table::Receive ? product::Receive_Frame_File_Name
                                                                   : product::Send_Frame_File_Name;
        std::fprintf(out, "# hint: %s row %d: %s\n", document, hint.row,
                     j1939::Hint_Text(hint, texts).toUtf8().constData());
    }
}

// Reads the whole trace before printing anything, so a read failure leaves standard output empty.
int Run_Table(Trace_Reader& reader, const Arguments& a, const std::optional<Device_Model>& model,
              const Streams& io) {
    Bus_Survey survey;
    Can_Frame frame;
    Trace_Reader::Status status;
    while ((status = reader.Next(frame)) == Trace_Reader::Status::Frame) survey.Feed(frame);
    if (status == Trace_Reader::Status::Failed) {
        std::fprintf(io.err, "ktconf survey: %s, %s\n", Shown_Path(a.trace).constData(),
                     reader.error().message.toLocal8Bit().constData());
        return 1;
    }
    const std::vector<const Survey_Group*> groups = survey.Groups();
    const std::vector<Survey_Request> requests = survey.Requests();
    // Without a configuration, an empty rule span and a device address of -1 are passed, and the
    // unfilled-row and hint lines are skipped.
    const std::span<const Receive_Rule> rules =
        model ? std::span<const Receive_Rule>(model->receive) : std::span<const Receive_Rule>();
    const int device = model ? model->device_address : -1;
    Put_Line(io.out, Survey_Header);
    for (const Survey_Group* g : groups) {
        const std::vector<int> rows = Rows_Taking(rules, device, *g);
        Put_Line(io.out, Format_Group_Line(*g, rows));
    }
    if (model) {
        for (const Unfilled_Row& u : Unfilled_Rows(rules, device, groups, requests))
            Put_Line(io.out, Format_Unfilled_Line(u));
    }
    // Request lines are printed whether or not a configuration was given.
    for (const Survey_Request& q : requests) Put_Line(io.out, Format_Request_Line(q));
    if (model) Print_Hints(a.config, io.out);
    // The summary is left open with "; " for Print_Skipped to finish.
    std::fprintf(io.err,
                 "%" PRIu64 " frames, %zu groups, %" PRIu64 " TP messages (%" PRIu64 " sessions dropped); ",
                 survey.Frames(), groups.size(), survey.Tp().Completed(), survey.Tp().Dropped());
    Print_Skipped(reader.Counts(), io.err);
    return 0;
}

// Prints the header and each claim line as the claim arrives, so claims read before a failure stay
// on standard output while the error goes to standard error.
int Run_Claims(Trace_Reader& reader, const Arguments& a, const std::optional<Device_Model>& model,
               const Streams& io) {
    Claim_Watch watch;
    Put_Line(io.out, Claims_Header);
    Can_Frame frame;
    Claim claim;
    std::uint64_t claims = 0;
    Trace_Reader::Status status;
    while ((status = reader.Next(frame)) == Trace_Reader::Status::Frame) {
        // Feed returns false for frames that carry no claim; claim is used only when it returns
        // true.
        if (!watch.Feed(frame, claim)) continue;
        ++claims;
        Put_Line(io.out, Format_Claim_Line(claim));
    }
    if (status == Trace_Reader::Status::Failed) {
        std::fprintf(io.err, "ktconf survey: %s, %s\n", Shown_Path(a.trace).constData(),
                     reader.error().message.toLocal8Bit().constData());
        return 1;
    }
    // NAMEs print as sixteen lowercase hex digits, zero-padded on the left; 0x1a prints as
    // 000000000000001a.
    const auto hex = [](std::uint64_t name) {
        return QByteArray::number(static_cast<qulonglong>(name), 16).rightJustified(16, '0');
    };
    // One line per conflicting address, listing every NAME seen claiming it.
    for (const auto& [sa, names] : watch.Conflicts()) {
        QByteArray line =
            "# address " + QByteArray::number(sa) + " claimed by " + QByteArray::number(names.size()) + " NAMEs:";
        for (const std::uint64_t n : names) line += " " + hex(n);
        Put_Line(io.out, line);
    }
    // A negative device_address, like a missing model, skips this check.
    if (model && model->device_address >= 0) {
        const auto it = watch.Names().find(static_cast<std::uint8_t>(model->device_address));
        if (it != watch.Names().end()) {
            QByteArray line = "# address " + QByteArray::number(model->device_address) +
                              " is the configuration's own J1939_ID, claimed by:";
            for (const std::uint64_t n : it->second) line += " " + hex(n);
            Put_Line(io.out, line);
        }
    }
    // Each NAME recorded under Null_Address gets its own cannot-claim line.
    if (const auto it = watch.Names().find(Null_Address); it != watch.Names().end()) {
        for (const std::uint64_t n : it->second) Put_Line(io.out, "# cannot claim: " + hex(n));
    }
    // The frame count comes from the reader's counts, not from a Bus_Survey as in Run_Table.
    std::fprintf(io.err, "%" PRIu64 " frames, %" PRIu64 " address claims; ", reader.Counts().frames, claims);
    Print_Skipped(reader.Counts(), io.err);
    return 0;
}

}  // namespace

int Run_Survey(const QStringList& args, const Streams& io) {
    // Help is checked before parsing, so --help or -h anywhere prints the help and exits 0, even
    // beside an unknown option.
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(Survey_Usage, io.out);
        std::fputs(Help, io.out);
        return 0;
    }
    int status = 0;
    const std::optional<Arguments> a = Parse(args, io, status);
    // status holds the code Parse chose: 2 for wrong arguments, or the configuration lookup's own
    // status.
    if (!a) return status;
    std::optional<Device_Model> model;
    if (!a->config.Is_Empty()) {
        // The model is compiled before the trace is opened, so a compile error exits 1 without
        // reading the trace.
        Result<Device_Model> compiled = Compile_Model(a->config);
        if (!compiled) {
            std::fprintf(io.err, "ktconf survey: %s\n", compiled.error().message.toLocal8Bit().constData());
            return 1;
        }
        model = std::move(*compiled);
    }
    const std::unique_ptr<QFile> file = Open_Trace(a->trace, io);
    if (!file) return 1;
    // These are the same Trace_Reader_Options values that Run_Replay_Values passes, so both
    // commands read a trace alike.
    Trace_Reader reader(*file, Trace_Reader_Options{a->skip_bad, 1024});
    // Only one of the two runs reads the trace; --claims replaces the table rather than adding to
    // it.
    return a->claims ? Run_Claims(reader, *a, model, io) : Run_Table(reader, *a, model, io);
}

}  // namespace kt::cli
