// Runs the built ktconf import-dbc on copies of configuration folders.
#include "core/documents/receive_table.hpp"
#include "core/documents/transmit_table.hpp"
#include "support/run_ktconf.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using kt::test::Run_Ktconf;
using kt::test::Run_Result;

const QString Sample = QStringLiteral(KT_FIXTURES_DIR "/dbc/j1939_sample.dbc");

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class Import_Dbc : public ::testing::Test {
protected:
    QString Receive_Path() const { return dir.filePath("Receive_Frame.xml"); }
    QString Transmit_Path() const { return dir.filePath("Send_Frame.xml"); }
    QTemporaryDir dir;
};

TEST_F(Import_Dbc, Appends_Receive_Rows_After_The_Existing_Ones) {
    kt::Receive_Table rows(kt::Table_Rows_Shown);
    rows[0] = kt::Receive_Row{"0", "0xFEF1", "0", "N", "", "", "Y", "kept"};
    ASSERT_TRUE(kt::Save_Receive_Table(Receive_Path(), rows).ok());

    const Run_Result r =
        Run_Ktconf({"import-dbc", Sample, dir.path(), "receive", "--message", "DM1", "--message", "61444"});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "Receive_Frame.xml: 3 row(s) added at row 2\n");
    const auto loaded = kt::Load_Receive_Table(Receive_Path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)[0].Mnemonic, "kept");
    EXPECT_EQ((*loaded)[1], (kt::Receive_Row{"0", "65226", "0", "Y", "0", "14", "N", "DM1"}));
    EXPECT_EQ((*loaded)[2], (kt::Receive_Row{"0", "61444", "0", "N", "", "", "N", "EEC1"}));
    EXPECT_EQ((*loaded)[3], (kt::Receive_Row{"0", "61444", "1", "N", "", "", "N", "EEC1_Retarder"}));
    EXPECT_EQ(kt::Receive_Table_End(*loaded), 4);
}

TEST_F(Import_Dbc, Without_Messages_Imports_Every_J1939_Message_To_Transmit) {
    const Run_Result r = Run_Ktconf({"import-dbc", Sample, dir.path(), "transmit"});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    const auto loaded = kt::Load_Transmit_Table(Transmit_Path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(kt::Transmit_Save_End(*loaded), 7);  // the 11-bit DiagStd is left out
    EXPECT_EQ((*loaded)[0], (kt::Transmit_Row{"3", "0", "61444", "0", "8", "N", "N", "Y", "20", "EEC1"}));
    EXPECT_EQ((*loaded)[4].TP_NumByte, "14");
}

TEST_F(Import_Dbc, Writes_Nothing_When_The_Check_Fails_Or_A_Message_Cannot_Be_Imported) {
    Write(dir.filePath("ParGen.xml"), "<ParGen><Eth_NumByte_IN>9</Eth_NumByte_IN></ParGen>");
    kt::Receive_Table rows(kt::Table_Rows_Shown);
    rows[0] = kt::Receive_Row{"0", "65262", "0", "N", "0", "2", "N", "two bytes"};
    ASSERT_TRUE(kt::Save_Receive_Table(Receive_Path(), rows).ok());
    const QByteArray before = Read(Receive_Path());

    const struct {
        QStringList messages;
        const char* err;
    } cases[] = {
        {{"--message", "ET1"}, "Too many bytes of data, the max number is 9"},
        {{"--message", "DiagStd"}, "standard 11-bit identifier"},
        {{"--message", "ET1", "--message", "NoSuchMessage"}, "no message NoSuchMessage"},
    };
    for (const auto& c : cases) {
        const Run_Result r = Run_Ktconf(QStringList({"import-dbc", Sample, dir.path(), "receive"}) + c.messages);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(Read(Receive_Path()), before);
    }
}

TEST_F(Import_Dbc, A_Full_Table_Takes_What_Fits_And_Says_How_Many_Were_Left_Out) {
    kt::Receive_Table rows(kt::Table_Rows_Max);
    for (int r = 0; r < kt::Table_Rows_Max - 1; ++r) {
        rows[static_cast<std::size_t>(r)] = kt::Receive_Row{"0", "1", "0", "Y", "0", "0", "N", ""};
    }
    ASSERT_TRUE(kt::Save_Receive_Table(Receive_Path(), rows).ok());
    const Run_Result r = Run_Ktconf({"import-dbc", Sample, dir.path(), "receive", "--message", "ET1", "--message",
                                     "CCVS1", "--message", "DM1"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(r.err.contains("2 message(s) left out")) << r.err.toStdString();
    const auto loaded = kt::Load_Receive_Table(Receive_Path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)[kt::Table_Rows_Max - 1].Mnemonic, "ET1");
}

TEST_F(Import_Dbc, Copies_The_File_Into_Signals_And_Replaces_It_Only_When_Asked) {
    const QString copied = dir.filePath("signals/j1939_sample.dbc");
    Run_Result r = Run_Ktconf({"import-dbc", Sample, dir.path(), "transmit", "--message", "EEC1"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(Read(copied), Read(Sample));
    // The rows now have their signals: EEC1's engine speed lands in bytes 3-4.
    r = Run_Ktconf({"signals", dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("out\t3\t4\t24\t16\tintel\tno\t0.125\t0\trpm\t1\t61444\t0\tEEC1\tEngSpeed\tyes\n"))
        << r.out.toStdString();

    // Another file of the same name: nothing written without --replace.
    QTemporaryDir other;
    const QString changed = other.filePath("j1939_sample.dbc");
    Write(changed, Read(Sample) + "\nCM_ \"changed\";\n");
    const QByteArray rows_before = Read(Transmit_Path());
    r = Run_Ktconf({"import-dbc", changed, dir.path(), "transmit", "--message", "EEC1"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains("already exists with other content")) << r.err.toStdString();
    EXPECT_EQ(Read(Transmit_Path()), rows_before);
    EXPECT_EQ(Read(copied), Read(Sample));
    r = Run_Ktconf({"import-dbc", changed, dir.path(), "transmit", "--message", "EEC1", "--replace"});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(Read(copied), Read(changed));
}

// Generic DBC files give 254 or 255 for "any sender". With peer-to-peer
// off the device matches the source address exactly and no node sends from
// those, so a receive row needs the real sender: --sa N.
TEST_F(Import_Dbc, Any_Sender_Needs_A_Real_Source_Address_Without_Peer_To_Peer) {
    const QString any = dir.filePath("any.dbc");
    Write(any,
          "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Any Engine\n\n"
          "BO_ 2566844926 CCVS_Any: 8 Any\n"
          " SG_ Speed : 8|16@1+ (0.00390625,0) [0|250.996] \"km/h\" Engine\n\n"
          "BO_ 2566846975 AMB_Global: 8 Any\n"
          " SG_ AirTemp : 24|16@1+ (0.03125,-273) [-273|1735] \"degC\" Engine\n\n"
          "BO_ 2566843904 ET1: 8 Engine\n"
          " SG_ EngCoolantTemp : 0|8@1+ (1,-40) [-40|210] \"degC\" Any\n");
    const auto par_gen = [&](const char* peer) {
        Write(dir.filePath("ParGen.xml"), QByteArray("<Par_Gen><Can_Peer>") + peer + "</Can_Peer></Par_Gen>");
    };

    par_gen("0");
    const Run_Result refused = Run_Ktconf({"import-dbc", any, dir.path(), "receive"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.contains("CCVS_Any (source address 254), AMB_Global (source address 255)"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("--sa")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(Receive_Path()));

    // The messages of a real sender need nothing.
    EXPECT_EQ(Run_Ktconf({"import-dbc", any, dir.path(), "receive", "--message", "ET1"}).exit_code, 0);
    // --sa names the sender of the "any" messages; the others keep theirs.
    const Run_Result named =
        Run_Ktconf({"import-dbc", any, dir.path(), "receive", "--message", "CCVS_Any", "--sa", "23"});
    EXPECT_EQ(named.exit_code, 0) << named.err.toStdString();
    auto loaded = kt::Load_Receive_Table(Receive_Path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)[0].SA, "0");
    EXPECT_EQ((*loaded)[1].SA, "23");

    // With peer-to-peer on the SA plays no part: "any" stays.
    QFile::remove(Receive_Path());
    par_gen("1");
    const Run_Result peer = Run_Ktconf({"import-dbc", any, dir.path(), "receive", "--message", "CCVS_Any"});
    EXPECT_EQ(peer.exit_code, 0) << peer.err.toStdString();
    loaded = kt::Load_Receive_Table(Receive_Path());
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ((*loaded)[0].SA, "254");
}

TEST_F(Import_Dbc, Usage_And_File_Errors) {
    const struct {
        QStringList args;
        int exit_code;
    } cases[] = {
        {{"import-dbc", Sample, dir.path()}, 2},
        {{"import-dbc", Sample, dir.path(), "sideways"}, 2},
        {{"import-dbc", Sample, dir.path(), "receive", "--message"}, 2},
        {{"import-dbc", Sample, dir.filePath("missing"), "receive"}, 1},
        {{"import-dbc", Sample, dir.path(), "receive", "--sa", "254"}, 2},
        {{"import-dbc", Sample, dir.path(), "receive", "--sa", "x"}, 2},
        {{"import-dbc", dir.filePath("missing.dbc"), dir.path(), "receive"}, 1},
        {{"dbc"}, 2},
        {{"dbc", Sample, "--signals"}, 2},
        {{"dbc", Sample, "--signals", "NoSuchMessage"}, 1},
        {{"dbc", Sample, "--signals", "61444"}, 1},  // two messages share the PGN
        {{"dbc", QStringLiteral(KT_FIXTURES_DIR "/dbc/malformed/missing_colon.dbc")}, 1},
    };
    for (const auto& c : cases) {
        const Run_Result r = Run_Ktconf(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(Receive_Path()));
}

}  // namespace
