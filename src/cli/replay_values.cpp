/*
 * Turns a replayed trace into the values its captured receive signals would take. Signal_Values
 * loads the data map and the signal map once, keeps pointers to the fully captured input signals,
 * and indexes each receive rule of the device model by its row. Read joins a signal with the
 * replay's input array and with whether that row's rule is live. Run_Replay_Values feeds each
 * frame to a Receive_Replay and writes a CSV line only when the shown values differ from the last
 * line written. It commits the CSV only after the whole trace is read, then prints the values at
 * the end.
 */
#include "cli/replay_values.hpp"

#include "core/j1939/data_map.hpp"
#include "core/replay/replay_report.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/texts/text_table.hpp"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace kt::cli {

namespace {

// A CSV field, quoted when it holds a comma, a quote or a line break.
QByteArray Csv_Field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        // Quotes are doubled before the field is wrapped, so the text a"b,c becomes "a""b,c".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// What a signal shows in a value column: the value when valid, else the state
// (with the raw value for a reserved one).
QString Shown_Value(const sig::Signal_Reading& r) {
    if (r.state == sig::Value_State::Valid) return r.value_text;
    // A reserved reading with raw text 255 shows as "255 reserved"; any other state that is not
    // valid shows only its state word.
    if (r.state == sig::Value_State::Reserved) return r.raw_text + QStringLiteral(" reserved");
    return sig::State_Word(r.state);
}

}  // namespace

Signal_Values::Signal_Values(const Configuration_Paths& paths, const replay::Device_Model& model,
                             const char* command, const Streams& io) {
    Text_Table texts;
    texts.Load_Default_Texts();
    const j1939::Data_Map map = j1939::Load_Data_Map(paths, texts);
    placed_ = sig::Load_Signal_Map(paths.Folder, map);
    for (const sig::Signal_Hint& h : placed_.hints) {
        std::fprintf(io.err, "ktconf %s: %s\n", command, sig::Hint_English(h).toUtf8().constData());
    }
    // shown_ points into placed_.input, so placed_ must not be reassigned after this loop; the
    // deleted copy operations stop a copy from pointing into another object's vector.
    for (const sig::Placed_Signal& s : placed_.input) {
        // Only fully captured signals are shown; Partly captured ones are left out.
        if (s.capture == sig::Capture::Captured) shown_.push_back(&s);
    }
    for (std::size_t k = 0; k < model.receive.size(); ++k) {
        // emplace leaves an existing key alone, so if two receive rules share a row, the first
        // rule's index is kept.
        rule_of_row_.emplace(model.receive[k].row, static_cast<int>(k));
    }
}

sig::Signal_Reading Signal_Values::Read(const sig::Placed_Signal& s, const replay::Receive_Replay& replay) const {
    const auto it = rule_of_row_.find(s.row);
    // A signal whose row has no rule in the model, or whose rule is not Live, is read as not
    // received.
    const bool received = it != rule_of_row_.end() && replay.State(it->second) == replay::Rule_State::Live;
    return sig::Read_Signal(s, replay.Input(), received);
}

void Signal_Values::Print(const replay::Receive_Replay& replay, std::FILE* out) const {
    std::fputs("row\tmessage\tsignal\traw\tvalue\tunit\tstate\n", out);
    for (const sig::Placed_Signal* s : shown_) {
        const sig::Signal_Reading r = Read(*s, replay);
        const QString dash = QStringLiteral("-");
        // An empty raw or value text prints as -.
        QByteArray line = QByteArray::number(s->row) + '\t' + Tab_Cell(s->message) + '\t' + Tab_Cell(s->name) +
                          '\t' + Tab_Cell(r.raw_text.isEmpty() ? dash : r.raw_text) + '\t' +
                          Tab_Cell(r.value_text.isEmpty() ? dash : r.value_text) + '\t' + Tab_Cell(s->unit) +
                          '\t' + Tab_Cell(sig::State_Word(r.state)) + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), out);
    }
}

int Run_Replay_Values(const Configuration_Paths& paths, const QString& trace, const QString& csv_path,
                      bool skip_bad, const replay::Device_Model& model, const Streams& io) {
    const Signal_Values values(paths, model, "replay", io);
    const std::vector<const sig::Placed_Signal*>& shown = values.Shown();

    const Result<std::unique_ptr<QFile>> file = Open_Stream_Input(trace);
    if (!file) {
        std::fprintf(io.err, "ktconf replay: cannot read %s\n", Shown_Path(trace).constData());
        return 1;
    }

    replay::Receive_Replay replay(model);
    // The lambda holds replay by reference, so each call reads the replay's state at that moment.
    const auto reading = [&](const sig::Placed_Signal& s) { return values.Read(s, replay); };

    std::unique_ptr<QSaveFile> csv;
    // last_line starts empty, so with at least one shown signal the first check always writes.
    // With none, every check compares two empty lines and only the header is written.
    std::vector<QString> last_line;
    if (!csv_path.isEmpty()) {
        csv = std::make_unique<QSaveFile>(csv_path);
        if (!csv->open(QIODevice::WriteOnly)) {
            std::fprintf(io.err, "ktconf replay: cannot write %s\n", Shown_Path(csv_path).constData());
            return 1;
        }
        QByteArray header = "time";
        for (const sig::Placed_Signal* s : shown) {
            // A signal in row 3, message EEC1, signal Speed, unit rpm gets the title row 3
            // EEC1.Speed [rpm].
            QString title = QStringLiteral("row %1 %2.%3").arg(s->row).arg(s->message, s->name);
            if (!s->unit.isEmpty()) title += QStringLiteral(" [%1]").arg(s->unit);
            header += ',' + Csv_Field(title);
        }
        csv->write(header + "\r\n");
    }
    // One CSV line each time a value shown changes: after each frame, and at
    // the moment a time-out clears a row.
    const auto write_if_changed = [&](std::int64_t time_us) {
        // Without --csv the lambda returns before reading any signal.
        if (!csv) return;
        std::vector<QString> line;
        line.reserve(shown.size());
        for (const sig::Placed_Signal* s : shown) line.push_back(Shown_Value(reading(*s)));
        if (line == last_line) return;
        QByteArray text = replay::Format_Time(time_us);
        for (const QString& v : line) text += ',' + Csv_Field(v);
        csv->write(text + "\r\n");
        last_line = std::move(line);
    };
    const replay::Change_Sink sink = [&](const replay::Input_Change& change) {
        // Only cleared changes write here, stamped with the time-out's own time; other changes are
        // caught by the check after the frame is fed.
        if (change.cleared) write_if_changed(change.time_us);
    };

    replay::Trace_Reader reader(**file, replay::Trace_Reader_Options{skip_bad, 1024});
    replay::Can_Frame frame;
    replay::Trace_Reader::Status status;
    while ((status = reader.Next(frame)) == replay::Trace_Reader::Status::Frame) {
        replay.Feed(frame, sink);
        write_if_changed(replay.Now());
    }
    // Returning here leaves the QSaveFile uncommitted, so its destructor discards what was written
    // and the file at csv_path stays as it was.
    if (status == replay::Trace_Reader::Status::Failed) {
        std::fprintf(io.err, "ktconf replay: %s, %s\n", Shown_Path(trace).constData(),
                     reader.error().message.toLocal8Bit().constData());
        return 1;
    }
    if (csv && !csv->commit()) {
        std::fprintf(io.err, "ktconf replay: cannot write %s\n", Shown_Path(csv_path).constData());
        return 1;
    }
    // Print runs after the last frame, so the table shows the values at the end of the trace.
    values.Print(replay, io.out);
    return 0;
}

}  // namespace kt::cli
