/*
 * Tests the update wizard, a dialog with an address page (four octet edits, Ping, Cancel, Next)
 * and an options page (four check boxes and Execute). Rig builds it over a temporary workspace
 * with configuration "Plant", a stub updater script and a firmware file. It injects a scripted
 * echo client and a fake updater runner, or a real ICMP client for the loopback and
 * network-namespace tests. The flow is Reset_For_Opening, typing an address, Ping_Device until
 * Esegui_Ping is set, Next_Page, which stores the typed address, then Run_Update, which writes
 * Ethernet_Update.xml and starts the updater through the runner. The tests check each step's
 * verdicts and texts, the locking of controls while a check or an update runs, where the job and
 * updater go in portable and installed layouts, and keyboard and mouse use on each page.
 */
#include "core/texts/text_table.hpp"
#include "core/update/echo_client.hpp"
#include "core/update/update_job.hpp"
#include "core/update/updater_runner.hpp"
#include "core/workspace/workspace.hpp"
#include "support/child.hpp"
#include "support/fake_dialogs.hpp"
#include "support/fake_updater_runner.hpp"
#include "support/scripted_echo_client.hpp"
#include "support/screenshot.hpp"
#include "support/ui_fixture.hpp"
#include "ui/wizard/update_wizard.hpp"
#include "core/update/valid_ip.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

using namespace kt;
using kt::test::Child;

namespace {

// A fresh wizard over a workspace in its own temporary folder.
struct Rig : test::Ui_Fixture {
    // Replies from script in order, each a byte count (0 for no answer) or an Error, then
    // after_script once the script is used up; each call is kept in requests and runs on_echo.
    test::Scripted_Echo_Client echo;
    // Records each call; with answer set it answers at once, with answer reset the run stays
    // pending until Finish delivers an outcome.
    test::Fake_Updater_Runner runner;
    std::unique_ptr<Update_Wizard> wizard;

    // real_echo replaces the scripted client in the wizard; the Rig still owns the scripted one,
    // which then goes unused.
    explicit Rig(Echo_Client* real_echo = nullptr) : Ui_Fixture(Texts_Only{}) {
        // No install paths, so the workspace lies wholly in the temporary folder; the execute
        // tests expect the job and the updater beside Exe_Dir in this layout.
        workspace = Workspace(Resolve_Locations(dir.path(), {}, Install_Paths{}, {}));
        // The fake runner starts nothing, but the updater must be there to
        // be found.
        QFile updater(Updater_Path(dir.path()));
        // Run_Update looks for this file before it calls the runner, as the test without an
        // updater shows, so it must exist and be owner-executable.
        if (updater.open(QIODevice::WriteOnly)) updater.write("#!/bin/sh\n");
        updater.close();
        updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        workspace.Set_Active_Configuration(QStringLiteral("Plant"));
        // The firmware file the job sends.
        QDir().mkpath(workspace.Master_Dir());
        QFile firmware(Firmware_File());
        if (firmware.open(QIODevice::WriteOnly)) firmware.write("firmware");
        firmware.close();
        wizard =
            std::make_unique<Update_Wizard>(workspace, texts, dialogs, real_echo ? *real_echo : echo, runner);
        wizard->Check_Limit_Ms = 150;  // keeps "not found" checks short
    }

    QString Firmware_File() const {
        // The firmware file's path; removing it is what turns the firmware boxes off.
        return QDir(workspace.Master_Dir()).filePath(QStringLiteral("Sim40815.sim"));
    }

    // The workspace in other folders, with the same settings and
    // configuration.
    void Move_Workspace(const Locations& where) {
        // Settings are taken over from the old workspace, so the address stored by Next stays the
        // same in the new locations.
        workspace = Workspace(where, workspace.Current_Settings());
        workspace.Set_Active_Configuration(QStringLiteral("Plant"));
    }

    void Type_Address(const QString& a, const QString& b, const QString& c, const QString& d) {
        Child<QLineEdit>(wizard.get(), "E_IP1")->setText(a);
        Child<QLineEdit>(wizard.get(), "E_IP2")->setText(b);
        Child<QLineEdit>(wizard.get(), "E_IP3")->setText(c);
        Child<QLineEdit>(wizard.get(), "E_IP4")->setText(d);
    }

    // Texts as typed, with no trimming, in E_IP1 to E_IP4 order.
    QStringList Edits() const {
        return {Child<QLineEdit>(wizard.get(), "E_IP1")->text(), Child<QLineEdit>(wizard.get(), "E_IP2")->text(),
                Child<QLineEdit>(wizard.get(), "E_IP3")->text(), Child<QLineEdit>(wizard.get(), "E_IP4")->text()};
    }

    // Opens the wizard at 127.0.0.1 and runs a check that finds the device.
    void Verify_Loopback() {
        // Returns to the address page, and two scripted answers are enough for the check to find
        // the device. The QVERIFY returns only from this helper if the check fails.
        wizard->Reset_For_Opening();
        Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
        echo.script = {64, 64};
        wizard->Ping_Device();
        QVERIFY(wizard->Esegui_Ping);
    }
};

// Uses isHidden and not isVisible, so the check holds while the dialog itself has not been shown;
// isHidden reads the widget's own hidden flag.
bool Address_Page_Shown(const Update_Wizard& w) {
    return !Child<QLineEdit>(&w, "E_IP1")->isHidden() && !Child<QPushButton>(&w, "Btn_Ping")->isHidden() &&
           !Child<QLabel>(&w, "L_Ping_Result")->isHidden() && !Child<QPushButton>(&w, "Btn_Next")->isHidden() &&
           !Child<QPushButton>(&w, "Btn_Cancel")->isHidden() &&
           Child<QPushButton>(&w, "Btn_Update")->isHidden() && Child<QCheckBox>(&w, "CB_Firmware")->isHidden() &&
           Child<QLabel>(&w, "L_Options")->isHidden();
}

// Every control of the address page hidden, and every control of the options page not hidden.
bool Options_Page_Shown(const Update_Wizard& w) {
    return Child<QLineEdit>(&w, "E_IP1")->isHidden() && Child<QPushButton>(&w, "Btn_Ping")->isHidden() &&
           Child<QPushButton>(&w, "Btn_Next")->isHidden() && Child<QPushButton>(&w, "Btn_Cancel")->isHidden() &&
           !Child<QPushButton>(&w, "Btn_Update")->isHidden() &&
           !Child<QCheckBox>(&w, "CB_Firmware")->isHidden() &&
           !Child<QCheckBox>(&w, "CB_Read_Firm")->isHidden() && !Child<QCheckBox>(&w, "CB_Conf")->isHidden() &&
           !Child<QCheckBox>(&w, "CB_Read_Conf")->isHidden();
}

// WindowText is the palette role a label paints its text with, so it carries the green or red
// verdict colour.
QColor Text_Colour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

}  // namespace

class Test_Boot_Tcp_Wizard : public QObject {
    Q_OBJECT

private slots:
    void opening_shows_the_address_page_with_the_stored_address_data();
    void opening_shows_the_address_page_with_the_stored_address();
    void reopening_starts_unverified_and_keeps_the_check_boxes();
    void ping_check_verdict_data();
    void ping_check_verdict();
    void controls_are_locked_while_a_check_runs();
    void dot_key_moves_to_the_next_edit();
    void next_needs_a_found_device_and_stores_the_typed_address();
    void execute_writes_the_job_and_runs_the_updater_data();
    void execute_writes_the_job_and_runs_the_updater();
    void execute_reports_an_unwritable_job_and_a_failed_start();
    void execute_installed_and_without_updater();
    void the_updaters_end_is_shown_and_the_window_goes_on_meanwhile();
    void firmware_is_off_without_its_file();
    void loopback_check_with_the_real_client();
    void unroutable_network_ends_the_check_at_once();
    void show_modal_runs_form_show_and_cancel_closes();
    void the_mouse_reaches_the_controls_of_the_page_shown();
    void tab_walks_each_page_in_reading_order();
    void enter_and_escape_on_each_page();
    void screenshots_of_both_pages();
};

void Test_Boot_Tcp_Wizard::opening_shows_the_address_page_with_the_stored_address_data() {
    QTest::addColumn<QString>("stored");
    // An empty list means the stored address is refused and the edits keep the text typed before
    // the opening.
    QTest::addColumn<QStringList>("edits");  // empty: the edits keep their texts

    QTest::newRow("default") << QStringLiteral("192.168.2.205") << QStringList{"192", "168", "2", "205"};
    // Blanks and control characters around and inside the parts are dropped: "\t 10 . 1 .2.  3
    // \r\n" fills the edits with 10, 1, 2 and 3.
    QTest::newRow("blanks and controls trimmed")
        << QStringLiteral("\t 10 . 1 .2.  3 \r\n") << QStringList{"10", "1", "2", "3"};
    // Parts written as hex pass the check and go into the edits as typed, not converted to
    // decimal.
    QTest::newRow("hex part kept as typed")
        << QStringLiteral("0x0A.0.0.$ff") << QStringList{"0x0A", "0", "0", "$ff"};
    QTest::newRow("bounds") << QStringLiteral("0.255.0.255") << QStringList{"0", "255", "0", "255"};
    // Each of the following fails the stored-address check: wrong part count, a part out of 0 to
    // 255, non-numeric or empty parts, or no address at all.
    QTest::newRow("three parts") << QStringLiteral("10.0.0") << QStringList{};
    QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << QStringList{};
    QTest::newRow("part above 255") << QStringLiteral("1.2.256.4") << QStringList{};
    QTest::newRow("negative part") << QStringLiteral("1.2.-1.4") << QStringList{};
    QTest::newRow("not a number") << QStringLiteral("1.two.3.4") << QStringList{};
    QTest::newRow("empty part") << QStringLiteral("1..3.4") << QStringList{};
    QTest::newRow("no dot") << QStringLiteral("localhost") << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void Test_Boot_Tcp_Wizard::opening_shows_the_address_page_with_the_stored_address() {
    QFETCH(QString, stored);
    QFETCH(QStringList, edits);

    Rig rig;
    // State from an earlier use, so the test sees what Reset_For_Opening keeps (refused addresses)
    // and what it clears (label and verdict).
    rig.Type_Address(QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"));
    rig.wizard->Esegui_Ping = true;
    Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->setText(QStringLiteral("stale"));
    rig.workspace.Set_Ip_Address(stored);

    rig.wizard->Reset_For_Opening();

    const QStringList kept{"7", "8", "9", "10"};
    QCOMPARE(rig.Edits(), edits.isEmpty() ? kept : edits);
    QVERIFY(Address_Page_Shown(*rig.wizard));
    QVERIFY(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text().isEmpty());
    QVERIFY(!rig.wizard->Esegui_Ping);
    // The expected text keeps its double blank exactly as the window shows it.
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_IP_Address")->text(),
             QStringLiteral("Insert the IP Address of  GW40815"));
    QCOMPARE(rig.workspace.Current_Settings().ip_address, stored);  // opening never rewrites it
}

void Test_Boot_Tcp_Wizard::reopening_starts_unverified_and_keeps_the_check_boxes() {
    Rig rig;
    // A new wizard has all four boxes checked and the edits at "0".
    QVERIFY(Child<QCheckBox>(rig.wizard.get(), "CB_Firmware")->isChecked() &&
            Child<QCheckBox>(rig.wizard.get(), "CB_Read_Firm")->isChecked() &&
            Child<QCheckBox>(rig.wizard.get(), "CB_Conf")->isChecked() &&
            Child<QCheckBox>(rig.wizard.get(), "CB_Read_Conf")->isChecked());
    QCOMPARE(rig.Edits(), (QStringList{"0", "0", "0", "0"}));

    rig.Verify_Loopback();
    rig.wizard->Next_Page();
    QVERIFY(Options_Page_Shown(*rig.wizard));
    // One choice changed on the options page, which reopening must keep.
    Child<QCheckBox>(rig.wizard.get(), "CB_Read_Firm")->setChecked(false);

    rig.wizard->Reset_For_Opening();

    QVERIFY(Address_Page_Shown(*rig.wizard));
    QVERIFY(!rig.wizard->Esegui_Ping);
    QVERIFY(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text().isEmpty());
    QVERIFY(!Child<QCheckBox>(rig.wizard.get(), "CB_Read_Firm")->isChecked());
    QVERIFY(Child<QCheckBox>(rig.wizard.get(), "CB_Firmware")->isChecked());
    QCOMPARE(rig.Edits(), (QStringList{"127", "0", "0", "1"}));  // stored by Next
    rig.wizard->Next_Page();
    // Next right after reopening is refused with text 2251, though the address is the one found
    // before: every opening needs a new check.
    QCOMPARE(rig.dialogs.Errors(), QStringList{rig.texts.Text(2251)});
}

void Test_Boot_Tcp_Wizard::ping_check_verdict_data() {
    // A QList<int> column lets each row queue a series of replies for the scripted client.
    QTest::addColumn<QList<int>>("script");  // replied byte counts; 0 = no answer
    QTest::addColumn<bool>("answers_after_script");
    QTest::addColumn<bool>("found");
    // -1 means the count depends on timing, so only a lower bound is checked.
    QTest::addColumn<int>("requests");  // -1: as many as fit in the limit

    QTest::newRow("answers at once") << QList<int>{1024, 1024} << true << true << 2;
    // The rows show that two answers in all end the check as found, wherever they fall: {1024, 0,
    // 0, 1024} stops after the fourth request, while a single answer followed by silence is not
    // found.
    QTest::newRow("answers need not be consecutive") << QList<int>{1024, 0, 0, 1024} << true << true << 4;
    QTest::newRow("never answers") << QList<int>{} << false << false << -1;
    QTest::newRow("stops answering before the limit") << QList<int>{1024} << false << false << -1;
    QTest::newRow("last answer lost after one success") << QList<int>{0, 1024, 0} << false << false << -1;
}

void Test_Boot_Tcp_Wizard::ping_check_verdict() {
    QFETCH(QList<int>, script);
    QFETCH(bool, answers_after_script);
    QFETCH(bool, found);
    QFETCH(int, requests);

    Rig rig;
    rig.wizard->Reset_For_Opening();
    rig.Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral(" 1"));
    for (int bytes : script) rig.echo.script.push_back(bytes);
    // What the client answers once the script is used up: 1024 bytes or no answer.
    rig.echo.after_script = answers_after_script ? 1024 : 0;

    rig.wizard->Ping_Device();

    QCOMPARE(rig.wizard->Esegui_Ping, found);
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(),
             found ? QStringLiteral("Device Found!") : QStringLiteral("Device Not Found!"));
    QCOMPARE(Text_Colour(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")),
             found ? QColor(0, 128, 0) : QColor(255, 0, 0));
    if (requests >= 0) {
        QCOMPARE(int(rig.echo.requests.size()), requests);
    } else {
        // Requests go on until the limit has passed, with a pause between them.
        QVERIFY(qsizetype(rig.echo.requests.size()) > script.size() + 1);
    }
    for (const auto& r : rig.echo.requests) {
        QCOMPARE(r.address, QStringLiteral("127.0.0.1"));  // as Next stores and reads it
        QCOMPARE(r.data, QByteArray("127.0.0. 1"));        // as typed
        QCOMPARE(r.timeout_ms, 400);
    }
    // After the check ends, all three buttons are enabled again.
    QVERIFY(Child<QPushButton>(rig.wizard.get(), "Btn_Ping")->isEnabled() &&
            Child<QPushButton>(rig.wizard.get(), "Btn_Next")->isEnabled() &&
            Child<QPushButton>(rig.wizard.get(), "Btn_Cancel")->isEnabled());

    // A client error (an address it cannot use) ends the next check at once,
    // whatever the previous one found.
    rig.echo.requests.clear();
    // An Error entry makes the client fail instead of replying.
    rig.echo.script = {Error{QStringLiteral("not a numeric IPv4 address")}};
    rig.wizard->Ping_Device();
    // One request: the error ends the check with no retry.
    QCOMPARE(int(rig.echo.requests.size()), 1);
    QVERIFY(!rig.wizard->Esegui_Ping);
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(),
             QStringLiteral("Error!!! Check the Ip Address"));
    QCOMPARE(Text_Colour(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")), QColor(255, 0, 0));
    QVERIFY(Child<QPushButton>(rig.wizard.get(), "Btn_Ping")->isEnabled() &&
            Child<QPushButton>(rig.wizard.get(), "Btn_Next")->isEnabled());

    // So does a request the client could not send, after earlier requests
    // that simply got no reply; its reason shows as the tool tip.
    rig.echo.requests.clear();
    const QString unsent = QStringLiteral("could not send the echo request: Network is unreachable");
    // Two unanswered requests, then a failing one; the check stops at three, so the two answers
    // queued after the error are never used and cannot turn it into a success.
    rig.echo.script = {0, 0, Error{unsent}, 1024, 1024};
    rig.wizard->Ping_Device();
    QCOMPARE(int(rig.echo.requests.size()), 3);
    QVERIFY(!rig.wizard->Esegui_Ping);
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(),
             QStringLiteral("Error!!! Check the Ip Address"));
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->toolTip(), unsent);
}

void Test_Boot_Tcp_Wizard::controls_are_locked_while_a_check_runs() {
    Rig rig;
    rig.wizard->Reset_For_Opening();
    // Three requests, each running on_echo, so enabled gets one entry per request.
    rig.echo.script = {0, 1024, 1024};
    std::vector<bool> enabled;
    bool nested_started = false;
    rig.echo.on_echo = [&] {
        enabled.push_back(Child<QPushButton>(rig.wizard.get(), "Btn_Ping")->isEnabled() ||
                          Child<QPushButton>(rig.wizard.get(), "Btn_Next")->isEnabled() ||
                          Child<QPushButton>(rig.wizard.get(), "Btn_Cancel")->isEnabled());
        // Only during the first request: a nested Ping_Device must send nothing and reject must
        // not close the dialog.
        if (rig.echo.requests.size() == 1) {
            // A second click and a close request while the check runs do nothing.
            const std::size_t before = rig.echo.requests.size();
            rig.wizard->Ping_Device();
            nested_started = rig.echo.requests.size() != before;
            rig.wizard->reject();
        }
    };
    // Counts rejected signals, to show that the close request made during the check was ignored.
    QSignalSpy closed(rig.wizard.get(), &QDialog::rejected);

    rig.wizard->Ping_Device();

    QCOMPARE(enabled, (std::vector<bool>{false, false, false}));
    QVERIFY(!nested_started);
    QCOMPARE(closed.count(), 0);
    // The check still finishes and finds the device after the ignored attempts.
    QVERIFY(rig.wizard->Esegui_Ping);
    QVERIFY(Child<QPushButton>(rig.wizard.get(), "Btn_Ping")->isEnabled() &&
            Child<QPushButton>(rig.wizard.get(), "Btn_Cancel")->isEnabled());
}

void Test_Boot_Tcp_Wizard::dot_key_moves_to_the_next_edit() {
    Rig rig;
    // Empty stored address so opening leaves the edits alone; they are then cleared so typing
    // starts from blank.
    rig.workspace.Set_Ip_Address(QString());
    rig.wizard->Reset_For_Opening();
    rig.Type_Address({}, {}, {}, {});
    rig.wizard->show();
    // Key clicks go to the focus widget, which needs an active window.
    QApplication::setActiveWindow(rig.wizard.get());
    QVERIFY(QTest::qWaitForWindowActive(rig.wizard.get()));

    Child<QLineEdit>(rig.wizard.get(), "E_IP1")->setFocus();
    // "10" is entered and the dot only moves the focus to E_IP2.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10."));
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(rig.wizard.get(), "E_IP2"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1."));
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(rig.wizard.get(), "E_IP3"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2."));
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(rig.wizard.get(), "E_IP4"));
    // In the last edit a dot has no octet to move to: it is dropped and the
    // focus stays, so "3." never becomes an address part that cannot be valid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.4"));
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(rig.wizard.get(), "E_IP4"));
    // In E_IP4, "3.4" gives "3", a dropped dot and "4", so the edit holds "34".
    QCOMPARE(rig.Edits(), (QStringList{"10", "1", "2", "34"}));

    // Other keys pass unchanged; a dot is swallowed even where the next edit
    // cannot take the focus.
    Child<QLineEdit>(rig.wizard.get(), "E_IP3")->setEnabled(false);
    QTest::keyClicks(Child<QLineEdit>(rig.wizard.get(), "E_IP2"), QStringLiteral("x."));
    QCOMPARE(Child<QLineEdit>(rig.wizard.get(), "E_IP2")->text(), QStringLiteral("1x"));
}

void Test_Boot_Tcp_Wizard::next_needs_a_found_device_and_stores_the_typed_address() {
    Rig rig;
    // The stored address is the loopback, showing that a matching stored address does not count as
    // a found device.
    rig.workspace.Set_Ip_Address(QStringLiteral("127.0.0.1"));
    rig.wizard->Reset_For_Opening();

    // Right after opening, even with the right stored address: nothing was
    // pinged yet, and the message says so.
    rig.wizard->Next_Page();
    QCOMPARE(rig.dialogs.Errors(),
             QStringList{"The device must be pinged first: click Ping and wait until the device is found."});
    QVERIFY(Address_Page_Shown(*rig.wizard));

    // After a failing check.
    rig.wizard->Ping_Device();
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(), QStringLiteral("Device Not Found!"));
    rig.wizard->Next_Page();
    QCOMPARE(rig.dialogs.Errors().size(), 2);
    QCOMPARE(rig.dialogs.Errors().at(1), QStringLiteral("Device not found in network"));
    QVERIFY(Address_Page_Shown(*rig.wizard));
    // A refused Next leaves the stored address unchanged.
    QCOMPARE(rig.workspace.Current_Settings().ip_address, QStringLiteral("127.0.0.1"));

    // After a successful check; the address edited afterwards is the one
    // stored, exactly as typed.
    rig.echo.script = {1024, 1024};
    rig.wizard->Ping_Device();
    // The address changed after the found check, with blanks and leading zeros; Next still accepts
    // it and stores it verbatim.
    rig.Type_Address(QStringLiteral(" 127"), QStringLiteral("00"), QStringLiteral("0"), QStringLiteral("2 "));
    rig.wizard->Next_Page();
    QCOMPARE(rig.dialogs.Errors().size(), 2);
    QVERIFY(Options_Page_Shown(*rig.wizard));
    QCOMPARE(rig.workspace.Current_Settings().ip_address, QStringLiteral(" 127.00.0.2 "));
}

void Test_Boot_Tcp_Wizard::execute_writes_the_job_and_runs_the_updater_data() {
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("read_firmware");
    QTest::addColumn<bool>("configuration");
    QTest::addColumn<bool>("read_configuration");
    // Expected count of <Operation> elements. In these rows it follows the send boxes: firmware
    // alone gives 1, configuration alone 2, both 3; the read-back boxes do not change it here.
    QTest::addColumn<int>("operations");

    QTest::newRow("all") << true << true << true << true << 3;
    QTest::newRow("firmware only, no read-back") << true << false << false << true << 1;
    QTest::newRow("configuration only") << false << true << true << false << 2;
    QTest::newRow("nothing") << false << false << false << false << 0;
}

void Test_Boot_Tcp_Wizard::execute_writes_the_job_and_runs_the_updater() {
    QFETCH(bool, firmware);
    QFETCH(bool, read_firmware);
    QFETCH(bool, configuration);
    QFETCH(bool, read_configuration);
    QFETCH(int, operations);

    Rig rig;
    rig.Verify_Loopback();
    rig.wizard->Next_Page();
    rig.Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01"));
    Child<QCheckBox>(rig.wizard.get(), "CB_Firmware")->setChecked(firmware);
    Child<QCheckBox>(rig.wizard.get(), "CB_Read_Firm")->setChecked(read_firmware);
    Child<QCheckBox>(rig.wizard.get(), "CB_Conf")->setChecked(configuration);
    Child<QCheckBox>(rig.wizard.get(), "CB_Read_Conf")->setChecked(read_configuration);
    const QString job_path = QDir(rig.workspace.Exe_Dir()).filePath("Ethernet_Update.xml");
    bool job_written_first = false;
    bool busy_during_run = false;
    // Runs inside the runner call, so it sees the wizard mid-run: the job already written,
    // Update_Running set, busy cursor, Execute disabled and label text 2245.
    rig.runner.on_run = [&] {
        job_written_first = QFile::exists(job_path);
        busy_during_run = rig.wizard->Update_Running() && rig.wizard->cursor().shape() == Qt::BusyCursor &&
                          !Child<QPushButton>(rig.wizard.get(), "Btn_Update")->isEnabled() &&
                          Child<QLabel>(rig.wizard.get(), "L_Update")->text() == rig.texts.Text(2245);
    };

    rig.wizard->Run_Update();

    QFile job(job_path);
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    Update_Job_Options expected;
    expected.address = "127.0.0.01";
    expected.firmware = firmware;
    expected.read_firmware = read_firmware;
    expected.configuration = configuration;
    expected.read_configuration = read_configuration;
    // The whole file must equal Build_Update_Job for the same options, workspace master folder and
    // configuration.
    QCOMPARE(bytes, Build_Update_Job(expected, rig.workspace.Master_Dir(), rig.workspace.Active_Configuration()));
    QCOMPARE(int(bytes.count("<Operation>")), operations);
    QVERIFY(bytes.contains("<IP_Address_Dev>127.0.0.01</IP_Address_Dev>"));

    QCOMPARE(int(rig.runner.calls.size()), 1);
    QCOMPARE(rig.runner.calls[0].program, Updater_Path(rig.workspace.Exe_Dir()));
    // Portable: the job is beside the executable, and so is the updater's
    // working folder.
    QCOMPARE(rig.runner.calls[0].working_dir, rig.workspace.Exe_Dir());
    // 150000 ms, the 150 s quoted by the still-running message.
    QCOMPARE(rig.runner.calls[0].limit_ms, 150000);
    QVERIFY(job_written_first);
    QVERIFY(busy_during_run);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // With an answer given at once, the wizard is enabled again before Run_Update returns.
    QVERIFY(rig.wizard->isEnabled());
    QVERIFY(Child<QPushButton>(rig.wizard.get(), "Btn_Update")->isEnabled());
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Update")->text(),
             QStringLiteral("The updater has finished: the device was updated."));
    QVERIFY(rig.dialogs.shown.empty());
    QVERIFY(Options_Page_Shown(*rig.wizard));  // Execute can be pressed again
}

void Test_Boot_Tcp_Wizard::execute_reports_an_unwritable_job_and_a_failed_start() {
    Rig rig;
    rig.Verify_Loopback();
    rig.wizard->Next_Page();

    // The updater could not start: its reason is shown.
    rig.runner.answer =
        Result<Updater_Outcome>(Error{QStringLiteral("could not start Ethernet_Update: No such file")});
    rig.wizard->Run_Update();
    QCOMPARE(rig.dialogs.Errors(), QStringList{"could not start Ethernet_Update: No such file"});
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // The job cannot be written (the folder next to the executable is gone):
    // the write error is shown and the updater is not started.
    rig.runner.calls.clear();
    Locations where = rig.workspace.Where();
    where.update_job_dir = rig.dir.filePath(QStringLiteral("missing/folder"));
    rig.Move_Workspace(where);
    rig.wizard->Run_Update();
    QCOMPARE(rig.dialogs.Errors().size(), 2);
    // Only that a message was shown; its wording comes from the file system.
    QVERIFY(!rig.dialogs.Errors().at(1).isEmpty());
    QVERIFY(rig.runner.calls.empty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.wizard->isEnabled());
}

void Test_Boot_Tcp_Wizard::execute_installed_and_without_updater() {
    // Installed use: the job goes to the workspace, the updater is looked
    // for in the install folder and starts in the workspace.
    Rig rig;
    rig.Verify_Loopback();
    rig.wizard->Next_Page();
    const QString bin = rig.dir.filePath(QStringLiteral("usr/bin"));
    const QString lib = rig.dir.filePath(QStringLiteral("usr/lib/kt40815"));
    const QString home = rig.dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(lib) && QDir().mkpath(home));
    // Installed layout: program in usr/bin, updater looked for in usr/lib/kt40815, workspace in
    // home.
    rig.Move_Workspace(Resolve_Locations(bin, {}, Install_Paths{bin, rig.dir.filePath("usr/share"), lib}, home));
    // The stub updater is copied to where the installed layout looks for it.
    QVERIFY(QFile::copy(Updater_Path(rig.dir.path()), Updater_Path(lib)));

    rig.wizard->Run_Update();
    QVERIFY(rig.dialogs.Errors().isEmpty());
    QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("Ethernet_Update.xml"))));
    QVERIFY(!QFile::exists(QDir(bin).filePath(QStringLiteral("Ethernet_Update.xml"))));
    QCOMPARE(int(rig.runner.calls.size()), 1);
    QCOMPARE(rig.runner.calls[0].program, Updater_Path(lib));
    QCOMPARE(rig.runner.calls[0].working_dir, home);

    // No updater anywhere: the message says where it was looked for and
    // nothing is started.
    const QByteArray old_path = qgetenv("PATH");
    // PATH is pointed at a folder that does not exist, so the lookup there finds nothing; it is
    // restored right after Run_Update, before any check can return early.
    qputenv("PATH", QFile::encodeName(rig.dir.filePath(QStringLiteral("empty"))));
    QVERIFY(QFile::remove(Updater_Path(lib)));
    rig.wizard->Run_Update();
    qputenv("PATH", old_path);
    QCOMPARE(rig.dialogs.Errors().size(), 1);
    // The message names the file, then the folders searched: the install folder in native
    // separators, then PATH.
    QCOMPARE(rig.dialogs.Errors().at(0), QStringLiteral("The updater %1 was not found. Looked in: %2, PATH")
                                             .arg(Updater_File_Name(), QDir::toNativeSeparators(lib)));
    // Still the single call from the first half: nothing was started.
    QCOMPARE(int(rig.runner.calls.size()), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(rig.wizard->isEnabled());
}

void Test_Boot_Tcp_Wizard::the_updaters_end_is_shown_and_the_window_goes_on_meanwhile() {
    Rig rig;
    rig.Verify_Loopback();
    rig.wizard->Next_Page();
    rig.wizard->show();

    // While the updater runs, Execute returns; the window takes events and
    // shows that it waits, Execute and Cancel do nothing.
    rig.runner.answer.reset();
    rig.wizard->Run_Update();
    QVERIFY(rig.runner.Running());
    QVERIFY(rig.wizard->Update_Running());
    QVERIFY(!Child<QPushButton>(rig.wizard.get(), "Btn_Update")->isEnabled());
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Update")->text(), rig.texts.Text(2245));
    bool event_ran = false;
    // A zero-delay timer on the wizard; QTRY_VERIFY runs the event loop until it fires, showing
    // events are handled while the updater runs.
    QTimer::singleShot(0, rig.wizard.get(), [&] { event_ran = true; });
    QTRY_VERIFY(event_ran);
    // Ignored while a run is pending: the call count stays at one.
    rig.wizard->Run_Update();
    QCOMPARE(int(rig.runner.calls.size()), 1);
    // Also ignored while running: the dialog stays visible.
    rig.wizard->reject();
    QVERIFY(rig.wizard->isVisible());

    // A failure: its exit code on the window, and in the message with the
    // updater's last lines.
    Updater_Outcome failed;
    failed.exit_code = 4;
    failed.last_lines = {"Connecting to 127.0.0.1", "Writing bank 1", "Error: verify failed at 0x8000"};
    // Delivers the outcome of the pending run, which ends it.
    rig.runner.Finish(failed);
    QVERIFY(!rig.wizard->Update_Running());
    QVERIFY(Child<QPushButton>(rig.wizard.get(), "Btn_Update")->isEnabled());
    const QString exit_text = QStringLiteral("The update failed: the updater ended with exit code 4.");
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Update")->text(), exit_text);
    QCOMPARE(Text_Colour(Child<QLabel>(rig.wizard.get(), "L_Update")), QColor(255, 0, 0));
    // The message adds a blank line, a heading, then the updater's last lines one per line.
    QCOMPARE(rig.dialogs.Errors(),
             QStringList{exit_text + "\n\nThe updater's last output:\nConnecting to 127.0.0.1\n"
                                     "Writing bank 1\nError: verify failed at 0x8000"});

    // Ended abnormally; still running at the limit (not a failure: the user
    // learns that the program stopped waiting); and success.
    rig.dialogs.shown.clear();
    Updater_Outcome crashed;
    crashed.end = Updater_Outcome::End::Crashed;
    rig.runner.answer = Result<Updater_Outcome>(crashed);
    rig.wizard->Run_Update();
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Update")->text(), rig.texts.Text(2249));
    QCOMPARE(rig.dialogs.Errors(), QStringList{rig.texts.Text(2249)});
    rig.dialogs.shown.clear();
    Updater_Outcome waiting;
    waiting.end = Updater_Outcome::End::Still_Running;
    rig.runner.answer = Result<Updater_Outcome>(waiting);
    rig.wizard->Run_Update();
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Update")->text(),
             QStringLiteral("The updater is still running after 150 s; the program no longer waits for it."));
    QVERIFY(rig.dialogs.shown.empty());
    // A default Updater_Outcome is a success: green text and no dialog.
    rig.runner.answer = Result<Updater_Outcome>(Updater_Outcome{});
    rig.wizard->Run_Update();
    QCOMPARE(Text_Colour(Child<QLabel>(rig.wizard.get(), "L_Update")), QColor(0, 128, 0));
    QVERIFY(rig.dialogs.shown.empty());
    QVERIFY(test::Save_Screenshot(rig.wizard.get(), QStringLiteral("update_wizard_updated")));

    // A wizard gone before the updater ends is not called back.
    rig.runner.answer.reset();
    // A run left pending, then the wizard destroyed before Finish: no dialog may appear
    // afterwards.
    rig.wizard->Run_Update();
    rig.wizard.reset();
    rig.runner.Finish(failed);
    QVERIFY(rig.dialogs.shown.empty());
}

void Test_Boot_Tcp_Wizard::firmware_is_off_without_its_file() {
    Rig rig;
    // The file is gone before the options page opens, so both firmware boxes come up unticked,
    // disabled and with a tooltip naming the missing path.
    QVERIFY(QFile::remove(rig.Firmware_File()));
    rig.Verify_Loopback();
    rig.wizard->Next_Page();
    for (QCheckBox* box : {Child<QCheckBox>(rig.wizard.get(), "CB_Firmware"),
                           Child<QCheckBox>(rig.wizard.get(), "CB_Read_Firm")}) {
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), QStringLiteral("The firmware cannot be sent: %1 is missing.")
                                     .arg(QDir::toNativeSeparators(rig.Firmware_File())));
    }
    QVERIFY(Child<QCheckBox>(rig.wizard.get(), "CB_Conf")->isEnabled() &&
            Child<QCheckBox>(rig.wizard.get(), "CB_Conf")->isChecked());
    rig.wizard->show();
    QVERIFY(test::Save_Screenshot(rig.wizard.get(), QStringLiteral("update_wizard_no_firmware")));
    // The job then sends the configuration only.
    rig.wizard->Run_Update();
    QFile job(QDir(rig.workspace.Exe_Dir()).filePath("Ethernet_Update.xml"));
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QByteArray bytes = job.readAll();
    QVERIFY(!bytes.contains("Sim40815.sim"));
    QCOMPARE(int(bytes.count("<Operation>")), 2);

    // Back again: the box can be ticked, and says nothing against it.
    QFile firmware(rig.Firmware_File());
    // An empty file is enough to make the firmware available again.
    QVERIFY(firmware.open(QIODevice::WriteOnly));
    firmware.close();
    // The file is checked again at each opening, so the boxes follow its presence.
    rig.wizard->Reset_For_Opening();
    QVERIFY(Child<QCheckBox>(rig.wizard.get(), "CB_Firmware")->isEnabled());
    QVERIFY(Child<QCheckBox>(rig.wizard.get(), "CB_Firmware")->toolTip().isEmpty());
}

void Test_Boot_Tcp_Wizard::loopback_check_with_the_real_client() {
    // A real client sending ICMP echo requests; the limit is raised to 10000 ms.
    Icmp_Echo_Client client;
    Rig rig(&client);
    rig.wizard->Check_Limit_Ms = 10000;

    // An address the client cannot use ends the check at once; nothing is sent.
    rig.wizard->Reset_For_Opening();
    // "x" is not a number, so the client refuses the address and the check ends with the error
    // text.
    rig.Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("x"));
    rig.wizard->Ping_Device();
    QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(),
             QStringLiteral("Error!!! Check the Ip Address"));

    // Loopback answers every echo, also when typed with leading zeros and
    // blanks, which the stored-address check accepts as well.
    const QStringList typings[] = {
        {QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("127"), QStringLiteral("000"), QStringLiteral(" 0"), QStringLiteral("001 ")},
    };
    for (const QStringList& typed : typings) {
        rig.Type_Address(typed[0], typed[1], typed[2], typed[3]);
        // The leading zeros and blanks typed here also pass Valid_IP.
        QVERIFY(Valid_IP(rig.wizard->Typed_Address()).has_value());
        rig.wizard->Ping_Device();
        // An empty tooltip means the client recorded no error.
        QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->toolTip(), QString());  // no socket error
        QCOMPARE(Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text(), QStringLiteral("Device Found!"));
        QVERIFY(rig.wizard->Esegui_Ping);
    }
}

void Test_Boot_Tcp_Wizard::unroutable_network_ends_the_check_at_once() {
    // In a network namespace of its own nothing is routed, loopback
    // included: the request cannot even be sent. The check must end with
    // text 1714 instead of asking again until the limit and reporting "not
    // found". The test thread returns to its own namespace afterwards.
    const int own = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    QVERIFY(own >= 0);
    // Without rights to create a namespace unshare fails; the handle is closed before QSKIP, which
    // returns from the test.
    if (::unshare(CLONE_NEWNET) != 0) {
        const int err = errno;
        ::close(own);
        QSKIP(qPrintable(
            QStringLiteral("no network namespace: %1").arg(QString::fromLocal8Bit(std::strerror(err)))));
    }
    {
        // The label is read and setns is called before any check, so the thread is back in its
        // namespace even when a check below fails or skips.
        Icmp_Echo_Client client;
        Rig rig(&client);
        // 300 ms: if the send error did not end the check, it would ask until this limit and
        // report not found.
        rig.wizard->Check_Limit_Ms = 300;
        rig.wizard->Reset_For_Opening();
        rig.Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
        rig.wizard->Ping_Device();
        const QString shown = Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->text();
        const QString reason = Child<QLabel>(rig.wizard.get(), "L_Ping_Result")->toolTip();
        const bool back = ::setns(own, CLONE_NEWNET) == 0;
        ::close(own);
        QVERIFY(back);
        // Where no ICMP socket can be opened at all, this case cannot be observed, so the test is
        // skipped with the reason.
        if (reason.startsWith(QLatin1String("could not open an ICMP socket"))) QSKIP(qPrintable(reason));
        QCOMPARE(shown, QStringLiteral("Error!!! Check the Ip Address"));
        QVERIFY2(reason.startsWith(QLatin1String("could not send")), qPrintable(reason));
        QVERIFY(!rig.wizard->Esegui_Ping);
    }
}

void Test_Boot_Tcp_Wizard::show_modal_runs_form_show_and_cancel_closes() {
    Rig rig;
    rig.workspace.Set_Ip_Address(QStringLiteral("127.0.0.9"));
    bool shown_as_opened = false;
    // Fires inside Show_Modal's event loop once the dialog is open, checks the opened state, then
    // clicks Cancel to end the loop.
    QTimer::singleShot(0, rig.wizard.get(), [&] {
        shown_as_opened = rig.wizard->isVisible() && Address_Page_Shown(*rig.wizard) &&
                          rig.Edits() == QStringList{"127", "0", "0", "9"};
        Child<QPushButton>(rig.wizard.get(), "Btn_Cancel")->click();
    });
    // Show_Modal returns the dialog result, Rejected after Cancel.
    QCOMPARE(rig.wizard->Show_Modal(), int(QDialog::Rejected));
    QVERIFY(shown_as_opened);
}

// Both pages lie in the same place; the one shown must be the one on top,
// whatever page was shown before.
void Test_Boot_Tcp_Wizard::the_mouse_reaches_the_controls_of_the_page_shown() {
    Rig rig;
    Update_Wizard& w = *rig.wizard;
    w.show();
    // Hit-tests the control's centre; a hit on a child of the control counts as well.
    const auto reaches = [&w](const char* name) {
        auto* control = Child<QWidget>(&w, name);
        const QWidget* hit = w.childAt(control->mapTo(&w, control->rect().center()));
        return hit == control || control->isAncestorOf(hit);
    };
    // The second round starts from the options page left by the first, so the address page must
    // come back on top.
    for (int opening = 0; opening < 2; ++opening) {
        rig.Verify_Loopback();
        for (const char* name : {"E_IP1", "E_IP4", "Btn_Ping", "Btn_Cancel", "Btn_Next"})
            QVERIFY2(reaches(name), name);
        QTest::mouseClick(Child<QPushButton>(&w, "Btn_Next"), Qt::LeftButton);
        QVERIFY(w.On_Options_Page());
        for (const char* name : {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf", "Btn_Update"})
            QVERIFY2(reaches(name), name);
        // Unticking by mouse shows the click reached the box; it is ticked again so the next round
        // starts as the first did.
        QTest::mouseClick(Child<QCheckBox>(&w, "CB_Conf"), Qt::LeftButton);
        QVERIFY(!Child<QCheckBox>(&w, "CB_Conf")->isChecked());
        Child<QCheckBox>(&w, "CB_Conf")->setChecked(true);
    }
    w.hide();
}

// Tab visits the controls of the page shown, in reading order, and no
// control of the other page.
void Test_Boot_Tcp_Wizard::tab_walks_each_page_in_reading_order() {
    Rig rig;
    Update_Wizard& w = *rig.wizard;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Focuses the first control, presses Tab steps times and collects object names; the last entry
    // wraps to the first, so the chain stays within the page.
    const auto walk = [&w](const char* first, int steps) {
        Child<QWidget>(&w, first)->setFocus();
        QStringList names{QApplication::focusWidget()->objectName()};
        for (int k = 0; k < steps; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names.append(QApplication::focusWidget()->objectName());
        }
        return names;
    };
    rig.Verify_Loopback();
    QCOMPARE(walk("E_IP1", 7),
             (QStringList{"E_IP1", "E_IP2", "E_IP3", "E_IP4", "Btn_Ping", "Btn_Cancel", "Btn_Next", "E_IP1"}));
    w.Next_Page();
    QCOMPARE(walk("CB_Firmware", 5), (QStringList{"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf",
                                                  "Btn_Update", "CB_Firmware"}));
    w.hide();
}

// Enter on the address page goes on as Next does; on the options page it
// never starts the updater unless Execute has the focus. Escape cancels.
void Test_Boot_Tcp_Wizard::enter_and_escape_on_each_page() {
    Rig rig;
    Update_Wizard& w = *rig.wizard;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Reset_For_Opening();
    // Return in an edit acts as Next: with no check yet it is refused with one error and the page
    // stays.
    QTest::keyClick(Child<QLineEdit>(&w, "E_IP4"), Qt::Key_Return);
    QCOMPARE(rig.dialogs.Errors().size(), 1);  // no check yet
    QVERIFY(!w.On_Options_Page());

    rig.Verify_Loopback();
    // Keypad Enter acts the same; after a found device it goes to the options page.
    QTest::keyClick(Child<QLineEdit>(&w, "E_IP4"), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(w.On_Options_Page());
    Child<QCheckBox>(&w, "CB_Conf")->setFocus();
    // Return on a check box must not start the updater.
    QTest::keyClick(Child<QCheckBox>(&w, "CB_Conf"), Qt::Key_Return);
    QVERIFY(rig.runner.calls.empty());
    Child<QPushButton>(&w, "Btn_Update")->setFocus();
    QTest::keyClick(Child<QPushButton>(&w, "Btn_Update"), Qt::Key_Return);
    QCOMPARE(rig.runner.calls.size(), std::size_t{1});
    // Runs the event loop until the wizard reports the run has ended.
    QTRY_VERIFY(!w.Update_Running());

    // Escape rejects the dialog once no update is running.
    QTest::keyClick(Child<QPushButton>(&w, "Btn_Update"), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));

    w.show();
    // Back on the address page, where Escape closes the dialog as well.
    w.Reset_For_Opening();
    QTest::keyClick(Child<QLineEdit>(&w, "E_IP1"), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void Test_Boot_Tcp_Wizard::screenshots_of_both_pages() {
    Rig rig;
    rig.wizard->Reset_For_Opening();
    rig.wizard->show();
    rig.Type_Address(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    // Two answers, so the first screenshot shows the found verdict.
    rig.echo.script = {64, 64};
    rig.wizard->Ping_Device();
    QVERIFY(test::Save_Screenshot(rig.wizard.get(), QStringLiteral("update_wizard_address_page")));
    rig.wizard->Next_Page();
    QVERIFY(test::Save_Screenshot(rig.wizard.get(), QStringLiteral("update_wizard_options_page")));
}

QTEST_MAIN(Test_Boot_Tcp_Wizard)
#include "test_update_wizard.moc"
