// kt40815: start-up, the main window, and the event loop. Every other window
// is made the first time the main window opens it, and shown modally.
#include "app/command_line.hpp"
#include "app/program_windows.hpp"
#include "core/common/path_name.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    // --help and --version are answered before Qt looks for a display, so
    // they work anywhere (the manual pages are made from them at build time).
    QStringList raw;
    for (int i = 1; i < argc; ++i) raw.append(QString::fromLocal8Bit(argv[i]));
    if (kt::Asks_For_Help_Or_Version(raw)) {
        const kt::Program_Options asked = kt::Parse_Program_Options(raw);
        if (asked.help || !asked.error.isEmpty() || !asked.version) {
            std::fputs(kt::Program_Help_Text().toLocal8Bit().constData(), stdout);
        } else {
            std::fputs(kt::Program_Version_Text().toLocal8Bit().constData(), stdout);
        }
        return 0;
    }

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const kt::Program_Options options = kt::Parse_Program_Options(args);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "kt40815: %s\nTry 'kt40815 --help'.\n", options.error.toLocal8Bit().constData());
        return 2;
    }

    const kt::Locations where = kt::Program_Locations(options.workspace);
    if (where.workspace_dir.isEmpty()) {
        std::fputs("kt40815: no per-user data folder (is HOME set?); give one with --workspace DIR\n", stderr);
        return 1;
    }
    if (!QDir().mkpath(where.workspace_dir)) {
        std::fprintf(stderr, "kt40815: cannot make the workspace folder %s\n",
                     QDir::toNativeSeparators(where.workspace_dir).toLocal8Bit().constData());
        return 1;
    }

    kt::Text_Table texts;
    kt::Workspace workspace = kt::Start_Up(where, texts);
    // A first start lists the shipped examples in Open; none becomes active.
    // A copy that fails leaves PROJECTS as it is: the program works without.
    if (workspace.Projects_Dir_Created())
        (void)kt::Copy_Examples(workspace.Where().Shipped_Examples_Dir(), workspace.Projects_Dir());
    kt::Program_Windows windows(workspace, texts);

    windows.Main().show();
    if (!options.quit_after_start) {
        // Over the window once it is on the screen.
        QTimer::singleShot(0, &windows.Main(), [&windows] { windows.Main().Tell_Start_Up_Problems(); });
    } else if (const std::optional<kt::Damaged_Settings> damaged = workspace.Take_Damaged_Settings()) {
        std::fprintf(stderr, "kt40815: %s: %s\n", damaged->path.toLocal8Bit().constData(),
                     damaged->reason.toLocal8Bit().constData());
    }
    if (options.quit_after_start) {
        // Closed as the user would close it, once the event loop runs: the
        // settings are saved and the program ends with the last window.
        QTimer::singleShot(0, &windows.Main(), &QWidget::close);
    }
    return app.exec();
}
