#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// What kt40815 was asked for on its command line.
struct Program_Options {
    bool help = false;
    bool version = false;
    bool quit_after_start = false;  // start up, then close at once (tests)
    QString workspace;              // --workspace DIR; empty when not given
    QString error;                  // set when the command line is wrong
};

// Reads the arguments after the program name. Qt's own options (-platform,
// -style, ...) must already be taken out, as QApplication does.
Program_Options Parse_Program_Options(const QStringList& args);

// True when `args` (after the program name) ask for --help or --version;
// these are answered before any window or display is set up.
bool Asks_For_Help_Or_Version(const QStringList& args);

// The text of --help, and the line of --version.
QString Program_Help_Text();
QString Program_Version_Text();

}  // namespace kt
