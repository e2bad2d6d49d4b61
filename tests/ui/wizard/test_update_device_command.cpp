/*
 * Tests the main window's Update Device step: pressing Btn_Update_Device turns the active
 * configuration's ParGen.xml and Receive_Frame.xml into bank1.bin and bank2.bin in its bin folder,
 * then opens the wizard. Rig builds a window over a workspace whose active configuration is
 * "Plant" and links in a fake wizard that records its openings. Write and Read_Bank put documents
 * into that configuration's folder and read images back from it. One test checks the success path
 * and the order of effects, seen from the wizard's on_show hook. A data-driven test checks that
 * each compile or write error gives one message, leaves earlier images untouched and never opens
 * the wizard.
 */
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/child.hpp"
#include "support/fake_dialogs.hpp"
#include "support/fake_modal_window.hpp"
#include "support/ui_fixture.hpp"
#include "ui/main/main_window.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kt;
using kt::test::Child;

namespace {

// A main window over a fresh workspace whose active configuration "Plant"
// has an empty bin folder; the wizard is a fake that records its openings.
struct Rig : test::Ui_Fixture {
    // Counts its openings in show_count and runs on_show at each one; the window reaches it only
    // through the links set in the constructor.
    test::Fake_Modal_Window wizard{QStringLiteral("Wizard")};
    std::unique_ptr<Main_Window> main;

    Rig() {
        // Creates Projects_Dir/Plant/bin, so the configuration exists with an empty bin folder
        // before it is made active.
        QDir(workspace.Projects_Dir()).mkpath(QStringLiteral("Plant/bin"));
        workspace.Set_Active_Configuration(QStringLiteral("Plant"));
        main = std::make_unique<Main_Window>(workspace, texts, dialogs, urls);
        Main_Window_Links links;
        links.Wizard = &wizard;
        // After Set_Links the window opens this recorded wizard, so show_count tells whether the
        // step reached the wizard.
        main->Set_Links(links);
    }

    // The name is relative to the active configuration's folder, so "bin/bank1.bin" lands in its
    // bin folder. A failed QVERIFY here returns only from Write, but the failure is still recorded
    // for the test.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(workspace.Active_Configuration().Folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read_Bank(const char* name) const {
        QFile file(QDir(workspace.Active_Configuration().Folder).filePath(QStringLiteral("bin/") + name));
        // A missing image reads as an empty array, so a size or content check fails instead of
        // stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace

class Test_Update_Device_Command : public QObject {
    Q_OBJECT

private slots:
    void compiles_writes_the_banks_and_opens_the_wizard();
    void a_compile_or_write_error_stops_before_the_wizard_data();
    void a_compile_or_write_error_stops_before_the_wizard();
};

void Test_Update_Device_Command::compiles_writes_the_banks_and_opens_the_wizard() {
    Rig rig;
    rig.Write(QStringLiteral("ParGen.xml"),
              "<Par_Gen><Can_Baud>8</Can_Baud><Eth_NumByte_IN>16</Eth_NumByte_IN></Par_Gen>");
    // A configuration copied by hand without its bin folder: the compile makes it.
    QVERIFY(QDir(rig.workspace.Active_Configuration().Folder).rmdir(QStringLiteral("bin")));
    // on_show runs at the moment the wizard opens, so these flags capture the state at that point
    // and not after Run_Step has returned.
    bool banks_written_before_opening = false;
    bool cursor_restored_before_opening = false;
    rig.wizard.on_show = [&] {
        banks_written_before_opening =
            rig.Read_Bank("bank1.bin").size() == 2048 && rig.Read_Bank("bank2.bin").size() == 32768;
        // No override cursor may still be active when the wizard opens.
        cursor_restored_before_opening = QApplication::overrideCursor() == nullptr;
    };

    rig.main->Run_Step(Child<QPushButton>(rig.main.get(), "Btn_Update_Device"));

    QVERIFY(rig.dialogs.shown.empty());
    QCOMPARE(rig.wizard.show_count, 1);
    QVERIFY(banks_written_before_opening);
    QVERIFY(cursor_restored_before_opening);
    const QByteArray bank1 = rig.Read_Bank("bank1.bin");
    QCOMPARE(bank1.left(4), QByteArray::fromHex("40420f00"));      // 1000000 bit/s
    QCOMPARE(bank1.mid(116, 4), QByteArray::fromHex("10000000"));  // 16 input bytes
}

void Test_Update_Device_Command::a_compile_or_write_error_stops_before_the_wizard_data() {
    // Each row gives the ParGen.xml text, the Receive_Frame.xml text, whether bin is replaced by a
    // plain file, and the fragments the single error message must contain.
    QTest::addColumn<QByteArray>("par_gen");  // empty: no document
    QTest::addColumn<QByteArray>("receive");  // empty: no document
    QTest::addColumn<bool>("bin_is_a_file");
    // A fragment that parses as an integer is taken as a text table id and looked up in the test
    // body.
    QTest::addColumn<QStringList>("named");  // what the message must say

    // Two receive rows; with Eth_NumByte_IN 8 the second of them is the one reported as falling
    // past the input array.
    const QByteArray two_rows =
        R"(<Receive_J1939><row DataPage="0" PGN="61444" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="N"/>)"
        R"(<row DataPage="0" PGN="65265" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="N"/></Receive_J1939>)";
    // A new configuration: Set Communication never saved, so the image
    // would carry bit rate 0 and address 0.0.0.0.
    QTest::newRow("parameters never saved")
        << QByteArray() << two_rows << false
        << QStringList{QStringLiteral("ParGen.xml: "), QStringLiteral("2200")};
    // A document cut off before its closing tag; only the file name is required in the message.
    QTest::newRow("malformed ParGen.xml") << QByteArray("<Par_Gen><Can_Baud>5</Can_Baud>") << QByteArray()
                                          << false << QStringList{QStringLiteral("ParGen.xml")};
    // A frame table saved before Eth_NumByte_IN was lowered.
    QTest::newRow("rows past the input array")
        << QByteArray("<Par_Gen><Eth_NumByte_IN>8</Eth_NumByte_IN></Par_Gen>") << two_rows << false
        << QStringList{QStringLiteral("Receive_Frame.xml, row 2: "), QStringLiteral("%1").arg(1521)};
    // With bin a plain file no image can be written; the message must name bank1.bin, and there
    // are no earlier images to compare.
    QTest::newRow("bin is a file") << QByteArray("<Par_Gen></Par_Gen>") << QByteArray() << true
                                   << QStringList{QStringLiteral("bank1.bin")};
}

void Test_Update_Device_Command::a_compile_or_write_error_stops_before_the_wizard() {
    QFETCH(QByteArray, par_gen);
    QFETCH(QByteArray, receive);
    QFETCH(bool, bin_is_a_file);
    QFETCH(QStringList, named);

    Rig rig;
    // An empty field leaves the file unwritten, so the step meets a missing document.
    if (!par_gen.isEmpty()) rig.Write(QStringLiteral("ParGen.xml"), par_gen);
    if (!receive.isEmpty()) rig.Write(QStringLiteral("Receive_Frame.xml"), receive);
    if (bin_is_a_file) {
        // rmdir only removes an empty folder, which the Rig's fresh bin folder is.
        QVERIFY(QDir(rig.workspace.Active_Configuration().Folder).rmdir(QStringLiteral("bin")));
        rig.Write(QStringLiteral("bin"), "not a folder");
    } else {
        // Images of an earlier update, which must stay as they were.
        rig.Write(QStringLiteral("bin/bank1.bin"), "earlier 1");
        rig.Write(QStringLiteral("bin/bank2.bin"), "earlier 2");
    }

    rig.main->Run_Step(Child<QPushButton>(rig.main.get(), "Btn_Update_Device"));

    QCOMPARE(rig.dialogs.Errors().size(), 1);
    const QString message = rig.dialogs.Errors().at(0);
    for (QString part : named) {
        // A number stands for that text of the table, in the window's language.
        bool slot = false;
        const int n = part.toInt(&slot);
        // The table text is trimmed so blanks around it do not stop a match inside the message.
        if (slot) part = rig.texts.Text(n).trimmed();
        QVERIFY2(message.contains(part), qPrintable(message + QStringLiteral(" lacks ") + part));
    }
    if (!bin_is_a_file) {
        // Compile errors must start with text 2204; the bin-file case is left out of this prefix
        // check and of the image comparison.
        QVERIFY2(message.startsWith(rig.texts.Text(2204)), qPrintable(message));
        QCOMPARE(rig.Read_Bank("bank1.bin"), QByteArray("earlier 1"));
        QCOMPARE(rig.Read_Bank("bank2.bin"), QByteArray("earlier 2"));
    }
    QCOMPARE(rig.wizard.show_count, 0);
    // No override cursor is left behind on the error path either.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(Test_Update_Device_Command)
#include "test_update_device_command.moc"
