// The program's real window set: start-up in an empty folder, every window
// created and linked, and closing the main window saving the settings.
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class Test_Program_Windows : public QObject {
    Q_OBJECT
private slots:
    void starts_in_an_empty_folder_and_saves_on_close();
};

void Test_Program_Windows::starts_in_an_empty_folder_and_saves_on_close()
{
    QTemporaryDir exe_dir;
    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(exe_dir.path(), texts);
    kt::Program_Windows windows(workspace, texts);

    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY(QFileInfo(exe_dir.filePath(QString::fromLatin1(folder))).isDir());

    kt::TFZelkoreFirmWare& main = windows.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.L_Name_Conf->text(), texts.text(9));
    QVERIFY(!main.Timer_Update->isActive());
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

QTEST_MAIN(Test_Program_Windows)
#include "test_program_windows.moc"
