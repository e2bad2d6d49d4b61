// Replay speed: one hour of a loaded 250 kbit/s J1939 bus (about 1850
// frames a second), generated line by line as the replay reads it, so no
// trace is held in memory or on disk. The floor is the same trace pulled
// through the line reader alone; the replay adds parsing, matching,
// transport protocol reassembly and time-outs on top of it.
#include "core/compiler/compile.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/line_reader.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr std::int64_t Trace_Seconds = 3600;
constexpr std::int64_t Frame_Gap_Us = 540;  // 1852 frames a second
constexpr int Messages = 54;                // cyclic messages on the bus

// A candump -L trace written on demand. Most frames are cyclic PGNs from
// several senders with changing data; once a second a 20-byte DM1 goes out
// as a BAM (TP.CM and three TP.DT).
class Generated_Trace : public QIODevice {
public:
    Generated_Trace() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    std::int64_t frames() const { return frame_; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 maxlen) override {
        qint64 done = 0;
        while (done < maxlen) {
            if (pending_at_ == pending_.size()) {
                if (!next_line()) break;
            }
            const auto n = std::min<qint64>(maxlen - done, static_cast<qint64>(pending_.size() - pending_at_));
            std::memcpy(data + done, pending_.data() + pending_at_, static_cast<std::size_t>(n));
            pending_at_ += static_cast<std::size_t>(n);
            done += n;
        }
        return done == 0 ? -1 : done;
    }

private:
    static void Put_Hex(std::string& s, std::uint32_t v, int digits) {
        static const char Hex[] = "0123456789ABCDEF";
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) s += Hex[(v >> shift) & 0xF];
    }
    static void Put_Decimal(std::string& s, std::int64_t v, int width) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0 || n < width);
        while (n > 0) s += digits[--n];
    }

    bool next_line() {
        const std::int64_t t = frame_ * Frame_Gap_Us;
        if (t >= Trace_Seconds * 1000000) return false;
        std::uint32_t id = 0;
        std::array<std::uint8_t, 8> data{};
        const std::int64_t in_second = frame_ % 1852;
        if (in_second < 4) {
            // DM1 from SA 0 by BAM: 20 bytes, three packets.
            if (in_second == 0) {
                id = 0x1CECFF00;
                data = {32, 20, 0, 3, 0xFF, 0xCA, 0xFE, 0x00};
            } else {
                id = 0x1CEBFF00;
                data.fill(static_cast<std::uint8_t>(frame_ / 1852));
                data[0] = static_cast<std::uint8_t>(in_second);
            }
        } else {
            const int m = static_cast<int>(frame_ % Messages);
            const std::uint32_t pgn = 0xFE00 + static_cast<std::uint32_t>(m) * 3;
            id = (6u << 26) | (pgn << 8) | static_cast<std::uint32_t>(m % 4);
            for (int i = 0; i < 8; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 17 + m);
            data[0] = static_cast<std::uint8_t>(frame_ >> 6);  // changes now and then
        }
        pending_.clear();
        pending_at_ = 0;
        pending_ += '(';
        Put_Decimal(pending_, 1700000000 + t / 1000000, 1);
        pending_ += '.';
        Put_Decimal(pending_, t % 1000000, 6);
        pending_ += ") can0 ";
        Put_Hex(pending_, id, 8);
        pending_ += '#';
        for (std::uint8_t b : data) Put_Hex(pending_, b, 2);
        pending_ += '\n';
        ++frame_;
        return true;
    }

    std::string pending_;
    std::size_t pending_at_ = 0;
    std::int64_t frame_ = 0;
};

// 62 receive rows (the most the table holds): every third generated PGN
// from its sender, plus DM1 by TP; time-outs on.
kt::replay::Device_Model Loaded_Model() {
    QTemporaryDir dir;
    const kt::Configuration_Paths paths(dir.path());
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
    };
    write(paths.ParGen,
          "<Par_Gen><Eth_NumByte_IN>496</Eth_NumByte_IN><Can_TimeOut>1</Can_TimeOut>"
          "<J1939_ID>5</J1939_ID></Par_Gen>");
    QByteArray rows = "<Receive_J1939>";
    rows += "<row DataPage=\"0\" PGN=\"0xFECA\" SA=\"0\" TP=\"Y\" TP_Start=\"2\" TP_NByte=\"12\" Delete=\"Y\"/>";
    for (int r = 0; r < 61; ++r) {
        const int m = r % Messages;
        rows += "<row DataPage=\"0\" PGN=\"" + QByteArray::number(0xFE00 + m * 3) + "\" SA=\"" +
                QByteArray::number(r < Messages ? m % 4 : 9) + "\" TP=\"N\" TP_Start=\"" +
                QByteArray::number(r % 4) + "\" TP_NByte=\"4\" Delete=\"Y\"/>";
    }
    write(paths.Receive_Frame, rows + "</Receive_J1939>");
    kt::Result<kt::replay::Device_Model> model = kt::replay::Compile_Model(dir.path());
    if (!model) std::abort();
    return *model;
}

long Max_Rss_Kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Floor_Line_Reader(benchmark::State& state) {
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Line_Reader lines(trace, 1024);
        std::string_view line;
        std::int64_t n = 0;
        while (lines.next(line) == kt::replay::Line_Reader::Status::Line) ++n;
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(BM_Floor_Line_Reader)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Replay_One_Hour(benchmark::State& state) {
    const kt::replay::Device_Model model = Loaded_Model();
    for (auto _ : state) {
        Generated_Trace trace;
        kt::replay::Trace_Reader reader(trace);
        kt::replay::Receive_Replay replay(model);
        std::uint64_t changes = 0;
        const kt::replay::Change_Sink sink = [&](const kt::replay::Input_Change&) { ++changes; };
        kt::replay::Can_Frame frame;
        while (reader.next(frame) == kt::replay::Trace_Reader::Status::Frame) replay.feed(frame, sink);
        const auto frames = static_cast<double>(reader.counts().frames);
        state.counters["frames"] = frames;
        state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["changes"] = static_cast<double>(changes);
        state.counters["tp_messages"] = static_cast<double>(replay.tp().completed());
        state.counters["max_rss_kb"] = static_cast<double>(Max_Rss_Kb());
    }
}
BENCHMARK(BM_Replay_One_Hour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
