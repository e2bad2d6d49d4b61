#pragma once

#include <QString>
#include <QtGlobal>

namespace kt {

// Parts of the program that link a library start-up does not need (QtNetwork
// for the version check, QtSvg for SVG pictures) live in modules of their
// own, loaded when first used. Each module has one exported entry point.

// Where the program loads the module `file_name` from: beside the
// executable in portable use (the build tree), the program's module folder
// (/usr/lib/<triplet>/kt40815) in installed use. Needs a QCoreApplication.
QString Program_Module_Path(const char* file_name);

// Loads the module at `path` and returns its entry point `entry`, or nullptr
// with `error` saying why. Only an absolute path is loaded: a bare name
// would make the loader search the library path and the current folder. A
// loaded module is never unloaded, so what it made stays usable.
QFunctionPointer Load_Module_Entry(const QString& path, const char* entry, QString& error);

}  // namespace kt
