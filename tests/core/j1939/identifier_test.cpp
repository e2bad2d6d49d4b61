#include "core/j1939/identifier.hpp"

#include <gtest/gtest.h>

namespace kt::j1939 {
namespace {

TEST(Identifier, DecodesPdu1AndPdu2) {
    struct Case {
        std::uint32_t id;
        unsigned priority, dp, pf, ps, sa;
        std::uint32_t pgn;
        bool pdu1;
    };
    const Case cases[] = {
        {0x0CF00400, 3, 0, 0xF0, 0x04, 0x00, 61444, false},   // EEC1 from the engine
        {0x18FEF100, 6, 0, 0xFE, 0xF1, 0x00, 65265, false},   // CCVS1
        {0x18EA00F9, 6, 0, 0xEA, 0x00, 0xF9, 59904, true},    // Request to address 0 from a tool
        {0x18EAFF25, 6, 0, 0xEA, 0xFF, 0x25, 59904, true},    // Request to all: PS is not in the PGN
        {0x19FF0000, 6, 1, 0xFF, 0x00, 0x00, 130816, false},  // data page 1
        {0x1CECFF00, 7, 0, 0xEC, 0xFF, 0x00, 60416, true},    // TP.CM broadcast
    };
    for (const Case& c : cases) {
        const Identifier_Fields f = Decode_Identifier(c.id);
        EXPECT_EQ(f.priority, c.priority) << std::hex << c.id;
        EXPECT_EQ(f.dp, c.dp) << std::hex << c.id;
        EXPECT_EQ(f.pf, c.pf) << std::hex << c.id;
        EXPECT_EQ(f.ps, c.ps) << std::hex << c.id;
        EXPECT_EQ(f.sa, c.sa) << std::hex << c.id;
        EXPECT_EQ(f.Pgn(), c.pgn) << std::hex << c.id;
        EXPECT_EQ(f.Pdu1(), c.pdu1) << std::hex << c.id;
    }
    EXPECT_EQ(Decode_Identifier(0x18EA00F9).Destination(), 0);
    EXPECT_EQ(Decode_Identifier(0x18FEF100).Destination(), 255);
}

TEST(Identifier, ComposesAsTheImageAdds) {
    // Transmit: priority 6, DP 0, PGN 65280, SA 128.
    EXPECT_EQ(Transmit_Identifier(6, 0, 65280, 128), 0x18FF0080u);
    // A PGN above 0xFFFF carries into the data page bit: DP 1 + PGN 0x1FF00
    // is the identifier of DP 2 with PGN 0xFF00.
    EXPECT_EQ(Transmit_Identifier(0, 1, 0x1FF00, 0), 0x02FF0000u);
    EXPECT_EQ(Transmit_Identifier(0, 1, 0x1FF00, 0), Transmit_Identifier(0, 2, 0xFF00, 0));
    // Receive: no priority; peer-to-peer drops the SA term.
    EXPECT_EQ(Receive_Identifier(0, 0xFEF1, 0, false), 0x00FEF100u);
    EXPECT_EQ(Receive_Identifier(1, 0xF004, 0x17, false), 0x01F00417u);
    EXPECT_EQ(Receive_Identifier(1, 0xF004, 0x17, true), 0x01F00400u);
}

TEST(Identifier, RowPgnAndGroups) {
    EXPECT_EQ(Row_Pgn(0, 65265), 65265u);
    EXPECT_EQ(Row_Pgn(1, 0xFF00), 0x1FF00u);
    EXPECT_EQ(Row_Pgn(0, 0x1FF00), 0x1FF00u);
    EXPECT_TRUE(Is_Pdu1(0xEA00));
    EXPECT_TRUE(Is_Pdu1(0xEF12));
    EXPECT_FALSE(Is_Pdu1(0xF000));
    EXPECT_EQ(Group_Of(0xEA25), 0xEA00u);
    EXPECT_EQ(Group_Of(0xFEF1), 0xFEF1u);
    EXPECT_EQ(Group_Of(0x1EA25), 0x1EA00u);
}

}  // namespace
}  // namespace kt::j1939
