// ktconf: compiles, checks and inspects configurations without windows.
#include "cli/commands.hpp"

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
        {"check", "check CONFIG_DIR             check the three documents of a configuration", kt::cli::Run_Check},
        {"compile", "compile CONFIG_DIR           build CONFIG_DIR/bin/bank1.bin and bank2.bin", kt::cli::Run_Compile},
        {"dump", "dump FILE                    show the fields of a bank1.bin or bank2.bin image", kt::cli::Run_Dump},
        {"dbc", "dbc FILE [--signals MESSAGE] list a DBC file's J1939 messages, or one message's signals", kt::cli::Run_Dbc},
        {"import-dbc", "import-dbc FILE CONFIG_DIR receive|transmit [--message NAME|PGN]...\n"
                       "                               append DBC messages (all J1939 ones without --message)\n"
                       "                               as rows of a frame table; saved only when its check passes", kt::cli::Run_Import_Dbc},
        {"replay", "replay CONFIG_DIR TRACE      replay a candump trace through the configuration\n"
                   "                               (--out VALUES: the frames it would send; replay --help)",
         kt::cli::Run_Replay},
        {"export", "export CONFIG_DIR receive|transmit [-o FILE]\n"
                   "                               write a frame table as CSV (UTF-8, comma) to FILE or standard output;\n"
                   "                               exit 0 written, 1 document unreadable or FILE not written, 2 usage",
         kt::cli::Run_Export},
        {"import", "import CONFIG_DIR receive|transmit FILE\n"
                   "                               replace a frame table by a CSV file (comma, semicolon or tab;\n"
                   "                               UTF-8 or Windows-1252) when its rows pass the table's check;\n"
                   "                               exit 0 written, 1 file rejected (each error printed, document\n"
                   "                               unchanged), 2 usage",
         kt::cli::Run_Import},
        {"diff", "diff CONFIG_DIR_A CONFIG_DIR_B | diff IMAGE_A IMAGE_B\n"
                 "                               what differs: parameters, rows (matched by position), images\n"
                 "                               field by field; exit 0 same, 1 different, 2 trouble",
         kt::cli::Run_Diff},
    };
    return commands;
}

void Print_Usage(std::FILE* to) {
    std::fputs("Usage: ktconf COMMAND [ARGUMENTS]\n\nCommands:\n", to);
    for (const Command& c : Commands()) {
        std::fprintf(to, "  %s\n", c.usage);
    }
    std::fputs("  --help                       show this text\n", to);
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
    const QString name = args.takeFirst();
    if (name == "--help" || name == "-h" || name == "help") {
        Print_Usage(stdout);
        return 0;
    }
    for (const Command& c : Commands()) {
        if (name == QLatin1String(c.name)) {
            return c.run(args, kt::cli::Streams{});
        }
    }
    std::fprintf(stderr, "ktconf: unknown command '%s'\n\n", name.toLocal8Bit().constData());
    Print_Usage(stderr);
    return 2;
}
