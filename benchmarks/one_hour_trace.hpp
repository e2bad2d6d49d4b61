// A one-hour trace of a loaded 250 kbit/s J1939 bus, generated line by
// line as a reader asks for it (no trace in memory or on disk), and a
// configuration with a full receive table over it; shared by the
// benchmarks that read traces.
#pragma once

#include "core/compiler/compile.hpp"
#include "core/replay/device_model.hpp"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstring>
#include <string>

namespace kt::bench {

inline constexpr std::int64_t Trace_Seconds = 3600;
inline constexpr std::int64_t Frame_Gap_Us = 540;  // 1852 frames a second
inline constexpr int Messages = 54;                // cyclic messages on the bus

// A candump -L trace written on demand. Most frames are cyclic PGNs from
// several senders with changing data; once a second a 20-byte DM1 goes out
// as a BAM (TP.CM and three TP.DT).
class Generated_Trace : public QIODevice {
public:
    Generated_Trace() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    std::int64_t Frames() const { return frame_; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 maxlen) override {
        qint64 done = 0;
        while (done < maxlen) {
            if (pending_at_ == pending_.size()) {
                if (!Next_Line()) break;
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

    bool Next_Line() {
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
// from its sender, plus DM1 by TP; time-outs on. Written as the documents
// of a configuration folder.
inline void Write_Loaded_Configuration(const kt::Configuration_Paths& paths) {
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
}

// The model of that configuration, compiled in memory.
inline kt::replay::Device_Model Loaded_Model() {
    QTemporaryDir dir;
    const kt::Configuration_Paths paths(dir.path());
    Write_Loaded_Configuration(paths);
    kt::Result<kt::replay::Device_Model> model = kt::replay::Compile_Model(paths);
    if (!model) std::abort();
    return *model;
}

inline long Max_Rss_Kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace kt::bench
