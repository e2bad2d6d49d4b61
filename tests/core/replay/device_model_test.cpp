/*
 * Checks Model_From_Images, which decodes compiled parameter and frame images into a Device_Model.
 * Images starts from parameter defaults and unused frame records and builds both images. Each test
 * sets only the fields it checks.
 */
#include "core/replay/device_model.hpp"

#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"

#include <gtest/gtest.h>

namespace kt::replay {
namespace {

// Build returns the parameter image and the frame image, in that order, as Compiled_Images.
struct Images {
    Parameter_Record parameters;
    Frame_Records frames = Unused_Frame_Records();
    Images() { Set_Parameter_Defaults(parameters); }
    Compiled_Images Build() const { return {Build_Parameter_Image(parameters), Build_Frame_Image(frames)}; }
};

TEST(Device_Model, Reads_The_Used_Records_And_Parameters_From_The_Images) {
    Images im;
    im.parameters.J1939_ID = 0x21;
    im.parameters.Eth_NumByte_IN = 40;
    // A negative output size is read as 0.
    im.parameters.Eth_NumByte_OUT = -3;
    im.parameters.Can_Flags = Can_Flag_Peer;
    im.parameters.Rows_Received = 2;
    im.parameters.Rows_Sent = 1;
    Frame_Record& r0 = im.frames.receive[0];
    // The PGN is (0x00FEF100 >> 8) = 0xFEF1. Because Can_Flag_Peer is set, source address 0 makes
    // the rule accept any source.
    r0.Identifier = 0x00FEF100;  // SA 0 under peer-to-peer: any SA
    r0.Cancel_Time = 2000;
    r0.Data_Offset = 0;
    r0.Start_Byte = 0;
    r0.Num_Byte = 8;
    Frame_Record& r1 = im.frames.receive[1];
    // (0x01EF0517 >> 8) = 0x1EF05. Its PF 0xEF is below 0xF0, so PS 0x05 is dropped, giving
    // 0x1EF00 with source 0x17.
    r1.Identifier = 0x01EF0517;  // data page 1, PDU1: PS is no part of the PGN
    r1.Data_Offset = 8;
    r1.Start_Byte = 10;
    r1.Num_Byte = 20;
    r1.TP_Flag = 1;
    im.frames.receive[2].Identifier = 0x00FEF200;  // beyond Rows_Received: not used
    Frame_Record& t0 = im.frames.transmit[0];
    // 0x18000000 + 0x01000000 + 0x01FF0000 = 0x1AFF0000. Masking (id >> 8) to 18 bits gives PGN
    // 0x2FF00.
    t0.Identifier = (6u << 26) + (1u << 24) + (0x1FF00u << 8);  // the PGN carries into the data page
    t0.Send_Period = 100;
    t0.Num_Byte = 9;
    t0.TP_Flag = 1;
    t0.Mode_Flags = Mode_Transmit | Mode_On_Timer | Mode_On_Request;

    const Result<Device_Model> m = Model_From_Images(im.Build());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->input_size, 40);
    EXPECT_EQ(m->output_size, 0);
    EXPECT_EQ(m->device_address, 0x21);
    EXPECT_TRUE(m->peer_to_peer);
    ASSERT_EQ(m->receive.size(), 2u);
    EXPECT_EQ(m->receive[0].pgn, 0xFEF1u);
    EXPECT_TRUE(m->receive[0].any_sa);
    EXPECT_EQ(m->receive[0].cancel_ms, 2000u);
    // Record index 1 becomes row 2, because rows are counted from 1.
    EXPECT_EQ(m->receive[1].pgn, 0x1EF00u);
    EXPECT_EQ(m->receive[1].sa, 0x17);
    EXPECT_FALSE(m->receive[1].any_sa);
    EXPECT_TRUE(m->receive[1].tp);
    EXPECT_EQ(m->receive[1].row, 2);
    EXPECT_EQ(m->receive[1].start_byte, 10);
    ASSERT_EQ(m->transmit.size(), 1u);
    EXPECT_EQ(m->transmit[0].identifier, 0x1AFF0000u);
    EXPECT_EQ(m->transmit[0].pgn, 0x2FF00u);
    EXPECT_TRUE(m->transmit[0].on_timer);
    EXPECT_TRUE(m->transmit[0].on_request);
    EXPECT_FALSE(m->transmit[0].on_data_change);
}

TEST(Device_Model, Refuses_Images_Of_Another_Size_And_Bounds_Counts) {
    Images im;
    Compiled_Images images = im.Build();
    // Dropping one byte from the second image makes it the wrong size, and the model is refused.
    images.bank2.chop(1);
    EXPECT_FALSE(Model_From_Images(images));

    // Out-of-range values are clamped: receive rows to Frame_Records_Max, address 255 to -1 (no
    // address), and input size to Max_Array_Size.
    im.parameters.Rows_Received = 100000;
    im.parameters.J1939_ID = 255;
    im.parameters.Eth_NumByte_IN = 1 << 30;
    const Result<Device_Model> m = Model_From_Images(im.Build());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->receive.size(), static_cast<std::size_t>(Frame_Records_Max));
    EXPECT_EQ(m->device_address, -1);
    EXPECT_EQ(m->input_size, Max_Array_Size);
}

}  // namespace
}  // namespace kt::replay
