// The program's real window set: start-up in an empty folder, the main
// window alone made at start and the others on first use, and closing the
// main window saving the settings.
#include "support/child.hpp"
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "ui/base/language_change.hpp"
#include "ui/base/modal_dialog.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A window that counts how often it rewrites its texts.
class Counting_Dialog final : public kt::Modal_Dialog {
public:
    using Modal_Dialog::Modal_Dialog;
    void Apply_Texts() override { ++applied; }
    int applied = 0;

protected:
    bool Load_For_Opening() override { return true; }
};

}  // namespace

class Test_Program_Windows : public QObject {
    Q_OBJECT
private slots:
    void starts_in_an_empty_folder_and_saves_on_close();
    void qt_texts_follow_the_language_at_start_and_on_change();
    void windows_are_made_on_first_use_and_follow_the_language();
    void a_language_switch_rewrites_each_window_once();
};

void Test_Program_Windows::starts_in_an_empty_folder_and_saves_on_close() {
    QTemporaryDir exe_dir;
    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
    kt::Program_Windows windows(workspace, texts);

    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY(QFileInfo(exe_dir.filePath(QString::fromLatin1(folder))).isDir());

    kt::Main_Window& main = windows.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(kt::test::Child<QLabel>(&main, "L_Name_Conf")->text(), texts.Text(9));
    QVERIFY(!main.Timer_Update->Is_Running());
    QVERIFY(!QFile::exists(exe_dir.filePath("Zelkor.xml")));

    // The title-bar close box, as the user would use it.
    QVERIFY(main.close());
    QFile settings(exe_dir.filePath("Zelkor.xml"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(),
             QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                        "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                        "<lastlang><language>English</language></lastlang>"
                        "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                        "<enable_jump_field_tables>0</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
}

void Test_Program_Windows::qt_texts_follow_the_language_at_start_and_on_change() {
    QTemporaryDir exe_dir;
    QVERIFY(QDir(exe_dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    for (const char* name : {"Deutsch", "English", "Italiano"}) {
        QFile file(exe_dir.filePath(QStringLiteral("LANGUAGE/%1.lng").arg(QLatin1String(name))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("STR0 = " + QByteArray(name) + "\r\n");
    }
    QFile settings(exe_dir.filePath(QStringLiteral("Zelkor.xml")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    settings.close();

    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
    QCOMPARE(texts.Text(0), QStringLiteral("Deutsch"));
    {
        kt::Program_Windows windows(workspace, texts);
        QCOMPARE(windows.Qt_Texts().Locale_In_Use(), QStringLiteral("de"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));

        // Choosing Italiano in the options switches Qt's texts with ours.
        kt::Options_Window& options = windows.Options();
        options.Reset_For_Opening();
        const int slot = static_cast<int>(options.Language_Files().indexOf(QStringLiteral("Italiano.lng"))) + 1;
        QVERIFY(slot > 0);
        QString no_button;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            no_button = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::Yes)->click();
        });
        options.Choose_Language(slot);
        QCOMPARE(no_button, QStringLiteral("&Nein"));
        QCOMPARE(texts.Text(0), QStringLiteral("Italiano"));
        QCOMPARE(windows.Qt_Texts().Locale_In_Use(), QStringLiteral("it"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&No"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&S\xC3\xAC"));

        // English has no Qt translations: Qt's own texts again.
        options.Reset_For_Opening();
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            box->button(QMessageBox::Yes)->click();
        });
        options.Choose_Language(
            static_cast<int>(options.Language_Files().indexOf(QStringLiteral("English.lng"))) + 1);
        QCOMPARE(windows.Qt_Texts().Locale_In_Use(), QString());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    }
}

void Test_Program_Windows::windows_are_made_on_first_use_and_follow_the_language() {
    QTemporaryDir exe_dir;
    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
    kt::Program_Windows windows(workspace, texts);
    kt::Main_Window& main = windows.Main();
    const kt::Main_Window_Links& links = main.Links();

    // At start the main window has no windows of its own.
    QWidget* const main_widget = &main;
    const auto dialogs_of_main = [main_widget] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->parentWidget() == main_widget ? 1 : 0;
        return count;
    };
    QCOMPARE(dialogs_of_main(), 0);
    for (const kt::Modal_Window* made :
         {links.New_Project.Made(), static_cast<kt::Modal_Window*>(links.Open_Configuration.Made()),
          links.About.Made(), links.Communication.Made(), links.Receive.Made(), links.Transmit.Made(),
          links.Wizard.Made(), links.Options.Made(), static_cast<kt::Modal_Window*>(links.Data_Map.Made())})
        QVERIFY(made == nullptr);

    // Made on first use, as a dialog of the main window, once.
    auto* receive = dynamic_cast<QWidget*>(links.Receive.Get());
    QVERIFY(receive != nullptr);
    QCOMPARE(receive->parentWidget(), main_widget);
    QVERIFY(receive->isWindow());
    QVERIFY(!receive->isVisible());
    QCOMPARE(dynamic_cast<QWidget*>(links.Receive.Get()), receive);
    QCOMPARE(dialogs_of_main(), 1);
    QCOMPARE(receive->windowTitle(), texts.Text(1500));

    // A language switch reaches the frame window made before it, and a
    // window made after it shows the new texts.
    texts.Set_Text(1500, QStringLiteral("Empfang"));
    texts.Set_Text(1600, QStringLiteral("Senden"));
    texts.Set_Text(400, QStringLiteral("Kommunikation"));
    kt::Announce_Language_Change();
    QCOMPARE(receive->windowTitle(), QStringLiteral("Empfang"));
    QVERIFY(links.Transmit.Made() == nullptr);
    QCOMPARE(dynamic_cast<QWidget*>(links.Transmit.Get())->windowTitle(), QStringLiteral("Senden"));
    QCOMPARE(dynamic_cast<QWidget*>(links.Communication.Get())->windowTitle(), QStringLiteral("Kommunikation"));

    // The data map, made on use, opens the frame windows through the links.
    kt::Data_Map_Window* map = links.Data_Map.Get();
    QVERIFY(map != nullptr);
    QCOMPARE(map->parentWidget(), main_widget);
    QVERIFY(static_cast<bool>(map->Open_Row));
}

void Test_Program_Windows::a_language_switch_rewrites_each_window_once() {
    QTemporaryDir exe_dir;
    QVERIFY(QDir(exe_dir.path()).mkdir(QStringLiteral("LANGUAGE")));
    for (const char* name : {"Deutsch", "English"}) {
        QFile file(exe_dir.filePath(QStringLiteral("LANGUAGE/%1.lng").arg(QLatin1String(name))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("STR0 = " + QByteArray(name) + "\r\n");
    }
    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
    kt::Program_Windows windows(workspace, texts);
    // A dialog of the main window, as every window the program makes, and
    // a window of its own.
    Counting_Dialog of_main(&windows.Main());
    Counting_Dialog alone;
    kt::Options_Window& options = windows.Options();

    // Deutsch installs Qt's translator, English removes it again: Qt then
    // posts a language change of its own to every window, which must not
    // rewrite the texts a second time.
    int switches = 0;
    for (const char* language : {"Deutsch", "English"}) {
        options.Reset_For_Opening();
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            box->button(QMessageBox::Yes)->click();
        });
        options.Choose_Language(
            static_cast<int>(options.Language_Files().indexOf(QLatin1String(language) + QStringLiteral(".lng"))) +
            1);
        ++switches;
        QCOMPARE(texts.Text(0), QString::fromLatin1(language));
        QCOMPARE(windows.Qt_Texts().Locale_In_Use().isEmpty(), switches == 2);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(of_main.applied, switches);
        QCOMPARE(alone.applied, switches);
    }
}

QTEST_MAIN(Test_Program_Windows)
#include "test_program_windows.moc"
