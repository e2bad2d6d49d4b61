/*
 * Drives Main_Window over a Ui_Fixture, mostly through Main_Set, which links every child window to
 * a Fake_Modal_Window that counts its showings and can run an on_show hook or return queued
 * results. Tests press the window's buttons and then check the error texts recorded by the
 * fixture's dialog service, which fakes were shown, the two configuration labels, the settings
 * file, the update timer and the URLs given to the fixture's opener. Some tests link the real New
 * and Open dialogs instead and drive them with When_Modal. Announce_Language_Change must reach
 * every window built over the texts, one with no parent included.
 */
#include "core/common/product.hpp"
#include "support/child.hpp"
#include "support/fake_modal_window.hpp"
#include "support/screenshot.hpp"
#include "ui/main/about_window.hpp"
#include "ui/main/main_window.hpp"
#include "ui/main/new_project_window.hpp"
#include "ui/main/open_configuration_window.hpp"
#include "support/ui_fixture.hpp"
#include "ui/base/language_change.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

using namespace kt;
using namespace kt::test;

namespace {

// One main window over a fixture, with fakes behind every link except
// those a test replaces.
struct Main_Set {
    // The fixture is held by reference, so it must outlive the set; each test keeps it in an outer
    // scope.
    Ui_Fixture& f;
    // The fakes are declared before window, so they are built before it and destroyed after it,
    // and the pointers handed to Set_Links stay valid for the window's whole life.
    Fake_Modal_Window new_project{QStringLiteral("New")};
    Fake_Modal_Window about{QStringLiteral("About")};
    Fake_Modal_Window par_gen{QStringLiteral("ParGen")};
    Fake_Modal_Window receive{QStringLiteral("Receive")};
    Fake_Modal_Window transmit{QStringLiteral("Transmit")};
    Fake_Modal_Window wizard{QStringLiteral("Wizard")};
    Fake_Modal_Window options{QStringLiteral("Options")};
    Main_Window window;

    explicit Main_Set(Ui_Fixture& fixture)
        : f(fixture), window(fixture.workspace, fixture.texts, fixture.dialogs, fixture.urls) {
        // Open_Configuration is not linked here; tests that open a configuration build their own
        // window and links.
        Main_Window_Links links;
        links.New_Project = &new_project;
        links.About = &about;
        links.Communication = &par_gen;
        links.Receive = &receive;
        links.Transmit = &transmit;
        links.Wizard = &wizard;
        links.Options = &options;
        window.Set_Links(links);
    }

    // Counts only the four editor fakes and leaves About, New and Options out, so 0 means no
    // editing step opened anything.
    int Shown_Editors() const {
        return par_gen.show_count + receive.show_count + transmit.show_count + wizard.show_count;
    }
};

// The settings file lies directly in the fixture's folder.
QString Settings_File(const Ui_Fixture& f) {
    return QDir(f.dir.path()).filePath(QStringLiteral("Zelkor.xml"));
}

}  // namespace

// Each private slot is one QTest test, with its _data slot supplying rows where there is one.
class Test_Main_Window : public QObject {
    Q_OBJECT

private slots:
    void editing_steps_need_a_configuration_data();
    void editing_steps_need_a_configuration();
    void labels_follow_the_active_configuration();
    void new_then_open_preselects_the_new_configuration();
    void open_with_an_empty_list_leaves_no_configuration();
    void language_switch_reaches_every_window_made();
    void options_confirmed_saves_and_sets_the_timer();
    void information_and_links_open_their_targets();
    void closing_saves_the_settings_even_when_the_save_fails();
    void a_damaged_settings_file_is_told_once();
};

// The empty target marks Update Device, which shows none of the editor fakes. Its row only checks
// that no error appears once a configuration with saved parameters is active.
void Test_Main_Window::editing_steps_need_a_configuration_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Set Communication") << "Btn_Prm_Gen"
                                       << "ParGen";
    QTest::newRow("Receive Frames") << "Btn_J1939_Rec_Frame"
                                    << "Receive";
    QTest::newRow("Send Frames") << "Btn_J1939_Send_Frame"
                                 << "Transmit";
    QTest::newRow("Update Device") << "Btn_Update_Device"
                                   << "";
}

// Each step first refuses with one error text while no configuration is active. Once one is active
// and its ParGen.xml is written, the step runs without any message and shows only its own fake.
void Test_Main_Window::editing_steps_need_a_configuration() {
    QFETCH(QString, button);
    QFETCH(QString, opens);
    Ui_Fixture f;
    Main_Set set(f);
    // Maps each row's object name to its button, so one test body serves all four rows.
    const QHash<QString, QAbstractButton*> buttons = {
        {"Btn_Prm_Gen", Child<QPushButton>(&set.window, "Btn_Prm_Gen")},
        {"Btn_J1939_Rec_Frame", Child<QPushButton>(&set.window, "Btn_J1939_Rec_Frame")},
        {"Btn_J1939_Send_Frame", Child<QPushButton>(&set.window, "Btn_J1939_Send_Frame")},
        {"Btn_Update_Device", Child<QPushButton>(&set.window, "Btn_Update_Device")}};

    // No configuration: text 18 and nothing opens.
    buttons[button]->click();
    QCOMPARE(f.dialogs.Errors(), QStringList{f.texts.Text(18)});
    QCOMPARE(set.Shown_Editors(), 0);

    // With one active, the step opens its window.
    f.Make_Configuration(QStringLiteral("Line1"));
    f.workspace.Set_Active_Configuration(QStringLiteral("Line1"));
    // Update Device compiles only a configuration whose parameters were saved.
    QFile par_gen(f.workspace.Active_Configuration().ParGen);
    QVERIFY(par_gen.open(QIODevice::WriteOnly));
    par_gen.write("<Par_Gen></Par_Gen>");
    par_gen.close();
    // Clearing the record lets the next check see only what the second click produced.
    f.dialogs.shown.clear();
    buttons[button]->click();
    QVERIFY(f.dialogs.shown.empty());
    const QHash<QString, Fake_Modal_Window*> windows = {
        {"ParGen", &set.par_gen}, {"Receive", &set.receive}, {"Transmit", &set.transmit}};
    // For Update Device only the empty message record above is checked.
    if (!opens.isEmpty()) {
        QCOMPARE(windows[opens]->show_count, 1);
        QCOMPARE(set.Shown_Editors(), 1);
    }
}

// Builds three main windows in turn over one fixture: one with nothing saved, one with a saved
// configuration that exists, and one whose saved folder is gone. The first two sets live in their
// own blocks, so each window is destroyed before the fixture restarts.
void Test_Main_Window::labels_follow_the_active_configuration() {
    Ui_Fixture f;
    {
        Main_Set set(f);
        QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf")->text(), f.texts.Text(9));
        QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf_L2")->text(), f.texts.Text(10));
    }

    f.Make_Configuration(QStringLiteral("Line2"));
    // The next window is built after the restart, so it finds Line2 as the active configuration.
    f.Restart_With_Project(QStringLiteral("Line2"));
    {
        Main_Set set(f);
        QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf")->text(), f.texts.Text(11));
        QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf_L2")->text(), QStringLiteral("Line2"));
        set.window.show();
        QVERIFY(Save_Screenshot(&set.window, QStringLiteral("main_window")));
    }

    // The saved configuration's folder was deleted: no configuration, also
    // after a language change, and the name is still saved.
    QVERIFY(QDir(f.Projects(QStringLiteral("Line2"))).removeRecursively());
    f.Restart_With_Project(QStringLiteral("Line2"));
    Main_Set set(f);
    // Even after the language change, the labels must show the no-configuration texts and not the
    // missing name.
    Announce_Language_Change();
    QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf")->text(), f.texts.Text(9));
    QCOMPARE(Child<QLabel>(&set.window, "L_Name_Conf_L2")->text(), f.texts.Text(10));
    Child<QPushButton>(&set.window, "Btn_Prm_Gen")->click();
    QCOMPARE(f.dialogs.Errors(), QStringList{f.texts.Text(18)});
    // Saving still writes Line2, so the name is kept although this run could not use it.
    set.window.Save_Settings_On_Close();
    QCOMPARE(Read_Settings(Settings_File(f)).project_name, QStringLiteral("Line2"));
}

// Uses the real New and Open dialogs as children of the window. New makes Plant active and updates
// both labels, Open then preselects Plant, choosing Alpha switches to it, and Cancel leaves Alpha
// active.
void Test_Main_Window::new_then_open_preselects_the_new_configuration() {
    Ui_Fixture f;
    f.Make_Configuration(QStringLiteral("Alpha"));
    Main_Window window(f.workspace, f.texts, f.dialogs, f.urls);
    New_Project_Window new_project(f.workspace, f.texts, f.dialogs, &window);
    Open_Configuration_Window open_conf(f.workspace, f.texts, &window);
    Main_Window_Links links;
    links.New_Project = &new_project;
    links.Open_Configuration = &open_conf;
    window.Set_Links(links);
    window.show();

    // The action is set before the click, because the click enters the modal loop and returns only
    // after the action has pressed OK.
    const Modal_Action create_plant = When_Modal([&](QWidget* modal) {
        QCOMPARE(modal, &new_project);
        QTest::keyClicks(Child<QLineEdit>(&new_project, "E_New_Proj"), QStringLiteral("Plant"));
        Child<QPushButton>(&new_project, "Btn_OK")->click();
    });
    Child<QPushButton>(&window, "Btn_New")->click();
    QCOMPARE(f.workspace.Active_Conf_Name(), QStringLiteral("Plant"));
    QCOMPARE(Child<QLabel>(&window, "L_Name_Conf")->text(), f.texts.Text(11));
    QCOMPARE(Child<QLabel>(&window, "L_Name_Conf_L2")->text(), QStringLiteral("Plant"));

    QString preselected;
    const Modal_Action choose_alpha = When_Modal([&](QWidget* modal) {
        QCOMPARE(modal, &open_conf);
        // Read before the row changes, to capture what Open preselected from the active Plant.
        preselected = Child<QListWidget>(&open_conf, "LB_Configurations")->currentItem()->text();
        // Choose the other one.
        Child<QListWidget>(&open_conf, "LB_Configurations")
            ->setCurrentRow(open_conf.Configuration_Names.indexOf(QStringLiteral("Alpha")));
        Child<QPushButton>(&open_conf, "Btn_OK")->click();
    });
    Child<QPushButton>(&window, "Btn_Open")->click();
    QCOMPARE(preselected, QStringLiteral("Plant"));
    QCOMPARE(f.workspace.Active_Conf_Name(), QStringLiteral("Alpha"));
    QCOMPARE(f.workspace.Active_Configuration().Folder, f.Projects(QStringLiteral("Alpha")));
    QCOMPARE(Child<QLabel>(&window, "L_Name_Conf_L2")->text(), QStringLiteral("Alpha"));

    // Cancel in Open changes nothing.
    const Modal_Action cancel_open =
        When_Modal([&](QWidget*) { Child<QPushButton>(&open_conf, "Btn_Cancel")->click(); });
    // Cancel must not apply the row that Open preselected.
    Child<QPushButton>(&window, "Btn_Open")->click();
    QCOMPARE(f.workspace.Active_Conf_Name(), QStringLiteral("Alpha"));
}

// With no folders under PROJECTS, OK on the empty list must not activate anything, and the labels
// keep their no-configuration texts.
void Test_Main_Window::open_with_an_empty_list_leaves_no_configuration() {
    Ui_Fixture f;
    Main_Window window(f.workspace, f.texts, f.dialogs, f.urls);
    Open_Configuration_Window open_conf(f.workspace, f.texts, &window);
    Main_Window_Links links;
    links.Open_Configuration = &open_conf;
    window.Set_Links(links);

    const Modal_Action confirm_empty =
        When_Modal([&](QWidget*) { Child<QPushButton>(&open_conf, "Btn_OK")->click(); });
    Child<QPushButton>(&window, "Btn_Open")->click();
    QVERIFY(!f.workspace.Has_Active_Configuration());
    QCOMPARE(Child<QLabel>(&window, "L_Name_Conf")->text(), f.texts.Text(9));
    QCOMPARE(Child<QLabel>(&window, "L_Name_Conf_L2")->text(), f.texts.Text(10));
}

// Three windows at different distances from the main window: one in its links, one only parented
// to it, and one with neither. Changing four texts and announcing the change must retitle all
// three and relabel the main window.
void Test_Main_Window::language_switch_reaches_every_window_made() {
    Ui_Fixture f;
    Main_Window window(f.workspace, f.texts, f.dialogs, f.urls);
    // One window linked to the main window, one of its dialogs in no list,
    // and one window of its own with no parent and in no list.
    Open_Configuration_Window open_conf(f.workspace, f.texts, &window);
    Main_Window_Links links;
    links.Open_Configuration = &open_conf;
    window.Set_Links(links);
    New_Project_Window unlisted(f.workspace, f.texts, f.dialogs, &window);
    New_Project_Window parentless(f.workspace, f.texts, f.dialogs);

    f.texts.Set_Text(0, QStringLiteral("Inizio"));
    f.texts.Set_Text(15, QStringLiteral("Nuova Configurazione"));
    f.texts.Set_Text(100, QStringLiteral("Nuovo progetto"));
    f.texts.Set_Text(200, QStringLiteral("Apri Configurazione"));
    Announce_Language_Change();

    QCOMPARE(Child<QLabel>(&window, "L_Begin")->text(), QStringLiteral("Inizio"));
    QCOMPARE(Child<QPushButton>(&window, "Btn_New")->text(), QStringLiteral("Nuova Configurazione"));
    QCOMPARE(open_conf.windowTitle(), QStringLiteral("Apri Configurazione"));
    QCOMPARE(unlisted.windowTitle(), QStringLiteral("Nuovo progetto"));
    QCOMPARE(parentless.windowTitle(), QStringLiteral("Nuovo progetto"));
}

// Options follows the fake's queued result. A showing that is not confirmed leaves the settings
// file unwritten, even though on_show changed the workspace settings. A confirmed one writes the
// file, and the update timer runs only when both internet and update checks are on.
void Test_Main_Window::options_confirmed_saves_and_sets_the_timer() {
    Ui_Fixture f;
    Main_Set set(f);
    QVERIFY(!set.window.Timer_Update->Is_Running());

    // Cancelled: nothing written, the timer unchanged.
    set.options.on_show = [&] {
        Settings settings = f.workspace.Current_Settings();
        settings.enable_internet = true;
        f.workspace.Set_Settings(settings);
    };
    Child<QPushButton>(&set.window, "Btn_Options")->click();
    QVERIFY(!QFile::exists(Settings_File(f)));
    QVERIFY(!set.window.Timer_Update->Is_Running());

    // Confirmed with internet on and update checks off: written, timer off.
    set.options.results = {QDialog::Accepted};
    Child<QPushButton>(&set.window, "Btn_Options")->click();
    QVERIFY(Read_Settings(Settings_File(f)).enable_internet);
    QVERIFY(!set.window.Timer_Update->Is_Running());

    // Both on: the timer runs.
    set.options.on_show = [&] {
        Settings settings = f.workspace.Current_Settings();
        settings.enable_update = true;
        f.workspace.Set_Settings(settings);
    };
    set.options.results = {QDialog::Accepted};
    Child<QPushButton>(&set.window, "Btn_Options")->click();
    QVERIFY(Read_Settings(Settings_File(f)).enable_update);
    QVERIFY(set.window.Timer_Update->Is_Running());
    QVERIFY(f.dialogs.shown.empty());
}

// Info shows the About fake. The maker label and the update link each pass one URL to the
// fixture's opener, in that order. The real About window then opens the home page from its
// picture, from its link text and from the keyboard.
void Test_Main_Window::information_and_links_open_their_targets() {
    Ui_Fixture f;
    Main_Set set(f);
    Child<QPushButton>(&set.window, "Btn_Info")->click();
    QCOMPARE(set.about.show_count, 1);

    const QUrl home(QString::fromLatin1(product::Maker_Home_Url));
    // QUrlQuery splits the query, so only the path and the frompg value are fixed by the test.
    QCOMPARE(home.path(), QStringLiteral("/HOME/default.asp"));
    QCOMPARE(QUrlQuery(home).queryItemValue(QStringLiteral("frompg")), QStringLiteral("KT40815"));
    QTest::mouseClick(Child<Clickable_Label>(&set.window, "L_Norvane"), Qt::LeftButton);
    set.window.Open_Update_Link(QStringLiteral("http://127.0.0.1/download"));
    QCOMPARE(f.urls.opened, (QList<QUrl>{home, QUrl(QStringLiteral("http://127.0.0.1/download"))}));
    QVERIFY(!Child<QLabel>(&set.window, "LL_Update")->isVisible());
    // The label must end inside the window's width.
    QVERIFY(Child<Clickable_Label>(&set.window, "L_Norvane")->geometry().right() < set.window.width());

    // The About window: fixed texts, both its picture and its address open
    // the home page.
    About_Window about(f.urls, &set.window);
    f.texts.Set_Text(12, QStringLiteral("Informazioni"));
    about.Apply_Texts();
    about.Reset_For_Opening();
    QCOMPARE(Child<QLabel>(&about, "L_Version")->text(), QString::fromLatin1(product::SW_Version));
    QTest::mouseClick(Child<QLabel>(&about, "Img_Logo"), Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>(&about, "L_Maker_Link"), Qt::LeftButton);
    // mid(2) skips the two URLs opened by the main window above.
    QCOMPARE(f.urls.opened.mid(2), (QList<QUrl>{home, home}));
    QVERIFY(Child<QLabel>(&about, "L_Maker_Link")->geometry().right() < about.width());
    about.show();
    QVERIFY(Save_Screenshot(&about, QStringLiteral("about")));
    // The keyboard: Tab from OK to the address, Space opens it.
    QApplication::setActiveWindow(&about);
    QVERIFY(QTest::qWaitForWindowActive(&about));
    Child<QPushButton>(&about, "Btn_Close")->setFocus();
    // Tab from Btn_Close must land on L_Maker_Link, so the link comes right after the button in
    // the focus chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(&about, "L_Maker_Link"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.urls.opened.mid(2), (QList<QUrl>{home, home, home}));
    about.hide();
    const Modal_Action press_ok = When_Modal([&](QWidget* modal) {
        QCOMPARE(modal, &about);
        Child<QPushButton>(&about, "Btn_Close")->click();
    });
    // Show_Modal returns after the action clicks Btn_Close; its result is not checked.
    about.Show_Modal();
}

// The first run closes through close() and must write default Settings. The second run puts a
// folder where the file goes: Btn_Close must still hide the window, and exactly one error is
// recorded.
void Test_Main_Window::closing_saves_the_settings_even_when_the_save_fails() {
    Ui_Fixture f;
    {
        Main_Set set(f);
        set.window.show();
        // The title-bar close box: same as the Close button.
        QVERIFY(set.window.close());
        QVERIFY(QFile::exists(Settings_File(f)));
        // Nothing was changed, so the file reads back equal to a default-built Settings.
        QCOMPARE(Read_Settings(Settings_File(f)), Settings{});
    }
    QVERIFY(QFile::remove(Settings_File(f)));
    QVERIFY(QDir().mkdir(Settings_File(f)));  // a folder where the file goes
    Main_Set set(f);
    set.window.show();
    Child<QPushButton>(&set.window, "Btn_Close")->click();
    QVERIFY(!set.window.isVisible());
    QCOMPARE(f.dialogs.Errors().size(), 1);
}

// Start-up kept a damaged Zelkor.xml aside: the main window says so once,
// naming both files, in the language of the texts.
void Test_Main_Window::a_damaged_settings_file_is_told_once() {
    Ui_Fixture f;
    // Writes a cut-off settings document before Start_Up, which must move it aside and report it.
    QFile file(Settings_File(f));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Conf_Settings><lastproj>");
    file.close();
    // The workspace is rebuilt from the damaged file before Main_Set builds the window, which
    // reads the start-up problems from it.
    f.workspace = Start_Up(f.dir.path(), f.texts);
    Main_Set set(f);
    set.window.Tell_Start_Up_Problems();
    const QString kept = QDir(f.dir.path()).filePath(QStringLiteral("Zelkor.damaged.xml"));
    QCOMPARE(f.dialogs.Errors().size(), 1);
    const QString told = f.dialogs.Errors().front();
    QVERIFY2(told.startsWith(QStringLiteral("The settings file ") + QDir::toNativeSeparators(Settings_File(f))),
             qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("It was kept as ") + QDir::toNativeSeparators(kept)), qPrintable(told));
    QVERIFY(QFile::exists(kept));
    // A second call adds nothing, so the message appears once per start.
    set.window.Tell_Start_Up_Problems();
    QCOMPARE(f.dialogs.Errors().size(), 1);

    // The box as the user sees it, in English and in German.
    QMessageBox english(QMessageBox::Critical, QStringLiteral("KT40815"), told);
    english.show();  // laid out as shown
    QVERIFY(Save_Screenshot(&english, QStringLiteral("damaged_settings_en")));
    english.close();
    // Loads the German texts from the repository's language folder. Text 2260 is filled with the
    // settings path, an ellipsis and the kept path as its three arguments.
    QVERIFY(f.texts.Load_Lng_File(QStringLiteral(KT_FIXTURES_DIR "/../../LANGUAGE/Deutsch.lng")));
    QMessageBox german(QMessageBox::Critical, QStringLiteral("KT40815"),
                       f.texts.Text(2260).arg(QDir::toNativeSeparators(Settings_File(f)), QStringLiteral("..."),
                                              QDir::toNativeSeparators(kept)));
    german.show();
    QVERIFY(Save_Screenshot(&german, QStringLiteral("damaged_settings_de")));
    german.close();
}

// QTEST_MAIN creates the application and runs every slot; the moc include supplies the Q_OBJECT
// code for this .cpp-defined class.
QTEST_MAIN(Test_Main_Window)
#include "test_main_window.moc"
