#include "app/command_line.hpp"

#include "core/common/path_name.hpp"
#include "core/common/product.hpp"
#include "core/workspace/locations.hpp"

namespace kt {

Program_Options Parse_Program_Options(const QStringList& args) {
    Program_Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--quit-after-start")) {
            o.quit_after_start = true;
        } else if (a == QLatin1String("--workspace")) {
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
                o.error = QStringLiteral("--workspace needs a folder");
                return o;
            }
            o.workspace = args.at(++i);
        } else if (a.startsWith(QLatin1String("--workspace="))) {
            o.workspace = a.mid(static_cast<qsizetype>(qstrlen("--workspace=")));
            if (o.workspace.isEmpty()) {
                o.error = QStringLiteral("--workspace needs a folder");
                return o;
            }
        } else {
            o.error = QStringLiteral("unknown argument '%1'").arg(a);
            return o;
        }
        // A line break or tab in the folder would not read back from the
        // update job and the settings as written.
        if (Has_Control_Character(o.workspace)) {
            o.error = QStringLiteral(
                "the --workspace folder must not contain control characters (line breaks, tabs, ...)");
            return o;
        }
    }
    return o;
}

bool Asks_For_Help_Or_Version(const QStringList& args) {
    for (const QString& a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("--version")) {
            return true;
        }
    }
    return false;
}

QString Program_Help_Text() {
    const Install_Paths installed = Build_Install_Paths();
    return QStringLiteral(
               "Usage: kt40815 [OPTIONS]\n"
               "\n"
               "Configurator for the KT40815 EtherNet/IP / J1939 converter: keeps named\n"
               "configurations, edits their parameters and frame tables, compiles them into\n"
               "the images the converter loads and hands them to the updater.\n"
               "\n"
               "Options:\n"
               "  --workspace DIR      keep the settings file Zelkor.xml and the folders\n"
               "                       PROJECTS, MASTER and LANGUAGE in DIR (made when missing)\n"
               "  --quit-after-start   start up (making the workspace), then close at once,\n"
               "                       saving the settings as on a normal close; for tests\n"
               "  -h, --help           show this text and exit\n"
               "  --version            show the version and exit\n"
               "\n"
               "Qt's own options, such as -platform offscreen, are accepted too.\n"
               "\n"
               "Files:\n"
               "  Run from %1 (installed), the workspace is the per-user data folder\n"
               "  ~/.local/share/kt40815 ($XDG_DATA_HOME/kt40815); the shipped language files\n"
               "  and examples are read from %2. Run from any other folder\n"
               "  (portable), everything lies next to the executable.\n")
        .arg(installed.bin_dir, installed.data_dir);
}

QString Program_Version_Text() {
    return QStringLiteral("kt40815 %1\n").arg(QString::fromLatin1(product::SW_Version));
}

}  // namespace kt
