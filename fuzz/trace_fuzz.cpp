// Feeds arbitrary bytes to the trace reader, and the frames it yields to both
// halves of the replay on a small fixed configuration: a plain record, a
// PDU1 record, a record with TP and a time-out, one reaching past the input
// array; a timed, a BAM and a requested transmit record. The same bytes are
// also read as output array values. A reader that resumes from a saved
// position must yield the same frames as the first reader did from there.
#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"
#include "core/replay/device_model.hpp"
#include "core/replay/output_values.hpp"
#include "core/replay/receive_replay.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/replay/transmit_replay.hpp"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using namespace kt;

replay::Device_Model Fixed_Model() {
    Parameter_Record p;
    Set_Parameter_Defaults(p);
    p.J1939_ID = 5;
    p.Eth_NumByte_IN = 40;
    p.Eth_NumByte_OUT = 40;
    p.Rows_Received = 4;
    p.Rows_Sent = 3;
    Frame_Records f = Unused_Frame_Records();
    const auto rx = [&](int k, std::uint32_t id, int offset, int start, int count, bool tp,
                        std::uint32_t cancel) {
        Frame_Record& r = f.receive[static_cast<std::size_t>(k)];
        r.Identifier = id;
        r.Send_Period = 0;
        r.Cancel_Time = cancel;
        r.Data_Offset = static_cast<std::uint16_t>(offset);
        r.Start_Byte = static_cast<std::uint16_t>(start);
        r.Num_Byte = static_cast<std::uint16_t>(count);
        r.TP_Flag = tp ? 1 : 0;
    };
    rx(0, 0x00FEF100, 0, 0, 8, false, 0);
    rx(1, 0x00EF0010, 8, 2, 4, false, 500);
    rx(2, 0x00FECA03, 12, 2, 20, true, 1000);
    rx(3, 0x00FEE500, 30, 0, 300, true, 0);
    const auto tx = [&](int k, std::uint32_t id, std::uint32_t period, int offset, int count,
                        std::uint8_t modes) {
        Frame_Record& r = f.transmit[static_cast<std::size_t>(k)];
        r.Identifier = id;
        r.Send_Period = period;
        r.Data_Offset = static_cast<std::uint16_t>(offset);
        r.Num_Byte = static_cast<std::uint16_t>(count);
        r.TP_Flag = count > 8 ? 1 : 0;
        r.Mode_Flags = static_cast<std::uint8_t>(Mode_Transmit | modes);
    };
    tx(0, 0x18FF0080, 100, 0, 8, Mode_On_Timer | Mode_On_Data_Change);
    tx(1, 0x18FF0180, 0, 8, 20, Mode_On_Data_Change | Mode_On_Request);
    tx(2, 0x0CFF0281, 0, 28, 20, Mode_On_Request);
    Result<replay::Device_Model> m = replay::Model_From_Images({Build_Parameter_Image(p), Build_Frame_Image(f)});
    if (!m) std::abort();
    return *m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const replay::Device_Model model = Fixed_Model();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    for (const bool skip_bad : {false, true}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        replay::Trace_Reader reader(buffer, {skip_bad, 256});
        replay::Receive_Replay receive(model);
        std::optional<replay::Transmit_Replay> transmit;
        std::int64_t start = 0;
        replay::Can_Frame frame;
        std::vector<replay::Can_Frame> frames;
        std::vector<replay::Trace_Position> after;
        replay::Trace_Reader::Status status;
        while ((status = reader.Next(frame)) == replay::Trace_Reader::Status::Frame) {
            frames.push_back(frame);
            after.push_back(reader.Position());
            receive.Feed(frame, [&](const replay::Input_Change& c) {
                if (c.offset + static_cast<int>(c.after.size()) > model.input_size) std::abort();
            });
            if (!transmit) {
                start = frame.time_us;
                transmit.emplace(model, start, nullptr);
            }
            // The timers run only over the first seconds, so a time stamp far
            // in the future does not make the run endless.
            if (frame.time_us - start < 10000000) transmit->Observe(frame);
        }
        if (!frames.empty()) {
            const std::size_t k = frames.size() / 2;
            QBuffer again;
            again.setData(bytes);
            again.open(QIODevice::ReadOnly);
            if (!again.seek(after[k].offset)) std::abort();
            replay::Trace_Reader resumed(again, {skip_bad, 256}, after[k]);
            for (std::size_t j = k + 1; j < frames.size(); ++j) {
                replay::Can_Frame f;
                if (resumed.Next(f) != replay::Trace_Reader::Status::Frame || f.time_us != frames[j].time_us ||
                    f.id != frames[j].id || f.len != frames[j].len || f.data != frames[j].data)
                    std::abort();
            }
            replay::Can_Frame f;
            if (resumed.Next(f) != status) std::abort();
            if (status == replay::Trace_Reader::Status::Failed &&
                resumed.error().message != reader.error().message)
                std::abort();
        }
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    replay::Output_Values_Reader values(buffer, model.output_size);
    replay::Transmit_Replay transmit(model, 0, nullptr);
    replay::Value_Change change;
    while (values.Next(change) == replay::Output_Values_Reader::Status::Change) {
        if (change.time_us > 10000000) break;
        transmit.Set_Output(change.time_us, change.offset, change.bytes);
    }
    return 0;
}
