#pragma once

#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_dialogs.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kt::test {

// A fresh program folder: Start_Up has run in a temporary folder, the text
// table holds the English texts, and the ports are fakes.
struct Ui_Fixture {
    QTemporaryDir dir;
    Text_Table texts;
    Workspace workspace;
    Fake_Dialogs dialogs;
    Fake_Url_Opener urls;
    Fake_File_Chooser files;

    Ui_Fixture() { workspace = Start_Up(dir.path(), texts); }

    // Writes Zelkor.xml naming `projectname` and starts up again.
    void Restart_With_Project(const QString& projectname)
    {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Zelkor.xml")));
        file.open(QIODevice::WriteOnly);
        file.write("<Conf_Settings><lastproj><projectname>" + projectname.toUtf8() +
                   "</projectname></lastproj></Conf_Settings>");
        file.close();
        workspace = Start_Up(dir.path(), texts);
    }

    QString Projects(const QString& name = {}) const
    {
        return name.isEmpty() ? workspace.Projects_Dir() : QDir(workspace.Projects_Dir()).filePath(name);
    }

    void Make_Configuration(const QString& name) const
    {
        QDir(workspace.Projects_Dir()).mkpath(name + QStringLiteral("/bin"));
    }
};

// Runs `act` on the modal window once it is up inside the next exec().
// Keep the returned object alive across that exec(); destroying it cancels
// the action. Gives up after about two seconds and closes every open
// dialog, so a wiring fault fails the test instead of hanging it.
using Modal_Action = std::unique_ptr<QTimer>;

[[nodiscard]] inline Modal_Action When_Modal(std::function<void(QWidget*)> act)
{
    auto timer = std::make_unique<QTimer>();
    QTimer* raw = timer.get();
    auto tries = std::make_shared<int>(0);
    QObject::connect(raw, &QTimer::timeout, [raw, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 200) return;
        raw->stop();
        if (modal != nullptr) {
            act(modal);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible())
                dialog->reject();
    });
    raw->start(10);
    return timer;
}

}  // namespace kt::test
