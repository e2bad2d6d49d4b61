#pragma once

#include "core/common/result.hpp"
#include "core/compiler/compile.hpp"

#include <QString>

#include <cstdint>
#include <vector>

namespace kt::replay {

// One used receive record of the frame image, with its identifier split.
struct Receive_Rule {
    int row = 0;                   // 1-based row of the receive table
    std::uint32_t identifier = 0;  // as stored in the image
    std::uint32_t pgn = 0;         // with the PDU1 rule applied
    std::uint8_t sa = 0;
    bool any_sa = false;  // peer-to-peer: the SA term is 0 and every SA matches
    bool tp = false;
    std::uint16_t data_offset = 0;
    std::uint16_t start_byte = 0;
    std::uint16_t num_byte = 0;
    std::uint32_t cancel_ms = 0;  // 0: never cleared
};

// One used transmit record of the frame image.
struct Transmit_Rule {
    int row = 0;
    std::uint32_t identifier = 0;  // the 29-bit identifier sent
    std::uint32_t pgn = 0;         // with the PDU1 rule applied
    std::uint8_t sa = 0;
    std::uint32_t send_period_ms = 0;
    bool on_timer = false;
    bool on_data_change = false;
    bool on_request = false;
    std::uint16_t data_offset = 0;
    std::uint16_t num_byte = 0;
};

// The device as the two images describe it.
struct Device_Model {
    int input_size = 0;       // Eth_NumByte_IN, bytes of the input array
    int output_size = 0;      // Eth_NumByte_OUT, bytes of the output array
    int device_address = -1;  // J1939_ID; -1 when outside 0..254
    bool peer_to_peer = false;
    std::vector<Receive_Rule> receive;
    std::vector<Transmit_Rule> transmit;
};

// The largest array the model keeps; a larger byte count is cut to it.
inline constexpr int Max_Array_Size = 65536;

// Reads the used records and the parameters from the two images. Fails
// when an image does not have its fixed size.
Result<Device_Model> Model_From_Images(const Compiled_Images& images);

// Compiles the configuration of `paths` in memory (nothing is written) and
// builds the model from the images.
Result<Device_Model> Compile_Model(const Configuration_Paths& paths);

}  // namespace kt::replay
