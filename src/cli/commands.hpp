#pragma once

#include "core/common/configuration_paths.hpp"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace kt {
struct Locations;
}

namespace kt::cli {

// Each subcommand takes its own arguments (without the tool and command
// names) and returns the process exit status. Output goes to `out`,
// messages about failures to `err`. `where` is the program's locations
// (workspace, shipped files), null when a caller has none.
struct Streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    const Locations* where = nullptr;
};

// The configuration folder an argument names: the argument itself when it
// is a folder; otherwise, when it is one plain name, PROJECTS/<name> in the
// workspace if that is a folder; otherwise empty.
QString Configuration_Folder(const QString& arg, const Streams& io);

// The one CONFIG argument of a command that takes nothing else, resolved by
// Configuration_Folder. When the call is wrong (exit status 2) or names no
// folder (exit status `not_found_status`), the usage or the reason is
// printed and `paths` is empty.
struct Configuration_Argument {
    Configuration_Paths paths;
    int status = 0;  // the command's exit status when `paths` is empty
};
Configuration_Argument Open_Configuration_Argument(const QStringList& args, const char* command,
                                                   int not_found_status, const Streams& io);

// True when `dir` lies inside the shipped data folder of the installed
// program, which is never written to.
bool In_Shipped_Data(const QString& dir, const Streams& io);

int Run_Texts(const QStringList& args, const Streams& io);
int Run_Check(const QStringList& args, const Streams& io);
int Run_Compile(const QStringList& args, const Streams& io);
int Run_Dump(const QStringList& args, const Streams& io);
int Run_Dbc(const QStringList& args, const Streams& io);
int Run_Import_Dbc(const QStringList& args, const Streams& io);
int Run_Replay(const QStringList& args, const Streams& io);
int Run_Survey(const QStringList& args, const Streams& io);
int Run_Pgn(const QStringList& args, const Streams& io);
int Run_Map(const QStringList& args, const Streams& io);
int Run_Hints(const QStringList& args, const Streams& io);
int Run_Signals(const QStringList& args, const Streams& io);
int Run_Paths(const QStringList& args, const Streams& io);
int Run_Export(const QStringList& args, const Streams& io);
int Run_Import(const QStringList& args, const Streams& io);
int Run_Diff(const QStringList& args, const Streams& io);
int Run_Report(const QStringList& args, const Streams& io);
int Run_Plc(const QStringList& args, const Streams& io);

}  // namespace kt::cli
