/*
 * Drives the New and Open configuration dialogs over a Ui_Fixture built fresh in each test, which
 * holds a folder, a workspace, a text table and a dialog service that records what it shows.
 * New_Project_Window takes a name from its E_New_Proj field on Accept. It either reports one error
 * text and leaves disk and workspace as they were, or makes a project folder holding a bin folder
 * and activates it. Open_Configuration_Window rebuilds its list of PROJECTS folders on each
 * Reset_For_Opening and preselects the active name. Modal runs pair When_Modal, whose action gets
 * the modal widget, with Show_Modal, which returns the dialog result.
 */
#include "support/child.hpp"
#include "support/screenshot.hpp"
#include "ui/main/new_project_window.hpp"
#include "ui/main/open_configuration_window.hpp"
#include "support/ui_fixture.hpp"

#include <QSignalSpy>
#include <QtTest>

using namespace kt;
using namespace kt::test;

// Each private slot is one QTest test; a slot ending in _data fills the rows for the slot of the
// same name, which reads each row with QFETCH.
class Test_Configuration_Dialogs : public QObject {
    Q_OBJECT

private slots:
    void new_refuses_names_data();
    void new_refuses_names();
    void new_creates_and_activates_data();
    void new_creates_and_activates();
    void new_enter_confirms_through_the_modal_loop();
    void open_lists_every_first_level_folder();
    void open_lists_and_preselects_what_new_made_data();
    void open_lists_and_preselects_what_new_made();
    void enter_on_a_focused_button_presses_it_data();
    void enter_on_a_focused_button_presses_it();
    void open_preselects_ignoring_only_ascii_case_data();
    void open_preselects_ignoring_only_ascii_case();
    void open_with_no_folders_keeps_the_last_choice();
    void open_list_follows_the_window_size();
    void open_takes_the_highlighted_one_on_enter_or_double_click();
};

// Each row pairs a name that must be refused with the id of the single error text Accept must
// report for it. The rows in other case expect the same id as their exact-case twins, so a clash
// with an existing folder or file is found whatever the case.
void Test_Configuration_Dialogs::new_refuses_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("text");
    QTest::newRow("empty") << "" << 107;
    QTest::newRow("folder exists") << "Plant" << 106;
    QTest::newRow("folder exists, other case") << "PLANT" << 106;
    QTest::newRow("file of that name") << "notes.txt" << 105;
    QTest::newRow("file of that name, other case") << "NOTES.TXT" << 105;
    // A parent step, a nested path, a backslash, a lone dot and a double dot all share id 105 with
    // the clash against an existing file.
    QTest::newRow("parent folder") << "../x" << 105;
    QTest::newRow("nested") << "a/b" << 105;
    QTest::newRow("backslash") << "a\\b" << 105;
    QTest::newRow("dot") << "." << 105;
    QTest::newRow("dot dot") << ".." << 105;
    // Control characters would not read back from the settings and the
    // update job as written.
    QTest::newRow("carriage return") << "Line\r2" << 2205;
    QTest::newRow("tab") << "Line\t2" << 2205;
    QTest::newRow("escape") << "Line\x1b" << 2205;
}

// Puts a folder Plant and a file notes.txt under PROJECTS and lists both the fixture folder and
// PROJECTS. It then checks that a refused name gives exactly one error, a rejected dialog, an
// unchanged field, no active configuration and no change in either listing.
void Test_Configuration_Dialogs::new_refuses_names() {
    QFETCH(QString, name);
    QFETCH(int, text);
    Ui_Fixture f;
    f.Make_Configuration(QStringLiteral("Plant"));
    QFile file(f.Projects(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Listings taken before Accept; comparing them afterwards shows that nothing was created,
    // renamed or removed at either level.
    const QStringList before = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList projects_before = QDir(f.Projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    New_Project_Window dialog(f.workspace, f.texts, f.dialogs);
    // Reset_For_Opening comes before setText because it empties the name field, as
    // new_creates_and_activates shows.
    dialog.Reset_For_Opening();
    Child<QLineEdit>(&dialog, "E_New_Proj")->setText(name);
    dialog.Accept();

    // Errors lists every error text shown so far, so a one-element list means exactly one message
    // for this name.
    QCOMPARE(f.dialogs.Errors(), QStringList{f.texts.Text(text)});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The refused name stays in the field after the error.
    QCOMPARE(Child<QLineEdit>(&dialog, "E_New_Proj")->text(), name);
    QVERIFY(!f.workspace.Has_Active_Configuration());
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(f.Projects()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), projects_before);
}

// A name of blanks only is accepted as it stands, and the folder checks below use that exact name.
void Test_Configuration_Dialogs::new_creates_and_activates_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Line 2";
    QTest::newRow("blanks only") << "   ";
}

// Fills the field before Reset_For_Opening to prove the reset empties it. It then accepts the
// row's name and checks for no message, an accepted result, a folder holding only bin, and a
// workspace pointing at that folder and at ParGen.xml inside it.
void Test_Configuration_Dialogs::new_creates_and_activates() {
    QFETCH(QString, name);
    Ui_Fixture f;
    New_Project_Window dialog(f.workspace, f.texts, f.dialogs);
    Child<QLineEdit>(&dialog, "E_New_Proj")->setText(QStringLiteral("left over"));
    dialog.Reset_For_Opening();
    QVERIFY(Child<QLineEdit>(&dialog, "E_New_Proj")->text().isEmpty());
    Child<QLineEdit>(&dialog, "E_New_Proj")->setText(name);
    dialog.Accept();

    QVERIFY(f.dialogs.shown.empty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(f.Projects(name) + QStringLiteral("/bin")).isDir());
    // Only bin is present, so ParGen.xml is a path the workspace records and not a file Accept
    // writes.
    QCOMPARE(QDir(f.Projects(name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("bin")});
    QCOMPARE(f.workspace.Active_Conf_Name(), name);
    QCOMPARE(f.workspace.Active_Configuration().Folder, f.Projects(name));
    QCOMPARE(f.workspace.Active_Configuration().ParGen, f.Projects(name) + QStringLiteral("/ParGen.xml"));
}

// Runs the same dialog three times through Show_Modal: typing and Return accepts, typing and
// Escape rejects, and close() rejects.
void Test_Configuration_Dialogs::new_enter_confirms_through_the_modal_loop() {
    Ui_Fixture f;
    New_Project_Window dialog(f.workspace, f.texts, f.dialogs);
    // The action gets the widget that went modal; comparing it to dialog makes sure the keys below
    // reach the window under test.
    const Modal_Action type_and_enter = When_Modal([&](QWidget* modal) {
        QCOMPARE(modal, &dialog);
        QVERIFY(Save_Screenshot(&dialog, QStringLiteral("new_configuration")));
        QTest::keyClicks(Child<QLineEdit>(&dialog, "E_New_Proj"), QStringLiteral("Cell7"));
        QTest::keyClick(Child<QLineEdit>(&dialog, "E_New_Proj"), Qt::Key_Return);
    });
    // Show_Modal returns only after the Return key has ended the modal loop, so the workspace
    // checks below see what Accept did.
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Accepted));
    QCOMPARE(f.workspace.Active_Conf_Name(), QStringLiteral("Cell7"));
    QVERIFY(QFileInfo(f.Projects(QStringLiteral("Cell7"))).isDir());
    // Accepted once: a second try would have found the folder made.
    QVERIFY(f.dialogs.shown.empty());

    // Escape is Cancel, with a name typed too.
    const Modal_Action escape = When_Modal([&](QWidget*) {
        QTest::keyClicks(Child<QLineEdit>(&dialog, "E_New_Proj"), QStringLiteral("Cell8"));
        QTest::keyClick(Child<QLineEdit>(&dialog, "E_New_Proj"), Qt::Key_Escape);
    });
    // Rejected means no folder may be made for the name typed in this run.
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Rejected));
    QVERIFY(!QFileInfo::exists(f.Projects(QStringLiteral("Cell8"))));

    // The close box is Cancel.
    const Modal_Action close_box = When_Modal([&](QWidget*) { dialog.close(); });
    // close() ends the modal loop with the same Rejected result that Escape gives.
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Rejected));
}

// Four folders, one of them dot-prefixed, and one plain file under PROJECTS. The list holds the
// folders only and leaves the file out.
void Test_Configuration_Dialogs::open_lists_every_first_level_folder() {
    Ui_Fixture f;
    for (const char* name : {"beta", "Alpha", ".hidden", "Gamma"})
        f.Make_Configuration(QString::fromLatin1(name));
    QFile file(f.Projects(QStringLiteral("readme.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    Open_Configuration_Window dialog(f.workspace, f.texts);
    dialog.Reset_For_Opening();
    // The order ignores case: a case-sensitive order would put Gamma before beta. The dot-prefixed
    // name sorts ahead of the letters.
    QCOMPARE(dialog.Configuration_Names, (QStringList{".hidden", "Alpha", "beta", "Gamma"}));
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->count(), 4);
    // Row 0 is current and Chosen_Name follows it.
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->currentRow(), 0);
    QCOMPARE(dialog.Chosen_Name, QStringLiteral(".hidden"));

    // Chosen_Name follows the current row whenever it changes, not only at Reset_For_Opening.
    Child<QListWidget>(&dialog, "LB_Configurations")->setCurrentRow(3);
    QCOMPARE(dialog.Chosen_Name, QStringLiteral("Gamma"));

    // Folders present at the next opening, not the earlier list.
    QVERIFY(QDir(f.Projects(QStringLiteral("beta"))).removeRecursively());
    dialog.Reset_For_Opening();
    QCOMPARE(dialog.Configuration_Names, (QStringList{".hidden", "Alpha", "Gamma"}));
    // The dialog is shown so that it is laid out before the screenshot is taken.
    dialog.show();
    QVERIFY(Save_Screenshot(&dialog, QStringLiteral("open_configuration")));
}

// Names New accepts, including blanks only, a leading dot, an inner blank and non-ASCII text, must
// come back from Open exactly as typed.
void Test_Configuration_Dialogs::open_lists_and_preselects_what_new_made_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Plant";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("leading dot") << ".cfg";
    QTest::newRow("inner blank") << "a b";
    QTest::newRow("non-ASCII") << QString::fromUtf8(
        "ÃnÃ¯"
        "code");
}

// Three other folders sort around the new one. Open must list four rows and make the new one
// current because New made it active. It must also find the name again after another configuration
// becomes active and the list is rebuilt.
void Test_Configuration_Dialogs::open_lists_and_preselects_what_new_made() {
    QFETCH(QString, name);
    Ui_Fixture f;
    // Other configurations around it, before and after in the list.
    for (const char* other : {"!first", "Zeta", "zz"}) f.Make_Configuration(QString::fromLatin1(other));

    New_Project_Window made(f.workspace, f.texts, f.dialogs);
    made.Reset_For_Opening();
    Child<QLineEdit>(&made, "E_New_Proj")->setText(name);
    made.Accept();
    QCOMPARE(made.result(), int(QDialog::Accepted));
    QCOMPARE(f.workspace.Active_Conf_Name(), name);

    Open_Configuration_Window open(f.workspace, f.texts);
    open.Reset_For_Opening();
    QVERIFY(open.Configuration_Names.contains(name));
    // Four rows: the three other folders plus the one New just made.
    QCOMPARE(Child<QListWidget>(&open, "LB_Configurations")->count(), 4);
    QVERIFY(Child<QListWidget>(&open, "LB_Configurations")->currentItem() != nullptr);
    QCOMPARE(Child<QListWidget>(&open, "LB_Configurations")->currentItem()->text(), name);
    QCOMPARE(open.Chosen_Name, name);

    // Choosing another one and coming back finds it again.
    Child<QListWidget>(&open, "LB_Configurations")
        ->setCurrentRow(open.Configuration_Names.indexOf(QStringLiteral("Zeta")));
    // Making Zeta active and resetting rebuilds the list around Zeta; selecting the new name's row
    // must set Chosen_Name back to it.
    f.workspace.Set_Active_Configuration(QStringLiteral("Zeta"));
    open.Reset_For_Opening();
    // In Qt 6 indexOf returns a size type; the cast matches setCurrentRow's int.
    Child<QListWidget>(&open, "LB_Configurations")
        ->setCurrentRow(static_cast<int>(open.Configuration_Names.indexOf(name)));
    QCOMPARE(open.Chosen_Name, name);
}

// Each dialog meets both Return and keypad Enter and both buttons, in four rows rather than all
// eight pairings.
void Test_Configuration_Dialogs::enter_on_a_focused_button_presses_it_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("key");
    QTest::newRow("New, OK, Return") << false << true << int(Qt::Key_Return);
    QTest::newRow("New, Cancel, Enter") << false << false << int(Qt::Key_Enter);
    QTest::newRow("Open, OK, Enter") << true << true << int(Qt::Key_Enter);
    QTest::newRow("Open, Cancel, Return") << true << false << int(Qt::Key_Return);
}

// A focused button must treat Return or Enter as a press. clicked fires once, the dialog finishes
// once with that button's result, and for New an OK press makes the typed folder while Cancel
// makes none.
void Test_Configuration_Dialogs::enter_on_a_focused_button_presses_it() {
    QFETCH(bool, open);
    QFETCH(bool, ok);
    QFETCH(int, key);
    Ui_Fixture f;
    f.Make_Configuration(QStringLiteral("Old"));
    New_Project_Window new_dialog(f.workspace, f.texts, f.dialogs);
    Open_Configuration_Window open_dialog(f.workspace, f.texts);
    // The cast gives both branches of the conditional the common QDialog type.
    QDialog* dialog = open ? static_cast<QDialog*>(&open_dialog) : &new_dialog;
    QPushButton* button =
        ok ? (open ? Child<QPushButton>(&open_dialog, "Btn_OK") : Child<QPushButton>(&new_dialog, "Btn_OK"))
           : (open ? Child<QPushButton>(&open_dialog, "Btn_Cancel")
                   : Child<QPushButton>(&new_dialog, "Btn_Cancel"));
    // Only New needs a name to accept; Open already has Old to list.
    if (open) {
        open_dialog.Reset_For_Opening();
    } else {
        new_dialog.Reset_For_Opening();
        Child<QLineEdit>(&new_dialog, "E_New_Proj")->setText(QStringLiteral("Made"));
    }
    dialog->show();
    // Key events reach the focused button only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Both counts must come out at exactly one, so a key that clicks without finishing, or
    // finishes twice, fails the test.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy finished(dialog, &QDialog::finished);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key));

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog->result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    if (!open) QCOMPARE(QFileInfo(f.Projects(QStringLiteral("Made"))).isDir(), ok);
    // No error was shown: Made is a new name, and Open reports none.
    QVERIFY(f.dialogs.shown.empty());
}

// An active name selects a folder that differs from it only in ASCII letter case. In the non-ASCII
// row the letters differ beyond ASCII, so there is no match and A1, row 0, stays current, as it
// does when nothing is active.
void Test_Configuration_Dialogs::open_preselects_ignoring_only_ascii_case_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("selected");
    QTest::newRow("same case") << QStringList{"A1", "Line2"} << "Line2"
                               << "Line2";
    QTest::newRow("other ASCII case") << QStringList{"A1", "LINE2"} << "line2"
                                      << "LINE2";
    QTest::newRow("non-ASCII letters must match") << QStringList{"A1", QString::fromUtf8("\xC3\x9C"
                                                                                         "ber")}
                                                  << QString::fromUtf8(
                                                         "\xC3\xBC"
                                                         "ber")
                                                  << "A1";
    QTest::newRow("none active") << QStringList{"A1", "B2"} << ""
                                 << "A1";
}

// Sets the active name directly, whatever the case of the folder on disk, and checks which row
// Reset_For_Opening makes current.
void Test_Configuration_Dialogs::open_preselects_ignoring_only_ascii_case() {
    QFETCH(QStringList, folders);
    QFETCH(QString, active);
    QFETCH(QString, selected);
    Ui_Fixture f;
    for (const QString& folder : folders) f.Make_Configuration(folder);
    // The active directory as Start_Up or Open would have set it, whatever
    // the case of the folder on disk.
    f.workspace.Set_Active_Configuration(active);

    Open_Configuration_Window dialog(f.workspace, f.texts);
    dialog.Reset_For_Opening();
    // currentItem is not null in any row, because each row creates two folders.
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->currentItem()->text(), selected);
    QCOMPARE(dialog.Chosen_Name, selected);
}

// Removing the only folder empties the list, yet Chosen_Name keeps Old from the earlier reset. A
// new dialog over a missing PROJECTS folder starts with both the list and the choice empty.
void Test_Configuration_Dialogs::open_with_no_folders_keeps_the_last_choice() {
    Ui_Fixture f;
    f.Make_Configuration(QStringLiteral("Old"));
    Open_Configuration_Window dialog(f.workspace, f.texts);
    dialog.Reset_For_Opening();
    // With Old as the only folder, row 0 is Old and Chosen_Name takes it.
    QCOMPARE(dialog.Chosen_Name, QStringLiteral("Old"));

    QVERIFY(QDir(f.Projects(QStringLiteral("Old"))).removeRecursively());
    dialog.Reset_For_Opening();
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->count(), 0);
    QCOMPARE(dialog.Chosen_Name, QStringLiteral("Old"));

    // A PROJECTS folder that is missing gives an empty list.
    QVERIFY(QDir(f.Projects()).removeRecursively());
    // A new dialog is needed here, since the first one still carries Old.
    Open_Configuration_Window fresh(f.workspace, f.texts);
    fresh.Reset_For_Opening();
    QVERIFY(fresh.Configuration_Names.isEmpty());
    QVERIFY(fresh.Chosen_Name.isEmpty());
}

void Test_Configuration_Dialogs::open_list_follows_the_window_size() {
    Ui_Fixture f;
    Open_Configuration_Window dialog(f.workspace, f.texts);
    dialog.show();
    // The list is anchored at 16,94. After the resize to 477 by 451 it grows by 100 in each
    // direction, from 345 by 211 to 445 by 311, so the window grew by the same amounts.
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->geometry(), QRect(16, 94, 345, 211));
    dialog.resize(477, 451);
    QCOMPARE(Child<QListWidget>(&dialog, "LB_Configurations")->geometry(), QRect(16, 94, 445, 311));
    // 251 + 110 - 1 - 377 is -17: the offset of a right edge at 360 in a window 377 wide. The
    // Cancel button keeps that offset from the right edge after the resize.
    QCOMPARE(Child<QPushButton>(&dialog, "Btn_Cancel")->geometry().right() - dialog.width(), 251 + 110 - 1 - 377);
}

// Three runs of one dialog. Down twice from row 0 (Alpha) lands on row 2 (Gamma), and Return
// accepts it. A click and then a double click on row 1 accept Beta. Escape rejects.
void Test_Configuration_Dialogs::open_takes_the_highlighted_one_on_enter_or_double_click() {
    Ui_Fixture f;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) f.Make_Configuration(QString::fromLatin1(name));
    Open_Configuration_Window dialog(f.workspace, f.texts);
    auto* list = Child<QListWidget>(&dialog, "LB_Configurations");

    // Arrow keys highlight, Enter opens.
    const Modal_Action down_and_enter = When_Modal([&](QWidget*) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Accepted));
    QCOMPARE(dialog.Chosen_Name, QStringLiteral("Gamma"));

    // A double click opens the one clicked.
    const Modal_Action double_click = When_Modal([&](QWidget*) {
        // visualItemRect is in viewport coordinates, so the clicks go to the viewport and not to
        // the list widget itself.
        const QRect beta = list->visualItemRect(list->item(1));
        // The single click makes Beta current before the double click opens it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beta.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, beta.center());
    });
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Accepted));
    QCOMPARE(dialog.Chosen_Name, QStringLiteral("Beta"));

    // Escape cancels.
    const Modal_Action escape = When_Modal([&](QWidget*) { QTest::keyClick(list, Qt::Key_Escape); });
    QCOMPARE(dialog.Show_Modal(), int(QDialog::Rejected));
}

// QTEST_MAIN creates the application and runs every slot; the moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_MAIN(Test_Configuration_Dialogs)
#include "test_configuration_dialogs.moc"
