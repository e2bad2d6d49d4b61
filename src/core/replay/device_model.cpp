#include "core/replay/device_model.hpp"

#include "core/compiler/frame_image.hpp"
#include "core/compiler/le_writer.hpp"
#include "core/j1939/identifier.hpp"

#include <algorithm>

namespace kt::replay {

namespace {

// Field offsets of the parameter image that the model reads.
constexpr int J1939_ID_Offset = 28;
constexpr int Eth_NumByte_IN_Offset = 116;
constexpr int Eth_NumByte_OUT_Offset = 120;
constexpr int Rows_Received_Offset = 144;
constexpr int Rows_Sent_Offset = 148;
constexpr int Can_Flags_Offset = 152;

int Array_Size(std::uint32_t stored) {
    const auto value = static_cast<std::int32_t>(stored);
    return std::clamp(value, 0, Max_Array_Size);
}

int Used(std::uint32_t rows) {
    return static_cast<int>(std::min<std::uint32_t>(rows, Frame_Records_Max));
}

}  // namespace

Result<Device_Model> Model_From_Images(const Compiled_Images& images) {
    if (images.bank1.size() != Parameter_Image_Size || images.bank2.size() != Frame_Image_Size) {
        return Error{QStringLiteral("the images do not have their fixed sizes (%1 and %2 bytes)")
                         .arg(Parameter_Image_Size)
                         .arg(Frame_Image_Size)};
    }
    const QByteArray& p = images.bank1;
    const QByteArray& f = images.bank2;
    Device_Model m;
    m.input_size = Array_Size(Get_U32(p, Eth_NumByte_IN_Offset));
    m.output_size = Array_Size(Get_U32(p, Eth_NumByte_OUT_Offset));
    const auto address = static_cast<std::int32_t>(Get_U32(p, J1939_ID_Offset));
    m.device_address = address >= 0 && address < j1939::Global_Address ? address : -1;
    m.peer_to_peer = (Get_U32(p, Can_Flags_Offset) & 0x1) != 0;

    const int received = Used(Get_U32(p, Rows_Received_Offset));
    for (int k = 0; k < received; ++k) {
        const int at = k * Frame_Record_Size;
        Receive_Rule r;
        r.row = k + 1;
        r.identifier = Get_U32(f, at);
        const j1939::Identifier_Fields id = j1939::Decode_Identifier(r.identifier);
        r.pgn = id.Pgn();
        r.sa = id.sa;
        r.any_sa = m.peer_to_peer && id.sa == 0;
        r.cancel_ms = Get_U32(f, at + 8);
        r.data_offset = Get_U16(f, at + 12);
        r.start_byte = Get_U16(f, at + 14);
        r.num_byte = Get_U16(f, at + 16);
        r.tp = Get_U16(f, at + 28) != 0;
        m.receive.push_back(r);
    }
    const int sent = Used(Get_U32(p, Rows_Sent_Offset));
    for (int k = 0; k < sent; ++k) {
        const int at = (Frame_Records_Max + k) * Frame_Record_Size;
        Transmit_Rule t;
        t.row = k + 1;
        t.identifier = Get_U32(f, at) & 0x1FFFFFFF;
        const j1939::Identifier_Fields id = j1939::Decode_Identifier(t.identifier);
        t.pgn = id.Pgn();
        t.sa = id.sa;
        const std::uint8_t modes = static_cast<std::uint8_t>(f[at + 30]);
        t.on_timer = (modes & Mode_On_Timer) != 0;
        t.on_data_change = (modes & Mode_On_Data_Change) != 0;
        t.on_request = (modes & Mode_On_Request) != 0;
        t.send_period_ms = Get_U32(f, at + 4);
        t.data_offset = Get_U16(f, at + 12);
        t.num_byte = Get_U16(f, at + 16);
        m.transmit.push_back(t);
    }
    return m;
}

Result<Device_Model> Compile_Model(const Configuration_Paths& paths) {
    const Result<Compiled_Images> images = Compile_Configuration(paths);
    if (!images) {
        return images.error();
    }
    return Model_From_Images(*images);
}

}  // namespace kt::replay
