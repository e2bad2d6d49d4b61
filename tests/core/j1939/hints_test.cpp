#include "core/j1939/hints.hpp"

#include "core/j1939/pgn_catalogue.hpp"
#include "core/texts/text_table.hpp"

#include <gtest/gtest.h>

namespace kt::j1939 {
namespace {

Receive_Row Rx(const char* pgn, const char* sa = "0", const char* tp = "N", const char* start = "",
               const char* count = "", const char* del = "N", const char* dp = "0") {
    Receive_Row r;
    r.DataPage = QString::fromLatin1(dp);
    r.PGN = QString::fromLatin1(pgn);
    r.SA = QString::fromLatin1(sa);
    r.TP = QString::fromLatin1(tp);
    r.TP_Start = QString::fromLatin1(start);
    r.TP_NByte = QString::fromLatin1(count);
    r.Delete = QString::fromLatin1(del);
    return r;
}

Transmit_Row Tx(const char* pgn, const char* sa = "37", const char* dp = "0") {
    Transmit_Row t;
    t.Priority = QStringLiteral("6");
    t.DataPage = QString::fromLatin1(dp);
    t.PGN = QString::fromLatin1(pgn);
    t.SA = QString::fromLatin1(sa);
    t.TP_NumByte = QStringLiteral("8");
    return t;
}

struct Found {
    Table table;
    int row;
    Hint_Kind kind;
    int other;
    bool operator==(const Found&) const = default;
};

std::vector<Found> Hints_Of(const std::vector<Receive_Row>& rx, const std::vector<Transmit_Row>& tx,
                            Hint_Inputs inputs = {false, 2}) {
    std::vector<Found> out;
    for (const Hint& h : Find_Hints(rx, tx, inputs)) out.push_back({h.table, h.row, h.kind, h.other_row});
    return out;
}

using V = std::vector<Found>;
constexpr Table R = Table::Receive;
constexpr Table T = Table::Transmit;

TEST(Hints, CleanTablesGiveNone) {
    EXPECT_EQ(
        Hints_Of({Rx("61444"), Rx("65265"), Rx("65226", "0", "Y", "0", "30", "Y")}, {Tx("65280"), Tx("61184")}),
        V{});
}

TEST(Hints, EachSignIsFound) {
    // PDU1 PGN with a destination in its low byte, in both tables.
    EXPECT_EQ(Hints_Of({Rx("0xEF25")}, {Tx("0xEF00"), Tx("0x00E1")}),
              (V{{R, 1, Hint_Kind::Pdu1_Low_Byte, 0}, {T, 2, Hint_Kind::Pdu1_Low_Byte, 0}}));
    // More than 8 bytes without TP; TP for 8 or fewer (counted from Start).
    EXPECT_EQ(Hints_Of({Rx("65262", "0", "N", "2", "7"), Rx("65226", "0", "Y", "0", "8"),
                        Rx("65227", "0", "Y", "4", "5"), Rx("65228", "0", "y", "0", "8")},
                       {}),
              (V{{R, 1, Hint_Kind::Frame_Over_8_Bytes, 0},
                 {R, 2, Hint_Kind::Tp_Within_8_Bytes, 0},
                 {R, 3, Hint_Kind::Receive_On_Request_Group, 0}}));
    // Transmit SA 254 or 255; 253 is fine.
    EXPECT_EQ(Hints_Of({}, {Tx("65280", "254"), Tx("65281", "0xFF"), Tx("65282", "253")}),
              (V{{T, 1, Hint_Kind::Null_Or_Global_Sa, 0}, {T, 2, Hint_Kind::Null_Or_Global_Sa, 0}}));
    // The network's own groups as data rows; data page 1 is another group.
    EXPECT_EQ(
        Hints_Of({Rx("60416"), Rx("60160"), Rx("60160", "0", "N", "", "", "N", "1")}, {Tx("59904"), Tx("60928")}),
        (V{{R, 1, Hint_Kind::Network_Pgn_As_Data, 0},
           {R, 2, Hint_Kind::Network_Pgn_As_Data, 0},
           {T, 1, Hint_Kind::Network_Pgn_As_Data, 0},
           {T, 2, Hint_Kind::Network_Pgn_As_Data, 0}}));
    // A Request to a destination is still a Request: two hints on one row.
    EXPECT_EQ(Hints_Of({}, {Tx("0xEA00"), Tx("0xEA17")}), (V{{T, 1, Hint_Kind::Network_Pgn_As_Data, 0},
                                                             {T, 2, Hint_Kind::Pdu1_Low_Byte, 0},
                                                             {T, 2, Hint_Kind::Network_Pgn_As_Data, 0}}));
}

TEST(Hints, DuplicateCapturesFollowPeerToPeer) {
    const std::vector<Receive_Row> rows = {Rx("65262", "0"), Rx("0xFEEE", "3"), Rx("65262", "0x00"),
                                           Rx("65262", "3", "N", "", "", "N", "1")};
    EXPECT_EQ(Hints_Of(rows, {}), (V{{R, 3, Hint_Kind::Duplicate_Capture, 1}}));
    // With peer-to-peer the SA plays no part.
    EXPECT_EQ(Hints_Of(rows, {}, {true, 2}),
              (V{{R, 2, Hint_Kind::Duplicate_Capture, 1}, {R, 3, Hint_Kind::Duplicate_Capture, 1}}));
}

// With peer-to-peer off the device matches the source address exactly, and
// no node sends from the null (254) or global (255) address: such a
// receive row never fills. With peer-to-peer on the SA plays no part.
TEST(Hints, ReceiveFromNullOrGlobalSaNeverFills) {
    const std::vector<Receive_Row> rows = {Rx("65262", "254"), Rx("65263", "0xFF"), Rx("65264", "253"),
                                           Rx("65265", "0")};
    EXPECT_EQ(Hints_Of(rows, {}), (V{{R, 1, Hint_Kind::Receive_From_Null_Or_Global_Sa, 0},
                                     {R, 2, Hint_Kind::Receive_From_Null_Or_Global_Sa, 0}}));
    EXPECT_EQ(Hints_Of(rows, {}, {true, 2}), V{});
}

// Groups J1939 sends only on request stay empty: the converter requests
// nothing. Periodic neighbours are no hint, nor are the groups on data page 1
// or in the transmit table.
TEST(Hints, GroupsSentOnlyOnRequest) {
    struct Case {
        const char* pgn;
        const char* dp;
        bool hinted;
    } cases[] = {
        {"65253", "0", true},   // HOURS, engine hours
        {"0xFEE5", "0", true},  // HOURS in hexadecimal
        {"65260", "0", true},   // VI, vehicle identification
        {"65259", "0", true},   // CI, component identification
        {"65242", "0", true},   // SOFT, software identification
        {"64965", "0", true},   // ECUID
        {"65227", "0", true},   // DM2
        {"65255", "0", true},   // VH, vehicle hours
        {"65262", "0", false},  // ET1, every second
        {"65226", "0", false},  // DM1, every second
        {"65254", "0", false},  // TD
        {"65253", "1", false},  // another group on data page 1
    };
    for (const Case& c : cases) {
        const V hints = Hints_Of({Rx(c.pgn, "0", "N", "", "", "N", c.dp)}, {Tx(c.pgn)});
        const V wanted = c.hinted ? V{{R, 1, Hint_Kind::Receive_On_Request_Group, 0}} : V{};
        EXPECT_EQ(hints, wanted) << c.pgn;
    }
    EXPECT_TRUE(Sent_Only_On_Request(65253));
    EXPECT_FALSE(Sent_Only_On_Request(61444));
}

TEST(Hints, CancelDataNeedsATimeOut) {
    const std::vector<Receive_Row> rows = {Rx("65262", "0", "N", "", "", "Y"),
                                           Rx("65263", "0", "N", "", "", "N")};
    EXPECT_EQ(Hints_Of(rows, {}, {false, 0}), (V{{R, 1, Hint_Kind::Cancel_Without_Time_Out, 0}}));
    EXPECT_EQ(Hints_Of(rows, {}, {false, 5}), V{});
    EXPECT_EQ(Hints_Of(rows, {}, {false, std::nullopt}), V{});
}

TEST(Hints, StopAtTheTablesEnd) {
    EXPECT_EQ(Hints_Of({Rx("61444"), Rx(""), Rx("60416")}, {Tx("65280"), Tx(""), Tx("65280", "255")}), V{});
}

TEST(Hints, TextsComeFromTheTextTable) {
    Text_Table texts;
    texts.Load_Default_Texts();
    const Hint duplicate{Table::Receive, 4, Hint_Kind::Duplicate_Capture, 2};
    EXPECT_EQ(Hint_Text(duplicate, texts), texts.Text(1935) + QStringLiteral("2"));
    for (Hint_Kind k : {Hint_Kind::Pdu1_Low_Byte, Hint_Kind::Frame_Over_8_Bytes, Hint_Kind::Tp_Within_8_Bytes,
                        Hint_Kind::Null_Or_Global_Sa, Hint_Kind::Network_Pgn_As_Data,
                        Hint_Kind::Duplicate_Capture, Hint_Kind::Cancel_Without_Time_Out,
                        Hint_Kind::Receive_From_Null_Or_Global_Sa, Hint_Kind::Receive_On_Request_Group}) {
        EXPECT_FALSE(texts.Text(Hint_Text_Slot(k)).trimmed().isEmpty());
    }
}

}  // namespace
}  // namespace kt::j1939
