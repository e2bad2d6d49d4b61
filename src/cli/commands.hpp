#pragma once

#include <QStringList>

#include <cstdio>

namespace kt::cli {

// Each subcommand takes its own arguments (without the tool and command
// names) and returns the process exit status. Output goes to `out`,
// messages about failures to `err`.
struct Streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

int Run_Texts(const QStringList& args, const Streams& io);
int Run_Check(const QStringList& args, const Streams& io);
int Run_Compile(const QStringList& args, const Streams& io);
int Run_Dump(const QStringList& args, const Streams& io);
int Run_Dbc(const QStringList& args, const Streams& io);
int Run_Import_Dbc(const QStringList& args, const Streams& io);
int Run_Replay(const QStringList& args, const Streams& io);
int Run_Export(const QStringList& args, const Streams& io);
int Run_Import(const QStringList& args, const Streams& io);
int Run_Diff(const QStringList& args, const Streams& io);

}  // namespace kt::cli
