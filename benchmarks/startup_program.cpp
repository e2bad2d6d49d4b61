// The measured side of the start-up benchmark: the program's start-up as
// main() does it for `kt40815 --workspace DIR` run from the build tree (the
// shipped language files beside the executable, settings from a fresh
// workspace, the main window shown), watched by the probe; the process
// ends once it is idle. Linked with the program's own libraries only, so it
// loads what kt40815 loads.
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/workspace.hpp"
#include "startup_probe.hpp"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir workspace_dir;
    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(kt::Program_Locations(workspace_dir.path()), texts);
    kt::Program_Windows windows(workspace, texts);
    startup_probe::Probe probe(&windows.Main());
    windows.Main().show();
    return QApplication::exec();
}
