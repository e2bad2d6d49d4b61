#include "core/bus/candump_recorder.hpp"

#include "core/replay/replay_report.hpp"

#include <QDir>
#include <QStorageInfo>
#include <QFileInfo>

#include <algorithm>

namespace kt::bus {

namespace {

constexpr char Upper[] = "0123456789ABCDEF";
constexpr std::uint32_t Error_Flag = 0x20000000;

void Put_Hex(QByteArray& line, std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) line += Upper[(value >> shift) & 0xF];
}

}  // namespace

QByteArray Candump_Line(const Bus_Frame& f, const QByteArray& interface_name) {
    QByteArray line;
    line.reserve(48 + 2 * f.len);
    line += '(' + replay::Format_Time(f.time_us) + ") " + interface_name + ' ';
    if (f.kind == Bus_Frame::Kind::Error) {
        Put_Hex(line, Error_Flag | (f.id & 0x1FFFFFFF), 8);
    } else if (f.extended) {
        Put_Hex(line, f.id & 0x1FFFFFFF, 8);
    } else {
        Put_Hex(line, f.id & 0x7FF, 3);
    }
    line += '#';
    if (f.kind == Bus_Frame::Kind::Remote) {
        line += 'R';
        return line;
    }
    if (f.fd && f.kind == Bus_Frame::Kind::Data) {
        line += '#';
        line += Upper[(f.bitrate_switch ? 1 : 0) | (f.error_state ? 2 : 0)];
    }
    const int len = f.fd ? f.len : std::min<int>(f.len, 8);
    for (int i = 0; i < len; ++i) {
        const std::uint8_t b = f.data[static_cast<std::size_t>(i)];
        line += Upper[b >> 4];
        line += Upper[b & 0xF];
    }
    return line;
}

QByteArray Recording_Interface_Name(const QString& interface) {
    const auto plain = [](const QString& s) {
        if (s.isEmpty() || s.size() > 32) return false;
        for (const QChar c : s) {
            if (c.unicode() <= ' ' || c.unicode() > '~' || c == '/' || c == ':' || c == '(' || c == ')' ||
                c == '#')
                return false;
        }
        return true;
    };
    if (plain(interface)) return interface.toLatin1();
    const QString last = interface.section(QLatin1Char('/'), -1);
    if (plain(last)) return last.toLatin1();
    return "can0";
}

Candump_Recorder::~Candump_Recorder() {
    (void)Close();
}

Status Candump_Recorder::Open(const QString& path, const QByteArray& interface_name,
                              std::int64_t min_free_bytes) {
    (void)Close();
    stopped_.reset();
    frames_ = 0;
    bytes_written_ = 0;
    path_ = path;
    interface_name_ = interface_name;
    min_free_bytes_ = min_free_bytes;
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return Error(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file_.errorString()),
            Error_Kind::Write_Failed);
    }
    since_flush_.start();
    return {};
}

void Candump_Recorder::Write(std::span<const Bus_Frame> frames) {
    if (!Recording()) return;
    for (const Bus_Frame& f : frames) {
        pending_ += Candump_Line(f, interface_name_);
        pending_ += '\n';
    }
    frames_ += frames.size();
    if (pending_.size() >= Max_Pending) Flush();
    Tick();
}

void Candump_Recorder::Tick() {
    if (Recording() && since_flush_.hasExpired(Flush_ms)) Flush();
}

void Candump_Recorder::Flush() {
    since_flush_.restart();
    if (pending_.isEmpty() || !Recording()) return;
    const QStorageInfo disk(QFileInfo(file_).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() - pending_.size() < min_free_bytes_) {
        pending_.clear();
        Stop(Error(QStringLiteral("The disk of %1 is nearly full: the recording stopped after %2 bytes")
                       .arg(QDir::toNativeSeparators(path_))
                       .arg(bytes_written_),
                   Error_Kind::Write_Failed));
        return;
    }
    const qint64 written = file_.write(pending_);
    if (written != pending_.size()) {
        pending_.clear();
        Stop(Error(QStringLiteral("%1 could not be written: %2")
                       .arg(QDir::toNativeSeparators(path_), file_.errorString()),
                   Error_Kind::Write_Failed));
        return;
    }
    bytes_written_ += written;
    pending_.clear();
}

void Candump_Recorder::Stop(Error why) {
    stopped_ = std::move(why);
    file_.close();
}

Status Candump_Recorder::Close() {
    if (Recording()) {
        Flush();
        if (Recording()) {
            if (!file_.flush()) Stop(Error(file_.errorString(), Error_Kind::Write_Failed));
            file_.close();
        }
    }
    if (stopped_) return *stopped_;
    return {};
}

}  // namespace kt::bus
