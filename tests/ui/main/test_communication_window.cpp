/*
 * Drives the communication parameters window through its public methods and named child widgets,
 * and checks what it reads from and writes to the active configuration's ParGen document. Each
 * test builds a Par_Gen_Set, whose Ui_Fixture supplies the workspace, the text table and a dialogs
 * recorder that keeps every message shown and replays queued yes/no answers. Tests call
 * Reset_For_Opening before touching controls, because it loads the document, or the defaults when
 * no file exists, into the window. Accept and Cancel are then called directly, or Show_Modal runs
 * the real modal loop while a When_Modal action acts inside it. Layout_Of captures pixel positions
 * so that collapsing and expanding can be compared exactly.
 */
#include "core/documents/par_gen.hpp"
#include "support/child.hpp"
#include "support/screenshot.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/communication_window.hpp"
#include "support/ui_fixture.hpp"

#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// A fixture with the configuration "Line1" active.
struct Par_Gen_Set {
    // Declared before window so it is constructed first; the window's constructor receives
    // references into it.
    Ui_Fixture f;
    Communication_Window window;

    // The comma operator runs Prepare before f.workspace is passed, so "Line1" exists and is
    // active before the window's constructor sees the workspace.
    Par_Gen_Set() : window((Prepare(f), f.workspace), f.texts, f.dialogs) {}

    static void Prepare(Ui_Fixture& fixture) {
        fixture.Make_Configuration(QStringLiteral("Line1"));
        fixture.workspace.Set_Active_Configuration(QStringLiteral("Line1"));
    }

    // Overwrites the active configuration's ParGen file with the raw bytes given. A failed QVERIFY
    // here returns only from this helper, but the test is still marked as failed.
    void Write_Document(const QByteArray& bytes) const {
        QFile file(f.workspace.Active_Configuration().ParGen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Every value is in the window's own pixels; each bottom is that group's top plus its height, and
// client_height is the window height.
struct Geometry {
    int ethernet_top, ethernet_bottom, j1939_top, j1939_bottom, buttons_top, client_height;
};

Geometry Layout_Of(Communication_Window& w) {
    // As shown, once the layouts have placed everything; in the window's
    // pixels (the groups lie in a scroll area).
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    // Maps the control's origin through the scroll area and layouts into window coordinates, so
    // scrolling offsets are included.
    const auto top = [&w](const QWidget* control) { return control->mapTo(&w, QPoint(0, 0)).y(); };
    const QGroupBox* ethernetip = Child<QGroupBox>(&w, "GB_EtherNetIP");
    const QGroupBox* j1939 = Child<QGroupBox>(&w, "GB_J1939");
    return {top(ethernetip),
            top(ethernetip) + ethernetip->height(),
            top(j1939),
            top(j1939) + j1939->height(),
            top(Child<QPushButton>(&w, "Btn_OK")),
            w.height()};
}

// Lets QCOMPARE take two Geometry values; std::tie compares all six fields.
bool operator==(const Geometry& a, const Geometry& b) {
    return std::tie(a.ethernet_top, a.ethernet_bottom, a.j1939_top, a.j1939_bottom, a.buttons_top,
                    a.client_height) == std::tie(b.ethernet_top, b.ethernet_bottom, b.j1939_top, b.j1939_bottom,
                                                 b.buttons_top, b.client_height);
}

// QTest finds this through argument-dependent lookup and prints it when a Geometry comparison
// fails; the string from QTest::toString is freed by the test framework.
char* toString(const Geometry& g) {
    return QTest::toString(QStringLiteral("ethernet %1-%2 j1939 %3-%4 buttons %5 height %6")
                               .arg(g.ethernet_top)
                               .arg(g.ethernet_bottom)
                               .arg(g.j1939_top)
                               .arg(g.j1939_bottom)
                               .arg(g.buttons_top)
                               .arg(g.client_height));
}

}  // namespace

// Each slot ending in _data feeds rows to the slot of the same name without that suffix.
class Test_Par_Gen_Window : public QObject {
    Q_OBJECT

private slots:
    void opens_with_the_defaults_and_no_change();
    void ok_writes_what_was_typed();
    void cancel_asks_only_after_a_change();
    void failed_check_shows_its_message_and_writes_nothing_data();
    void failed_check_shows_its_message_and_writes_nothing();
    void failed_save_keeps_the_window_open();
    void ok_keeps_what_another_program_wrote_since_opening();
    void unreadable_document_is_reported_and_not_opened();
    void dot_key_walks_the_octet_chain_data();
    void dot_key_walks_the_octet_chain();
    void collapse_and_expand_lay_the_window_out();
    void expanding_a_collapsed_reopening_stays_on_the_screen();
    void modal_loop_ok_and_close_box();
    void main_window_opens_it();
};

// With no document on disk the window shows default parameters and is unedited, so Cancel asks
// nothing and creates no file.
void Test_Par_Gen_Window::opens_with_the_defaults_and_no_change() {
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    QCOMPARE(s.window.Read_Controls(), ParGen_Parameters{});
    QVERIFY(!s.window.Is_Edited());
    QVERIFY(!Child<QLineEdit>(&s.window, "E_PORT")->isEnabled());
    // Nine baud entries, so index 8, used below, is the last one.
    QCOMPARE(Child<QComboBox>(&s.window, "CB_Baud_J1939")->count(), 9);
    s.window.show();
    QVERIFY(Save_Screenshot(&s.window, QStringLiteral("set_communication")));

    s.window.Cancel();
    QVERIFY(s.f.dialogs.shown.empty());
    QCOMPARE(s.window.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(s.f.workspace.Active_Configuration().ParGen));
}

// The values are read back from the controls before Accept, so the saved document is compared with
// exactly what the window held.
void Test_Par_Gen_Window::ok_writes_what_was_typed() {
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    Child<QLineEdit>(&s.window, "E_IP4")->setText(QStringLiteral("77"));
    Child<QCheckBox>(&s.window, "CB_EN_GAT")->setChecked(true);
    Child<QLineEdit>(&s.window, "E_GAT3")->setText(QStringLiteral("$0A"));
    Child<QComboBox>(&s.window, "CB_Baud_J1939")->setCurrentIndex(8);
    Child<QLineEdit>(&s.window, "E_NB_Output")->setText(QStringLiteral("16"));
    // Leading spaces and a plus sign pass the check, since the save below succeeds with no error
    // shown.
    Child<QLineEdit>(&s.window, "E_J1939_DeviceID")->setText(QStringLiteral("  +42"));
    Child<QCheckBox>(&s.window, "CB_En_Peer_J1939")->setChecked(true);
    // A collapsed group is still checked and saved.
    s.window.Collapse_Group(Child<QPushButton>(&s.window, "Btn_EtherNetIP_Collapse"));
    const ParGen_Parameters typed = s.window.Read_Controls();

    s.window.Accept();
    QVERIFY(s.f.dialogs.shown.empty());
    QCOMPARE(s.window.result(), int(QDialog::Accepted));
    const Result<ParGen_Parameters> saved = Load_ParGen(s.f.workspace.Active_Configuration().ParGen);
    QVERIFY(saved.ok());
    QCOMPARE(saved.value(), typed);
    QCOMPARE(saved->Eth_IP4, QStringLiteral("77"));
    QCOMPARE(saved->Can_Baud, 8);

    // The next opening shows the document again.
    Child<QLineEdit>(&s.window, "E_IP4")->setText(QStringLiteral("1"));
    // Reopening drops the unsaved "1" and shows the saved document again.
    QVERIFY(s.window.Reset_For_Opening().ok());
    QCOMPARE(s.window.Read_Controls(), typed);
}

void Test_Par_Gen_Window::cancel_asks_only_after_a_change() {
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    // Collapsing is no change.
    s.window.Collapse_Group(Child<QPushButton>(&s.window, "Btn_J1939_Collapse"));
    QVERIFY(!s.window.Is_Edited());

    // Typing and deleting a character is one.
    s.window.show();
    Child<QLineEdit>(&s.window, "E_TO_J1939")->setFocus();
    // Key clicks need the window shown and the field focused. The text ends up back at its loaded
    // value, yet the window still counts as edited.
    QTest::keyClick(Child<QLineEdit>(&s.window, "E_TO_J1939"), Qt::Key_1);
    QTest::keyClick(Child<QLineEdit>(&s.window, "E_TO_J1939"), Qt::Key_Backspace);
    QVERIFY(s.window.Is_Edited());

    // The queued answer No keeps the window open after the question.
    s.f.dialogs.answers = {false};
    s.window.Cancel();
    QCOMPARE(s.f.dialogs.Questions(), QStringList{s.f.texts.Text(474)});
    QVERIFY(s.window.isVisible());

    // Yes closes the window and the dialog result is Rejected.
    s.f.dialogs.answers = {true};
    s.window.Cancel();
    QVERIFY(!s.window.isVisible());
    QCOMPARE(s.window.result(), int(QDialog::Rejected));

    // Ticking and unticking a check box is a change too.
    QVERIFY(s.window.Reset_For_Opening().ok());
    // Two clicks leave the box as it was, but the window still counts as edited.
    Child<QCheckBox>(&s.window, "CB_EN_GAT")->click();
    Child<QCheckBox>(&s.window, "CB_EN_GAT")->click();
    QVERIFY(s.window.Is_Edited());
}

// Each row names the edit to fill, the text to put in it and the one error expected; for the byte
// count the expected error is text 458 with "500" appended.
void Test_Par_Gen_Window::failed_check_shows_its_message_and_writes_nothing_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A separate fixture is built only to take its text table, so each row carries its expected
    // message.
    const Text_Table& texts = Ui_Fixture().texts;
    QTest::newRow("letters in an octet") << "E_IP1"
                                         << "1a" << texts.Text(445);
    QTest::newRow("dot in the byte count") << "E_NB_Input"
                                           << "50.0" << texts.Text(458) + "500";
}

void Test_Par_Gen_Window::failed_check_shows_its_message_and_writes_nothing() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    // Only the two edits named in the data rows are handled.
    auto* target =
        edit == "E_IP1" ? Child<QLineEdit>(&s.window, "E_IP1") : Child<QLineEdit>(&s.window, "E_NB_Input");
    target->setText(text);
    s.window.show();
    s.window.Accept();
    QCOMPARE(s.f.dialogs.Errors(), QStringList{message});
    QVERIFY(s.window.isVisible());
    // A failed check keeps the typed text and the open window, and no document is created.
    QCOMPARE(target->text(), text);
    QVERIFY(!QFile::exists(s.f.workspace.Active_Configuration().ParGen));
}

void Test_Par_Gen_Window::failed_save_keeps_the_window_open() {
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    Child<QLineEdit>(&s.window, "E_IP3")->setText(QStringLiteral("9"));
    const ParGen_Parameters typed = s.window.Read_Controls();
    // The configuration's folder is replaced by a file: nothing can be
    // written into it.
    const QString folder = s.f.Projects(QStringLiteral("Line1"));
    // Replacing the configuration's folder with a plain file of the same name makes writing the
    // document fail.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    s.window.show();
    s.window.Accept();
    // Only that a single non-empty error was shown is checked, not its wording.
    QCOMPARE(s.f.dialogs.Errors().size(), 1);
    QVERIFY(!s.f.dialogs.Errors().front().isEmpty());
    QVERIFY(s.window.isVisible());
    QCOMPARE(s.window.Read_Controls(), typed);
}

// Another program (a second copy, ktconf) writes the document while the
// window is open: OK says so and leaves that file as it is; the window
// stays open with what was typed.
void Test_Par_Gen_Window::ok_keeps_what_another_program_wrote_since_opening() {
    Par_Gen_Set s;
    // The document exists before opening, so the window opens on a file rather than on defaults.
    s.Write_Document("<Par_Gen><Eth_IP1>10</Eth_IP1></Par_Gen>");
    QVERIFY(s.window.Reset_For_Opening().ok());
    Child<QLineEdit>(&s.window, "E_IP3")->setText(QStringLiteral("9"));
    const QByteArray other = "<Par_Gen><Eth_IP1>11</Eth_IP1></Par_Gen>";
    // This overwrites the file after the window has loaded it.
    s.Write_Document(other);

    s.window.show();
    s.window.Accept();
    QCOMPARE(s.f.dialogs.Errors().size(), 1);
    const QString path = QDir::toNativeSeparators(s.f.workspace.Active_Configuration().ParGen);
    // Text 2281 is filled with the document path written with native separators.
    QCOMPARE(s.f.dialogs.Errors().front(), s.f.texts.Text(2281).arg(path));
    QVERIFY(s.window.isVisible());
    QFile file(s.f.workspace.Active_Configuration().ParGen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), other);

    // Opened again, it reads the new file and OK saves over it.
    QVERIFY(s.window.Reset_For_Opening().ok());
    QCOMPARE(Child<QLineEdit>(&s.window, "E_IP1")->text(), QStringLiteral("11"));
    s.window.Accept();
    // Still one error: the dialogs record is not cleared, so this confirms the second OK showed
    // nothing new.
    QCOMPARE(s.f.dialogs.Errors().size(), 1);
    QCOMPARE(Load_ParGen(s.f.workspace.Active_Configuration().ParGen)->Eth_IP1, QStringLiteral("11"));
}

void Test_Par_Gen_Window::unreadable_document_is_reported_and_not_opened() {
    Par_Gen_Set s;
    // The root element is never closed, so the document cannot be parsed.
    s.Write_Document("<Par_Gen><Eth_IP1>10</Eth_IP1>");
    bool opened = false;
    const Modal_Action would_be_opened = When_Modal([&](QWidget* modal) {
        opened = true;
        modal->close();
    });
    // Show_Modal returns Rejected without entering the modal loop, so the When_Modal action never
    // runs.
    QCOMPARE(s.window.Show_Modal(), int(QDialog::Rejected));
    QVERIFY(!opened);
    QCOMPARE(s.f.dialogs.Errors().size(), 1);
    // The error message names the document file.
    QVERIFY(s.f.dialogs.Errors().front().contains(QStringLiteral("ParGen.xml")));
    QCoreApplication::processEvents();

    // Once repaired, the document loads.
    s.Write_Document("<Par_Gen><Eth_IP1>10</Eth_IP1></Par_Gen>");
    QVERIFY(s.window.Reset_For_Opening().ok());
    QCOMPARE(Child<QLineEdit>(&s.window, "E_IP1")->text(), QStringLiteral("10"));
}

// Indices into Octet_Chain. The row names give its order as the IP, mask and gateway octets, four
// each, indices 0 to 11, so a dot on the last octet has nowhere to go.
void Test_Par_Gen_Window::dot_key_walks_the_octet_chain_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("E_IP2 to E_IP3") << 1 << 2;
    QTest::newRow("E_IP4 to E_SM1") << 3 << 4;
    QTest::newRow("E_SM4 to E_GAT1") << 7 << 8;
    QTest::newRow("E_GAT4 stays") << 11 << 11;
}

void Test_Par_Gen_Window::dot_key_walks_the_octet_chain() {
    QFETCH(int, from);
    QFETCH(int, to);
    Par_Gen_Set s;
    QVERIFY(s.window.Reset_For_Opening().ok());
    s.window.show();
    // Keyboard focus and focusWidget only work in the active window.
    QApplication::setActiveWindow(&s.window);
    const auto chain = s.window.Octet_Chain();
    const QString before = chain[from]->text();
    chain[from]->setFocus();
    QTest::keyClick(chain[from], '.');
    // The dot is swallowed and only moves the focus.
    QCOMPARE(chain[from]->text(), before);
    QCOMPARE(QApplication::focusWidget(), chain[to]);

    // Edits outside the chain take the "." like any other character.
    Child<QLineEdit>(&s.window, "E_NB_Input")->setFocus();
    // Moves the cursor to the end without selecting; the default byte count "496" then gets the
    // dot appended.
    Child<QLineEdit>(&s.window, "E_NB_Input")->end(false);
    QTest::keyClick(Child<QLineEdit>(&s.window, "E_NB_Input"), '.');
    QCOMPARE(Child<QLineEdit>(&s.window, "E_NB_Input")->text(), QStringLiteral("496."));
}

// The pixel values hold for the style and fonts the tests run with. Collapsing EtherNetIP shrinks
// its group from 292 to 26 pixels, a drop of 266, and everything below it falls by the same
// amount: the J1939 top goes from 368 to 102, the buttons from 540 to 274, the height from 581 to
// 315.
void Test_Par_Gen_Window::collapse_and_expand_lay_the_window_out() {
    Par_Gen_Set s;
    Communication_Window& w = s.window;
    w.show();
    const Geometry expanded{70, 362, 368, 527, 540, 581};
    QCOMPARE(Layout_Of(w), expanded);

    w.Collapse_Group(Child<QPushButton>(&w, "Btn_EtherNetIP_Collapse"));
    QCOMPARE(Layout_Of(w), (Geometry{70, 96, 102, 261, 274, 315}));
    // Collapsing swaps which of the two buttons is visible; "Expande" is the name as it stands.
    QVERIFY(!w.EtherNetIP_Group_Open());
    QVERIFY(Child<QPushButton>(&w, "Btn_EtherNetIP_Expande")->isVisibleTo(&w));
    QVERIFY(!Child<QPushButton>(&w, "Btn_EtherNetIP_Collapse")->isVisibleTo(&w));

    // J1939 shrinks from 159 to 26 pixels, a drop of 133, so the buttons go from 274 to 141 and
    // the height from 315 to 182.
    w.Collapse_Group(Child<QPushButton>(&w, "Btn_J1939_Collapse"));
    QCOMPARE(Layout_Of(w), (Geometry{70, 96, 102, 128, 141, 182}));
    QVERIFY(Save_Screenshot(&w, QStringLiteral("set_communication_collapsed")));

    // The state survives a new opening; expanding restores the layout.
    QVERIFY(w.Reset_For_Opening().ok());
    // The collapsed state survives a new opening, so the window opens at the collapsed height.
    QCOMPARE(w.height(), 182);
    w.Expand_Group(Child<QPushButton>(&w, "Btn_J1939_Expande"));
    w.Expand_Group(Child<QPushButton>(&w, "Btn_EtherNetIP_Expande"));
    QCOMPARE(Layout_Of(w), expanded);
    QVERIFY(Child<QLabel>(&w, "L_EtherNetIP_IP")->isVisibleTo(&w));
    QVERIFY(Child<QComboBox>(&w, "CB_Baud_J1939")->isVisibleTo(&w));
    QVERIFY(!Child<QPushButton>(&w, "Btn_J1939_Expande")->isVisibleTo(&w));
}

void Test_Par_Gen_Window::expanding_a_collapsed_reopening_stays_on_the_screen() {
    Par_Gen_Set s;
    Communication_Window& w = s.window;
    w.Collapse_Group(Child<QPushButton>(&w, "Btn_EtherNetIP_Collapse"));
    w.Collapse_Group(Child<QPushButton>(&w, "Btn_J1939_Collapse"));

    // Reopened collapsed, centred on its screen as Show_Modal places it,
    // then expanded. Measured inside the modal loop, checked after it.
    QRect area, collapsed, expanded, ok_button, cancel_button;
    QPoint after_collapsing_again;
    // Everything is measured inside the loop. Cancel then closes at once, because collapsing and
    // expanding are not edits.
    const Modal_Action expand = When_Modal([&](QWidget*) {
        area = w.screen()->availableGeometry();
        collapsed = w.frameGeometry();
        w.Expand_Group(Child<QPushButton>(&w, "Btn_J1939_Expande"));
        w.Expand_Group(Child<QPushButton>(&w, "Btn_EtherNetIP_Expande"));
        expanded = w.frameGeometry();
        ok_button = QRect(Child<QPushButton>(&w, "Btn_OK")->mapToGlobal(QPoint(0, 0)),
                          Child<QPushButton>(&w, "Btn_OK")->size());
        cancel_button = QRect(Child<QPushButton>(&w, "Btn_Cancel")->mapToGlobal(QPoint(0, 0)),
                              Child<QPushButton>(&w, "Btn_Cancel")->size());
        w.Collapse_Group(Child<QPushButton>(&w, "Btn_J1939_Collapse"));
        // Taken after collapsing only J1939.
        after_collapsing_again = w.frameGeometry().topLeft();
        Child<QPushButton>(&w, "Btn_Cancel")->click();
    });
    QCOMPARE(w.Show_Modal(), int(QDialog::Rejected));

    const auto shown = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // A precondition: the screen must be low enough that growing downwards would run past its
    // bottom. Without that, the containment checks below would prove nothing.
    QVERIFY2(collapsed.top() + 581 > area.bottom(),
             "the screen must be low enough for growing downwards to run past it");
    // Expanding both groups adds exactly 581 - 182 = 399 pixels.
    QCOMPARE(expanded.height() - collapsed.height(), 581 - 182);
    // The expanded frame, and both buttons checked next, must lie within the screen's available
    // area.
    QVERIFY2(area.contains(expanded),
             qPrintable(QStringLiteral("window %1 on %2").arg(shown(expanded), shown(area))));
    QVERIFY(area.contains(ok_button));
    QVERIFY(area.contains(cancel_button));
    // Collapsing again leaves the window where it is.
    QCOMPARE(after_collapsing_again, expanded.topLeft());
}

void Test_Par_Gen_Window::modal_loop_ok_and_close_box() {
    Par_Gen_Set s;
    const Modal_Action edit_and_enter = When_Modal([&](QWidget* modal) {
        // The window passed to the action is this window itself.
        QCOMPARE(modal, &s.window);
        // Enter in a field is OK: the document is saved.
        Child<QLineEdit>(&s.window, "E_IP1")->setText(QStringLiteral("10"));
        // Return in a line edit ends the loop with Accepted, and the document is written.
        QTest::keyClick(Child<QLineEdit>(&s.window, "E_IP1"), Qt::Key_Return);
    });
    QCOMPARE(s.window.Show_Modal(), int(QDialog::Accepted));
    QCOMPARE(Load_ParGen(s.f.workspace.Active_Configuration().ParGen)->Eth_IP1, QStringLiteral("10"));

    // Escape is Cancel: after a change it asks first, and No keeps the
    // window open; unchanged, it closes at once.
    s.f.dialogs.answers = {false};
    // The first Escape asks and gets No. Reset_For_Opening then clears the edit, so the second
    // Escape closes with no second question.
    const Modal_Action escape = When_Modal([&](QWidget*) {
        Child<QLineEdit>(&s.window, "E_IP1")->setText(QStringLiteral("12"));
        QTest::keyClick(Child<QLineEdit>(&s.window, "E_IP1"), Qt::Key_Escape);
        QVERIFY(s.window.isVisible());
        QCOMPARE(s.f.dialogs.Questions().size(), 1);
        QVERIFY(s.window.Reset_For_Opening().ok());
        QTest::keyClick(Child<QLineEdit>(&s.window, "E_IP1"), Qt::Key_Escape);
    });
    QCOMPARE(s.window.Show_Modal(), int(QDialog::Rejected));
    QCOMPARE(s.f.dialogs.Questions().size(), 1);
    // Clears the record so the close box check starts empty.
    s.f.dialogs.shown.clear();

    // The close box discards changes without asking.
    const Modal_Action close_box = When_Modal([&](QWidget*) {
        Child<QLineEdit>(&s.window, "E_IP1")->setText(QStringLiteral("11"));
        // Closing through close() discards the "11" with no question; the file keeps the "10"
        // saved earlier.
        s.window.close();
    });
    QCOMPARE(s.window.Show_Modal(), int(QDialog::Rejected));
    QVERIFY(s.f.dialogs.shown.empty());
    QCOMPARE(Load_ParGen(s.f.workspace.Active_Configuration().ParGen)->Eth_IP1, QStringLiteral("10"));
}

// The main window is handed a pointer to the test's window through Set_Links; its Btn_Prm_Gen
// button must show that very window modally.
void Test_Par_Gen_Window::main_window_opens_it() {
    Par_Gen_Set s;
    Main_Window main_window(s.f.workspace, s.f.texts, s.f.dialogs, s.f.urls);
    Main_Window_Links links;
    links.Communication = &s.window;
    main_window.Set_Links(links);
    bool shown = false;
    const Modal_Action cancel = When_Modal([&](QWidget* modal) {
        shown = modal == &s.window;
        Child<QPushButton>(&s.window, "Btn_Cancel")->click();
    });
    Child<QPushButton>(&main_window, "Btn_Prm_Gen")->click();
    QVERIFY(shown);
}

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(Test_Par_Gen_Window)
#include "test_communication_window.moc"
