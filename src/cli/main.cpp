// ktconf: compiles, checks and inspects configurations without windows.
#include "cli/commands.hpp"
#include "core/common/product.hpp"
#include "core/workspace/locations.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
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
        {"texts", "texts [LANGUAGE_FILE]        print the 2500 texts (defaults, or overlaid by a language file)",
         kt::cli::Run_Texts},
        {"check", "check CONFIG                 check the three documents of a configuration",
         kt::cli::Run_Check},
        {"compile", "compile CONFIG               build CONFIG/bin/bank1.bin and bank2.bin",
         kt::cli::Run_Compile},
        {"dump", "dump FILE                    show the fields of a bank1.bin or bank2.bin image",
         kt::cli::Run_Dump},
        {"dbc", "dbc FILE [--signals MESSAGE] list a DBC file's J1939 messages, or one message's signals",
         kt::cli::Run_Dbc},
        {"import-dbc",
         "import-dbc FILE CONFIG_DIR receive|transmit [--message NAME|PGN]... [--replace]\n"
         "                               append DBC messages (all J1939 ones without --message)\n"
         "                               as rows of a frame table; saved only when its check passes;\n"
         "                               the file is copied to CONFIG_DIR/signals (--replace: over one\n"
         "                               of the same name with other content)",
         kt::cli::Run_Import_Dbc},
        {"replay",
         "replay CONFIG_DIR TRACE      replay a candump trace through the configuration\n"
         "                               (--out VALUES: the frames it would send; --values: the DBC\n"
         "                               signals' values at the end; replay --help)",
         kt::cli::Run_Replay},
        {"survey",
         "survey TRACE [CONFIG]        list the parameter groups a trace holds: who sends them, how often,\n"
         "                               which receive rows take them (--claims: the address claims;\n"
         "                               survey --help)",
         kt::cli::Run_Survey},
        {"map",
         "map CONFIG_DIR [--svg FILE]  list where each row's bytes lie in the input and output arrays\n"
         "                               (exit 1 when a document fails its check); --svg also draws them",
         kt::cli::Run_Map},
        {"signals",
         "signals CONFIG [--add FILE.dbc [--replace] | --remove NAME]\n"
         "                               list where each DBC signal of CONFIG/signals lies in the arrays\n"
         "                               (exit 1 when a document fails its check or a DBC file cannot\n"
         "                               be read), or add or remove a DBC file of that folder",
         kt::cli::Run_Signals},
        {"hints", "hints CONFIG_DIR             list the J1939 hints of the frame tables (never fails)",
         kt::cli::Run_Hints},
        {"pgn", "pgn NUMBER|ACRONYM|WORD      look a parameter group up in the J1939 catalogue",
         kt::cli::Run_Pgn},
        {"paths", "paths                        show where the workspace and the shipped files are",
         kt::cli::Run_Paths},
        {"export",
         "export CONFIG_DIR receive|transmit [-o FILE]\n"
         "                               write a frame table as CSV (UTF-8, comma) to FILE or standard output;\n"
         "                               exit 0 written, 1 document unreadable or FILE not written, 2 usage",
         kt::cli::Run_Export},
        {"import",
         "import CONFIG_DIR receive|transmit FILE\n"
         "                               replace a frame table by a CSV file (comma, semicolon or tab;\n"
         "                               UTF-8 or Windows-1252) when its rows pass the table's check;\n"
         "                               exit 0 written, 1 file rejected (each error printed, document\n"
         "                               unchanged), 2 usage",
         kt::cli::Run_Import},
        {"diff",
         "diff CONFIG_DIR_A CONFIG_DIR_B | diff IMAGE_A IMAGE_B\n"
         "                               what differs: parameters, rows (matched by position), images\n"
         "                               field by field; exit 0 same, 1 different, 2 trouble",
         kt::cli::Run_Diff},
        {"report",
         "report CONFIG [--format html|csv|md|pdf] [-o FILE]\n"
         "                               the mapping report for the PLC programmer: parameters, each\n"
         "                               row's bytes in the arrays, checks and hints; to standard\n"
         "                               output, or FILE (written whole; pdf needs it; without --format\n"
         "                               its extension chooses, else html); exit 0 written, 1 FILE not\n"
         "                               written or a document failed its check (the report says which),\n"
         "                               2 usage",
         kt::cli::Run_Report},
        {"plc",
         "plc CONFIG [--format st|plcopen|l5x] [-o FILE] [--prefix NAME]\n"
         "                               PLC data types of the arrays (one byte-array member per row) and\n"
         "                               the logic decoding and encoding their signals: structured text,\n"
         "                               PLCopen XML or a Logix L5X file (with FILE_logic.st beside it);\n"
         "                               exit 0 written, 1 a document failed its check or FILE not\n"
         "                               written, 2 usage",
         kt::cli::Run_Plc},
    };
    return commands;
}

void Print_Usage(std::FILE* to) {
    std::fputs(
        "Usage: ktconf [--workspace DIR] COMMAND [ARGUMENTS]\n"
        "Checks, compiles and inspects KT40815 configurations without windows.\n\n"
        "Commands:\n",
        to);
    for (const Command& c : Commands()) {
        std::fprintf(to, "  %s\n", c.usage);
    }
    std::fputs(
        "\nCONFIG is a configuration folder, or the name of a configuration in the\n"
        "workspace's PROJECTS folder.\n\n"
        "Options:\n"
        "  --workspace DIR              use DIR as the workspace (as kt40815 --workspace)\n"
        "  -h, --help                   show this text and exit\n"
        "  --version                    show the version and exit\n\n"
        "The workspace is the folder of the executable in portable use, and the\n"
        "per-user data folder ~/.local/share/kt40815 when installed.\n"
        "Exit status: 0 done, 1 failed (or a check found faults), 2 wrong usage.\n",
        to);
}

// Drawing a picture (map --svg) and laying a report out (report, for its
// PDF) need fonts, so a GUI application without a display; everything else
// runs on a bare core application.
bool Needs_Painting(int argc, char** argv) {
    int command = 1;  // past the --workspace options
    while (command < argc && (std::strcmp(argv[command], "--workspace") == 0 ||
                              std::strncmp(argv[command], "--workspace=", 12) == 0)) {
        command += std::strcmp(argv[command], "--workspace") == 0 ? 2 : 1;
    }
    if (command >= argc) {
        return false;
    }
    if (std::strcmp(argv[command], "report") == 0) {
        return true;
    }
    if (std::strcmp(argv[command], "map") != 0) {
        return false;
    }
    for (int i = command + 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--svg") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (Needs_Painting(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
