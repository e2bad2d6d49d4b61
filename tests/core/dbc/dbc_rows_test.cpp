// Turning chosen DBC messages and signals into frame-table rows.
#include "core/dbc/dbc_reader.hpp"
#include "core/dbc/dbc_rows.hpp"
#include "core/texts/text_table.hpp"
#include "support/print_qstring.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace kt {

void PrintTo(const Receive_Row& r, std::ostream* os) {
    *os << QStringList({r.DataPage, r.PGN, r.SA, r.TP, r.TP_Start, r.TP_NByte, r.Delete, r.Mnemonic})
               .join('|')
               .toStdString();
}

void PrintTo(const Transmit_Row& r, std::ostream* os) {
    *os << QStringList({r.Priority, r.DataPage, r.PGN, r.SA, r.TP_NumByte, r.On_Request, r.On_Data_Change,
                        r.On_Timer, r.Send_Timer, r.Mnemonic})
               .join('|')
               .toStdString();
}

namespace dbc {
namespace {

class Dbc_Rows : public ::testing::Test {
protected:
    void SetUp() override {
        Result<Database> read = Read_Dbc_File(QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc"));
        ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
        db = *read;
        Result<Database> extra = Parse_Dbc(
            "BO_ 2565478393 Proprietary_A: 4 Cab\n"  // 0x98EA17F9: PDU1 to destination 0x17
            " SG_ A : 0|8@1+ (1,0) [0|255] \"\" X\n"
            " SG_ B : 16|16@1+ (1,0) [0|65535] \"\" X\n"
            "BO_ 2566843905 Very_Long_Message_Name_For_A_Mnemonic_Cut: 8 Engine\n"
            "BO_ 2566843906 Empty: 0 Engine\n");
        ASSERT_TRUE(extra.ok()) << extra.error().message.toStdString();
        more = *extra;
    }

    Import_Choice Choose(const char* name, std::initializer_list<const char*> signal_names = {},
                         std::optional<int> sa = std::nullopt) const {
        for (const Database* d : {&db, &more}) {
            for (const Message& m : d->messages) {
                if (m.name == QLatin1String(name)) {
                    Import_Choice c{&m, {}, sa};
                    for (const char* s : signal_names) {
                        c.signal_indices.push_back(m.Signal_Index(QString::fromUtf8(s)));
                    }
                    return c;
                }
            }
        }
        ADD_FAILURE() << "no message " << name;
        return {};
    }

    Database db, more;
};

TEST_F(Dbc_Rows, Receive_Rows) {
    const struct {
        Import_Choice choice;
        Receive_Row row;
    } cases[] = {
        {Choose("EEC1"), {"0", "61444", "0", "N", "", "", "N", "EEC1"}},
        {Choose("EEC1", {"EngSpeed"}), {"0", "61444", "0", "N", "3", "2", "N", "EngSpeed"}},
        {Choose("EEC1", {"EngStarterMode", "EngTorqueMode"}),
         {"0", "61444", "0", "N", "0", "7", "N", "EngStarterMode,EngTorqueMode"}},
        {Choose("ET1", {"EngCoolantTemp", "EngFuelTemp", "EngOilTemp"}),
         {"0", "65262", "0", "N", "0", "4", "N", "EngCoolantTemp,EngFuelTemp,EngOi"}},
        {Choose("DM1"), {"0", "65226", "0", "Y", "0", "14", "N", "DM1"}},
        {Choose("DM1", {"DTC2_SPN", "DTC2_FMI"}), {"0", "65226", "0", "Y", "6", "3", "N", "DTC2_SPN,DTC2_FMI"}},
        {Choose("TSC1"), {"0", "0", "3", "N", "", "", "N", "TSC1"}},
        {Choose("PropB_Cab", {"CabTempRaw"}), {"0", "65296", "23", "N", "2", "2", "N", "CabTempRaw"}},
        {Choose("Proprietary_A"), {"0", "59904", "249", "N", "0", "4", "N", "Proprietary_A"}},
        {Choose("Proprietary_A", {"B"}, 7), {"0", "59904", "7", "N", "2", "2", "N", "B"}},
        {Choose("Very_Long_Message_Name_For_A_Mnemonic_Cut"),
         {"0", "65262", "1", "N", "", "", "N", "Very_Long_Message_Name_For_A_Mne"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(To_Receive_Row(c.choice), c.row) << c.choice.message->name.toStdString();
    }
}

TEST_F(Dbc_Rows, Transmit_Rows) {
    const struct {
        Import_Choice choice;
        Transmit_Row row;
    } cases[] = {
        {Choose("EEC1"), {"3", "0", "61444", "0", "8", "N", "N", "Y", "20", "EEC1"}},
        // Signals do not shorten a transmitted frame.
        {Choose("CCVS1", {"WheelBasedVehicleSpeed"}),
         {"6", "0", "65265", "0", "8", "N", "N", "Y", "100", "CCVS1"}},
        {Choose("DM1"), {"6", "0", "65226", "0", "14", "N", "N", "Y", "1000", "DM1"}},
        {Choose("PropB_Cab"), {"6", "0", "65296", "23", "8", "N", "N", "N", "", "PropB_Cab"}},
        // PDU1: the destination address stays in the low byte of the PGN.
        {Choose("Proprietary_A", {}, 128), {"6", "0", "59927", "128", "4", "N", "N", "N", "", "Proprietary_A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(To_Transmit_Row(c.choice), c.row) << c.choice.message->name.toStdString();
    }
}

TEST_F(Dbc_Rows, Imported_Rows_Pass_The_Table_Checks) {
    Text_Table texts;
    texts.Load_Default_Texts();
    std::vector<Import_Choice> all;
    for (const Message& m : db.messages) {
        all.push_back(Import_Choice{&m, {}, std::nullopt});
        for (int i = 0; i < static_cast<int>(m.signal_list.size()); ++i) {
            all.push_back(Import_Choice{&m, {i}, std::nullopt});
        }
    }
    Receive_Table receive(kt::Table_Rows_Shown);
    Transmit_Table transmit(kt::Table_Rows_Shown);
    const Append_Outcome in = Append_Receive_Rows(receive, all);
    const Append_Outcome out = Append_Transmit_Rows(transmit, all);
    EXPECT_EQ(in.added + static_cast<int>(in.refused.size()), static_cast<int>(all.size()));
    EXPECT_EQ(in.refused.size(), 2u);  // DiagStd, whole and by its signal
    EXPECT_EQ(in.added, out.added);
    EXPECT_EQ(First_Problem(receive, 100000, texts), std::nullopt);
    EXPECT_EQ(First_Problem(transmit, 100000, texts), std::nullopt);
}

TEST_F(Dbc_Rows, Rows_Join_At_The_First_Free_Row) {
    Receive_Table receive(kt::Table_Rows_Shown);
    receive[0].PGN = "1";
    receive[1].PGN = "2";
    receive[4].PGN = "after the end";
    // A frame typed past the gap ends the run: it is kept and the choice
    // that found no row is left out.
    const Append_Outcome in = Append_Receive_Rows(receive, {Choose("ET1"), Choose("CCVS1"), Choose("DM1")});
    EXPECT_EQ(in.first_row, 2);
    EXPECT_EQ(in.added, 2);
    EXPECT_EQ(in.left_out, 1);
    EXPECT_EQ(receive[1].PGN, "2");
    EXPECT_EQ(receive[2].Mnemonic, "ET1");
    EXPECT_EQ(receive[3].Mnemonic, "CCVS1");
    EXPECT_EQ(receive[4].PGN, "after the end");
    EXPECT_EQ(receive[4].Mnemonic, "");

    // A transmit row with a Priority but no PGN is kept.
    Transmit_Table transmit(kt::Table_Rows_Shown);
    transmit[0].PGN = "1";
    transmit[0].Priority = "6";
    transmit[1].Priority = "6";
    transmit[3].Priority = "7";
    const Append_Outcome out = Append_Transmit_Rows(transmit, {Choose("ET1"), Choose("CCVS1")});
    EXPECT_EQ(out.first_row, 2);
    EXPECT_EQ(out.added, 1);
    EXPECT_EQ(out.left_out, 1);
    EXPECT_EQ(transmit[1].Priority, "6");
    EXPECT_EQ(transmit[2].Mnemonic, "ET1");
    EXPECT_EQ(transmit[3].Priority, "7");
    EXPECT_EQ(transmit[3].Mnemonic, "");
}

TEST_F(Dbc_Rows, Import_Stops_At_The_Last_Row_And_Counts_What_Was_Left_Out) {
    Receive_Table receive(kt::Table_Rows_Max);
    for (int r = 0; r < Table_Rows_Max - 1; ++r) {
        receive[static_cast<std::size_t>(r)].PGN = "1";
    }
    const Append_Outcome in =
        Append_Receive_Rows(receive, {Choose("DiagStd"), Choose("ET1"), Choose("CCVS1"), Choose("DM1")});
    EXPECT_EQ(in.added, 1);
    EXPECT_EQ(in.left_out, 2);
    ASSERT_EQ(in.refused.size(), 1u);
    EXPECT_EQ(in.refused[0]->name, "DiagStd");
    EXPECT_EQ(receive[Table_Rows_Max - 1].Mnemonic, "ET1");

    Transmit_Table transmit(kt::Table_Rows_Shown);
    const Append_Outcome out = Append_Transmit_Rows(transmit, {Choose("Empty"), Choose("DiagStd")});
    EXPECT_EQ(out.added, 0);
    EXPECT_EQ(out.refused.size(), 2u);
    EXPECT_EQ(transmit[0], Transmit_Row{});
}

}  // namespace
}  // namespace dbc
}  // namespace kt
