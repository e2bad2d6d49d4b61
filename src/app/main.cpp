// kt40815: start-up, creation of every window once, in order, and the event
// loop. Every other window is shown modally from the main window.
#include "app/program_windows.hpp"
#include "core/common/path_name.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(QCoreApplication::applicationDirPath(), texts);
    // A first start lists the shipped examples in Open; none becomes active.
    // A copy that fails leaves PROJECTS as it is: the program works without.
    if (workspace.Projects_Dir_Created)
        (void)kt::Copy_Examples(kt::Join_Path(workspace.Exe_Dir, QStringLiteral("examples")),
                                workspace.Projects_Dir);
    kt::Program_Windows windows(workspace, texts);

    windows.Main().show();
    return app.exec();
}
