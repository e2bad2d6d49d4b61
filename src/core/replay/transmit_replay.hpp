#pragma once

#include "core/replay/can_frame.hpp"
#include "core/replay/device_model.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <span>
#include <vector>

namespace kt::replay {

inline constexpr std::int64_t Bam_Packet_Gap_Us = 50000;  // TP.CM to TP.DT and between TP.DT

// The transmit half of the device: output array values and requests in,
// frames out, in time order.
//
// A record is sent
//  - every Send_Period ms from the start when On_Timer is set (a period of
//    0 sends nothing);
//  - when a write changes its bytes and On_Data_Change is set (the array
//    starts as zeros);
//  - when a Request (PGN 59904) for its PGN addressed to its SA or to 255
//    is observed and On_Request is set.
// Up to 8 bytes go in one frame of that length with the record's
// identifier. More go as a BAM: TP.CM at once, then the TP.DT packets
// 50 ms apart, carrying the bytes as they were when the send began. One
// sender runs one BAM at a time: a record due meanwhile waits and is sent
// once, with its bytes of that later time. A record of more than 1785
// bytes cannot be sent and is listed by Unsendable().
class Transmit_Replay {
public:
    using Frame_Sink = std::function<void(const Can_Frame&)>;

    Transmit_Replay(const Device_Model& model, std::int64_t start_us, Frame_Sink sink);

    // Sends everything due before time_us. Time never runs backwards: an
    // input stamped earlier than the latest counts at the latest time.
    void Run_Until(std::int64_t time_us);
    // Writes bytes at an offset of the output array at time_us (bytes
    // outside the array are ignored).
    void Set_Output(std::int64_t time_us, int offset, std::span<const std::uint8_t> bytes);
    // A frame seen on the bus at its time: Requests are answered.
    void Observe(const Can_Frame& frame);

    const std::vector<std::uint8_t>& Output() const { return output_; }
    const std::vector<int>& Unsendable() const { return unsendable_; }  // indexes into Model().transmit
    const Device_Model& Model() const { return model_; }
    std::uint64_t Frames_Sent() const { return sent_; }

private:
    enum class Kind { Timer, Bam_Packet, Bam_Start };
    struct Event {
        std::int64_t time;
        std::uint64_t order;
        Kind kind;
        int index;  // Timer: rule; Bam_*: sender address
        bool operator>(const Event& o) const { return time != o.time ? time > o.time : order > o.order; }
    };
    struct Bam {
        bool busy = false;
        int rule = -1;
        int next = 1;
        int packets = 0;
        std::vector<std::uint8_t> data;
        std::vector<int> waiting;  // rules due while busy, each once
    };

    void Schedule(std::int64_t time, Kind kind, int index);
    void Send(int rule, std::int64_t time);
    void Start_Bam(int rule, std::int64_t time);
    void Put_Frame(std::uint32_t id, std::span<const std::uint8_t> data, std::int64_t time);
    std::vector<std::uint8_t> Bytes_Of(int rule) const;

    Device_Model model_;
    Frame_Sink sink_;
    std::vector<std::uint8_t> output_;
    std::priority_queue<Event, std::vector<Event>, std::greater<>> events_;
    std::uint64_t order_ = 0;
    std::array<Bam, 256> bams_;
    std::vector<int> unsendable_;
    std::uint64_t sent_ = 0;
    std::int64_t now_ = 0;  // never runs backwards: earlier inputs count at this time
};

}  // namespace kt::replay
