#pragma once

#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_dialogs.hpp"
#include "support/when_modal.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kt::test {

// What the window tests share: a temporary folder, the text table, the
// workspace and fakes of the window ports. The default is a fresh program
// folder where Start_Up has run (the text table holds the English texts).
struct Ui_Fixture {
    // No start-up: the English texts, and one active configuration "Test"
    // in the PROJECTS folder of the temporary folder.
    struct Configuration_In_Dir {};
    // No start-up: the English texts and an empty workspace, for the test
    // to fill in.
    struct Texts_Only {};

    QTemporaryDir dir;
    Text_Table texts;
    Workspace workspace;
    Fake_Dialogs dialogs;
    Fake_Url_Opener urls;
    Fake_File_Chooser files;

    Ui_Fixture() { workspace = Start_Up(dir.path(), texts); }
    // Start_Up over other program locations (an installed program).
    explicit Ui_Fixture(const Locations& where) { workspace = Start_Up(where, texts); }
    explicit Ui_Fixture(Texts_Only) { texts.Load_Default_Texts(); }
    explicit Ui_Fixture(Configuration_In_Dir) {
        texts.Load_Default_Texts();
        workspace = Workspace(Resolve_Locations(dir.path(), {}, Install_Paths{}, {}));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Test"));
        workspace.Set_Active_Configuration(QStringLiteral("Test"));
    }

    // Writes Zelkor.xml naming `projectname` and starts up again.
    void Restart_With_Project(const QString& projectname) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Zelkor.xml")));
        file.open(QIODevice::WriteOnly);
        file.write("<Conf_Settings><lastproj><projectname>" + projectname.toUtf8() +
                   "</projectname></lastproj></Conf_Settings>");
        file.close();
        workspace = Start_Up(dir.path(), texts);
    }

    QString Projects(const QString& name = {}) const {
        return name.isEmpty() ? workspace.Projects_Dir() : QDir(workspace.Projects_Dir()).filePath(name);
    }

    void Make_Configuration(const QString& name) const {
        QDir(workspace.Projects_Dir()).mkpath(name + QStringLiteral("/bin"));
    }

    // The shipped example configuration copied into PROJECTS and made active.
    void Open_Example() {
        const QString to = Projects(QStringLiteral("Engine_Gateway"));
        QDir().mkpath(to + QStringLiteral("/bin"));
        const QDir from(QStringLiteral(KT_EXAMPLES_DIR "/Engine_Gateway"));
        for (const QString& name : from.entryList(QDir::Files)) QFile::copy(from.filePath(name), to + '/' + name);
        workspace.Set_Active_Configuration(QStringLiteral("Engine_Gateway"));
    }
};

}  // namespace kt::test
