// ktconf: compiles, checks and inspects configurations without windows.
#include "cli/commands.hpp"
#include "core/common/path_name.hpp"
#include "core/common/product.hpp"
#include "core/workspace/locations.hpp"
#include "core/workspace/program_module.hpp"
#include "render/paint_module.hpp"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace {

struct Command {
    const char* name;
    const char* synopsis;     // the arguments, after "ktconf"
    const char* description;  // what it does; lines after the first indented
    int (*run)(const QStringList&, const kt::cli::Streams&);
};

// The commands, in the order the usage text lists them.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"texts", "texts [LANGUAGE_FILE]", "print the 2500 texts (defaults, or overlaid by a language file)",
         kt::cli::Run_Texts},
        {"check", "check CONFIG", "check the three documents of a configuration, as every compile does first",
         kt::cli::Run_Check},
        {"compile", "compile CONFIG",
         "build CONFIG/bin/bank1.bin and bank2.bin (making bin when it is missing);\n"
         "nothing is written when a check fails or ParGen.xml was never saved",
         kt::cli::Run_Compile},
        {"dump", "dump FILE", "show the fields of a bank1.bin or bank2.bin image", kt::cli::Run_Dump},
        {"dbc", "dbc FILE [--signals MESSAGE]", "list a DBC file's J1939 messages, or one message's signals",
         kt::cli::Run_Dbc},
        {"import-dbc", "import-dbc FILE CONFIG receive|transmit [--message NAME|PGN]... [--sa N] [--replace]",
         "append DBC messages (all J1939 ones without --message) as rows of a frame\n"
         "table; saved only when its check passes. With peer-to-peer off a receive\n"
         "row needs a real sender: --sa N (0..253) stands for a message sent from\n"
         "254 or 255 (\"any\"), which is refused without it. The file is copied to\n"
         "CONFIG/signals (--replace: over one of the same name with other content).\n"
         "Exit 3: written, but the table was full and some messages were left out",
         kt::cli::Run_Import_Dbc},
        {"replay",
         "replay CONFIG TRACE [--skip-bad] [--csv FILE] [--final]\n"
         "replay CONFIG TRACE --values [--skip-bad] [--csv FILE]\n"
         "replay CONFIG --out VALUES [--duration S] [--trace TRACE] [--skip-bad]",
         "replay a candump trace through the configuration (--values: the DBC\n"
         "signals' values at the end), or make the frames output values would send\n"
         "(ktconf replay --help tells the model)",
         kt::cli::Run_Replay},
        {"survey", "survey TRACE [CONFIG] [--skip-bad] [--claims]",
         "list the parameter groups a trace holds: who sends them, how often, which\n"
         "receive rows take them (--claims: the address claims; survey --help)",
         kt::cli::Run_Survey},
        {"buses", "buses", "list the CAN interfaces Qt SerialBus reports (plugin, interface, description)",
         kt::cli::Run_Buses},
        {"monitor", "monitor CONFIG --bus PLUGIN:INTERFACE [--duration S] [--final | --values] [--record FILE]",
         "listen to a CAN bus (never sending a frame) and show the input array as\n"
         "the replay does (--values: the signal values at the end); --record writes\n"
         "a candump -L file (monitor --help)",
         kt::cli::Run_Monitor},
        {"map", "map CONFIG [--svg FILE]",
         "list where each row's bytes lie in the input and output arrays\n"
         "(exit 1 when a document fails its check); --svg also draws them",
         kt::cli::Run_Map},
        {"signals", "signals CONFIG [--add FILE.dbc [--replace] | --remove NAME]",
         "list where each DBC signal of CONFIG/signals lies in the arrays (exit 1\n"
         "when a document fails its check or a DBC file cannot be read), or add or\n"
         "remove a DBC file of that folder",
         kt::cli::Run_Signals},
        {"hints", "hints CONFIG", "list the J1939 hints of the frame tables (a hint never fails)",
         kt::cli::Run_Hints},
        {"pgn", "pgn NUMBER|ACRONYM|WORD", "look a parameter group up in the J1939 catalogue", kt::cli::Run_Pgn},
        {"paths", "paths", "show where the workspace and the shipped files are", kt::cli::Run_Paths},
        {"export", "export CONFIG receive|transmit [-o FILE]",
         "write a frame table as CSV (UTF-8, comma) to FILE or standard output", kt::cli::Run_Export},
        {"import", "import CONFIG receive|transmit FILE [--allow-empty]",
         "replace a frame table by a CSV file (comma, semicolon or tab; UTF-8 or\n"
         "Windows-1252) when its rows pass the table's check; when they do not,\n"
         "each error is printed and the document stays as it was. A file with no\n"
         "rows is refused unless --allow-empty empties the table on purpose",
         kt::cli::Run_Import},
        {"diff", "diff CONFIG_A CONFIG_B | diff IMAGE_A IMAGE_B",
         "what differs: parameters, rows (matched by position, compared by meaning),\n"
         "images field by field. As diff(1): exit 0 the same, 1 different,\n"
         "2 wrong usage or trouble (a file or folder that cannot be read)",
         kt::cli::Run_Diff},
        {"report", "report CONFIG [--format html|csv|md|pdf] [-o FILE]",
         "the mapping report for the PLC programmer: parameters, each row's bytes\n"
         "in the arrays, checks and hints; to standard output, or FILE (written\n"
         "whole; pdf needs it; without --format its extension chooses, else html);\n"
         "exit 1 also when a document failed its check (the report says which)",
         kt::cli::Run_Report},
        {"plc", "plc CONFIG [--format st|plcopen|l5x] [-o FILE] [--prefix NAME]",
         "PLC data types of the arrays (one byte-array member per row) and the logic\n"
         "decoding and encoding their signals: structured text, PLCopen XML or a\n"
         "Logix L5X file (with FILE_logic.st beside it); exit 1 when a document\n"
         "failed its check or FILE was not written",
         kt::cli::Run_Plc},
    };
    return commands;
}

const Command* Find_Command(const QString& name) {
    for (const Command& c : Commands()) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

// A text's lines after the first, each indented by `indent` blanks.
std::string Indented(const char* text, int indent) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out += *c;
        if (*c == '\n') {
            out.append(static_cast<std::size_t>(indent), ' ');
        }
    }
    return out;
}

constexpr const char* Config_Text =
    "CONFIG is a configuration folder, or the name of a configuration in the\n"
    "workspace's PROJECTS folder (never one of the shipped examples). A name or\n"
    "folder with control characters is refused. Nothing is ever written below\n"
    "the installed program's data folders.\n";

constexpr const char* Exit_Text =
    "Exit status: 0 done, 1 failed (a file or folder missing or unreadable, a\n"
    "check found faults, or the output could not be written), 2 wrong usage\n"
    "(unknown command or option, missing or extra arguments, a malformed value).\n";

void Print_Usage(std::FILE* to) {
    std::fputs(
        "Usage: ktconf [--workspace DIR] COMMAND [ARGUMENTS]\n"
        "Checks, compiles and inspects KT40815 configurations without windows.\n\n"
        "Commands (ktconf COMMAND --help shows one):\n",
        to);
    for (const Command& c : Commands()) {
        const std::string synopsis = Indented(c.synopsis, 2);
        const bool own_line = std::strchr(c.synopsis, '\n') != nullptr || std::strlen(c.synopsis) > 28;
        if (own_line) {
            std::fprintf(to, "  %s\n%31s%s\n", synopsis.c_str(), "", Indented(c.description, 31).c_str());
        } else {
            std::fprintf(to, "  %-28s %s\n", synopsis.c_str(), Indented(c.description, 31).c_str());
        }
    }
    std::fprintf(to,
                 "\n%s\n"
                 "Options:\n"
                 "  --workspace DIR              use DIR as the workspace (as kt40815 --workspace)\n"
                 "  -h, --help                   show this text and exit\n"
                 "  --version                    show the version and exit\n\n"
                 "The workspace is the folder of the executable in portable use, and the\n"
                 "per-user data folder ~/.local/share/kt40815 when installed.\n%s",
                 Config_Text, Exit_Text);
}

void Print_Command_Help(const Command& c, std::FILE* to) {
    std::fprintf(to, "Usage: ktconf [--workspace DIR] %s\n\n%s\n\n%s\n%s", Indented(c.synopsis, 7).c_str(),
                 c.description, Config_Text, Exit_Text);
}

bool Asks_For_Help(const QStringList& args) {
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// Whatever a command printed must have reached its destination: a full
// disk or a closed pipe is a failure, not a silent success.
bool Output_Written() {
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    return flushed && closed;
}

// Drawing a picture (map --svg) and laying a report out as PDF need fonts,
// so a GUI application without a display, made by the paint module;
// everything else runs on a bare core application, without QtGui.
bool Needs_Painting(int argc, char** argv) {
    int command = 1;  // past the --workspace options
    while (command < argc && (std::strcmp(argv[command], "--workspace") == 0 ||
                              std::strncmp(argv[command], "--workspace=", 12) == 0)) {
        command += std::strcmp(argv[command], "--workspace") == 0 ? 2 : 1;
    }
    if (command >= argc) {
        return false;
    }
    for (int i = command + 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return false;  // only the usage is printed
        }
    }
    if (std::strcmp(argv[command], "report") == 0) {
        QStringList args;
        for (int i = command + 1; i < argc; ++i) {
            args.append(QString::fromLocal8Bit(argv[i]));
        }
        return kt::cli::Report_Needs_Painting(args);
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

int Run(QString& command) {
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        Print_Usage(stderr);
        return kt::cli::Exit_Usage;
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
            return kt::cli::Exit_Usage;
        }
        if (kt::Has_Control_Character(workspace)) {
            std::fputs(
                "ktconf: the --workspace folder must not contain control characters (line breaks, tabs, ...)\n",
                stderr);
            return kt::cli::Exit_Usage;
        }
        if (args.isEmpty()) {
            Print_Usage(stderr);
            return kt::cli::Exit_Usage;
        }
        name = args.takeFirst();
    }
    command = name;
    if (name == "--help" || name == "-h" || name == "help") {
        Print_Usage(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("ktconf %s\n", kt::product::SW_Version);
        return 0;
    }
    const Command* c = Find_Command(name);
    if (c == nullptr) {
        std::fprintf(stderr, "ktconf: unknown command '%s'\n\n", name.toLocal8Bit().constData());
        Print_Usage(stderr);
        return kt::cli::Exit_Usage;
    }
    // replay, survey and monitor tell their models in their own, longer help.
    if (Asks_For_Help(args) && name != QLatin1String("replay") && name != QLatin1String("survey") &&
        name != QLatin1String("monitor")) {
        Print_Command_Help(*c, stdout);
        return 0;
    }
    // Nothing is created here: only the commands that need a folder look
    // for it, and none writes into the installed program's folders.
    const kt::Locations where = kt::Program_Locations(workspace);
    kt::cli::Streams io;
    io.where = &where;
    return c->run(args, io);
}

}  // namespace

namespace kt::cli {

QString Command_Usage(const char* command) {
    const Command* c = Find_Command(QLatin1String(command));
    return c == nullptr ? QString() : QString::fromUtf8(Indented(c->synopsis, 13).c_str());
}

}  // namespace kt::cli

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (Needs_Painting(argc, argv)) {
        // The module lies beside the program or in its module folder, which
        // a core application tells; the module then makes the application.
        QString error;
        const kt::Paint_Module* paint = nullptr;
        {
            const QCoreApplication finder(argc, argv);
            paint = kt::Load_Paint_Module(kt::Program_Module_Path(kt::Paint_Module_File), error);
        }
        if (paint == nullptr) {
            std::fprintf(stderr, "ktconf: cannot draw or lay out pages without %s: %s\n", kt::Paint_Module_File,
                         error.toLocal8Bit().constData());
            return kt::cli::Exit_Failed;
        }
        app.reset(paint->create_application(argc, argv));
        kt::cli::Set_Painting(paint);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QString command;
    int status = Run(command);
    if (!Output_Written()) {
        std::fprintf(stderr, "ktconf: cannot write the standard output: %s\n", std::strerror(errno));
        // diff says "different" with 1, so trouble is 2 there.
        if (status == 0 || command == QLatin1String("diff")) {
            status = command == QLatin1String("diff") ? kt::cli::Exit_Usage : kt::cli::Exit_Failed;
        }
    }
    return status;
}
