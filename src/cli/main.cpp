// ktconf: compiles, checks and inspects configurations without windows.
#include "cli/commands.hpp"
#include "core/common/product.hpp"
#include "core/workspace/locations.hpp"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList&, const kt::cli::Streams&);
};

// The commands, in the order the usage text lists them.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"texts", "texts [LANGUAGE_FILE]        print the 2500 texts (defaults, or overlaid by a language file)", kt::cli::Run_Texts},
        {"check", "check CONFIG                 check the three documents of a configuration", kt::cli::Run_Check},
        {"compile", "compile CONFIG               build CONFIG/bin/bank1.bin and bank2.bin", kt::cli::Run_Compile},
        {"dump", "dump FILE                    show the fields of a bank1.bin or bank2.bin image", kt::cli::Run_Dump},
        {"paths", "paths                        show where the workspace and the shipped files are", kt::cli::Run_Paths},
    };
    return commands;
}

void Print_Usage(std::FILE* to) {
    std::fputs("Usage: ktconf [--workspace DIR] COMMAND [ARGUMENTS]\n"
               "Checks, compiles and inspects KT40815 configurations without windows.\n\n"
               "Commands:\n", to);
    for (const Command& c : Commands()) {
        std::fprintf(to, "  %s\n", c.usage);
    }
    std::fputs("\nCONFIG is a configuration folder, or the name of a configuration in the\n"
               "workspace's PROJECTS folder.\n\n"
               "Options:\n"
               "  --workspace DIR              use DIR as the workspace (as kt40815 --workspace)\n"
               "  -h, --help                   show this text and exit\n"
               "  --version                    show the version and exit\n\n"
               "The workspace is the folder of the executable in portable use, and the\n"
               "per-user data folder ~/.local/share/kt40815 when installed.\n"
               "Exit status: 0 done, 1 failed (or a check found faults), 2 wrong usage.\n", to);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        Print_Usage(stderr);
        return 2;
    }
    QString workspace;
    QString name = args.takeFirst();
    while (name == "--workspace" || name.startsWith("--workspace=")) {
        if (name == "--workspace") {
            workspace = args.isEmpty() ? QString() : args.takeFirst();
        } else {
            workspace = name.mid(12);
        }
        if (workspace.isEmpty()) {
            std::fputs("ktconf: --workspace needs a folder\n", stderr);
            return 2;
        }
        if (args.isEmpty()) {
            Print_Usage(stderr);
            return 2;
        }
        name = args.takeFirst();
    }
    if (name == "--help" || name == "-h" || name == "help") {
        Print_Usage(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("ktconf %s\n", kt::product::SW_Version);
        return 0;
    }
    // Nothing is created here: only the commands that need a folder look
    // for it, and none writes into the installed program's folders.
    const kt::Locations where = kt::Program_Locations(workspace);
    kt::cli::Streams io;
    io.where = &where;
    for (const Command& c : Commands()) {
        if (name == QLatin1String(c.name)) {
            return c.run(args, io);
        }
    }
    std::fprintf(stderr, "ktconf: unknown command '%s'\n\n", name.toLocal8Bit().constData());
    Print_Usage(stderr);
    return 2;
}
