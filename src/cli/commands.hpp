#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <memory>

class QFile;

namespace kt {
struct Locations;
struct Paint_Module;
}  // namespace kt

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

// Exit statuses shared by every command: 0 done, 1 failed (a file or
// folder missing or unreadable, a check refused, output not written), 2 the
// command line is wrong (unknown option, missing or extra arguments, a
// value of the wrong form).
inline constexpr int Exit_Failed = 1;
inline constexpr int Exit_Usage = 2;

// The configuration folder an argument names: the argument itself when it
// is a folder; otherwise, when it is one plain name, PROJECTS/<name> in the
// workspace if that is a folder; otherwise empty. A name is looked up in
// the workspace's PROJECTS only, never among the shipped examples.
QString Configuration_Folder(const QString& arg, const Streams& io);

// A CONFIG argument resolved by Configuration_Folder. When it cannot be used
// (control characters: exit status 2; no such folder nor configuration:
// exit status 1) the reason is printed and `paths` is empty.
struct Configuration_Argument {
    Configuration_Paths paths;
    int status = 0;  // the command's exit status when `paths` is empty
};
Configuration_Argument Find_Configuration(const QString& arg, const char* command, const Streams& io);

// The one CONFIG argument of a command that takes nothing else: a wrong
// count prints the command's usage and gives exit status 2.
Configuration_Argument Open_Configuration_Argument(const QStringList& args, const char* command,
                                                   const Streams& io);

// True when `path` (a folder or a file to write) lies inside the shipped
// data folder of the installed program, which is never written to, whoever
// runs the command. Prints why, for `command`.
bool Refuse_Shipped_Data(const QString& path, const char* command, const Streams& io);

// Opens a file that is read as a stream (a trace, a values file), or
// standard input for "-". The file is opened as every trace is
// (replay::Open_Trace_File): a FIFO, folder or device is an Error naming
// the file and what it is.
Result<std::unique_ptr<QFile>> Open_Stream_Input(const QString& path);

// A path as messages show it: native separators, in the local encoding.
QByteArray Shown_Path(const QString& path);

// One cell of tab-separated output: tabs and line breaks become spaces.
QByteArray Tab_Cell(QString text);

// Writes `line` and a line break to `to`.
void Put_Line(std::FILE* to, const QByteArray& line);

// The acronym of a PGN the catalogue knows, empty for any other.
QString Pgn_Acronym(std::uint32_t pgn);

// The usage lines of a command, from the table of main.cpp (empty for an
// unknown one).
QString Command_Usage(const char* command);

// Prints "Usage: ktconf " and the command's usage to `io.err`; returns 2.
int Usage_Error(const char* command, const Streams& io);

// The drawing and the PDF layout (kt_paint_module.so), which main() loads
// before the application when a command paints (map --svg, a PDF report);
// nullptr for every other command.
const Paint_Module* Painting();
void Set_Painting(const Paint_Module* module);

// True when `ktconf report` with these arguments (after the command name)
// writes a PDF, so it needs the paint module.
bool Report_Needs_Painting(const QStringList& args);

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
int Run_Buses(const QStringList& args, const Streams& io);
int Run_Monitor(const QStringList& args, const Streams& io);
int Run_Plc(const QStringList& args, const Streams& io);

}  // namespace kt::cli
