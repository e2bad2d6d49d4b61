#pragma once

#include "core/bus/bus_frame.hpp"
#include "core/common/result.hpp"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace kt::bus {

// A frame as a candump -L line, without the line end:
//   (1700000000.123456) can0 18FEF100#0102030405060708
// 11-bit frames take three hex digits, remote frames "#R", CAN FD frames
// "##" and a flags digit, error frames the error flag 20000000 in the
// identifier, as candump writes them.
QByteArray Candump_Line(const Bus_Frame& frame, const QByteArray& interface_name);

// The interface name a recording's lines carry: the name itself when it is
// one plain word, else its last path part ("can0" of
// "tcp://127.0.0.1:35468/can0"), else "can0".
QByteArray Recording_Interface_Name(const QString& interface);

// Writes everything received to a candump -L file as it arrives. Lines are
// kept in memory and written out at least once a second (and whenever a
// megabyte is waiting), so a program that dies loses at most the last
// second. The file is not written atomically: what was recorded before a
// loss must stay. Before each write the free space of the file's disk is
// looked at: when the write would leave less than `min_free_bytes`, the
// recording stops with an error and the file is closed whole.
class Candump_Recorder {
public:
    static constexpr std::int64_t Default_Min_Free_Bytes = 64LL * 1024 * 1024;
    static constexpr int Flush_ms = 1000;
    static constexpr qsizetype Max_Pending = 1024 * 1024;

    Candump_Recorder() = default;
    ~Candump_Recorder();
    Candump_Recorder(const Candump_Recorder&) = delete;
    Candump_Recorder& operator=(const Candump_Recorder&) = delete;

    // Creates (or empties) `path`. Fails when it cannot be written.
    Status Open(const QString& path, const QByteArray& interface_name,
                std::int64_t min_free_bytes = Default_Min_Free_Bytes);
    // Records the frames. Does nothing once stopped.
    void Write(std::span<const Bus_Frame> frames);
    // Writes out what waits when a second has passed since the last write;
    // call it now and then, also when no frames come.
    void Tick();
    // Writes out what waits and closes the file. The error of a failed
    // write, or of an earlier stop.
    Status Close();

    bool Recording() const { return file_.isOpen(); }
    // Why the recording stopped by itself (disk full, write failed).
    const std::optional<Error>& Stopped() const { return stopped_; }
    std::uint64_t Frames() const { return frames_; }
    std::int64_t Bytes_Written() const { return bytes_written_; }
    const QString& Path() const { return path_; }

private:
    void Flush();
    void Stop(Error why);

    QFile file_;
    QString path_;
    QByteArray interface_name_;
    QByteArray pending_;
    QElapsedTimer since_flush_;
    std::int64_t min_free_bytes_ = Default_Min_Free_Bytes;
    std::optional<Error> stopped_;
    std::uint64_t frames_ = 0;
    std::int64_t bytes_written_ = 0;
};

}  // namespace kt::bus
