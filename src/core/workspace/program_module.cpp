#include "core/workspace/program_module.hpp"

#include "core/workspace/locations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#ifndef KT_INSTALL_MODULEDIR
#error "KT_INSTALL_MODULEDIR must be defined by the build"
#endif

namespace kt {

QString Program_Module_Path(const char* file_name) {
    // The same rule that tells installed from portable use for every other
    // file; installed, the modules have a folder of their own.
    const Install_Paths installed = Build_Install_Paths();
    const Locations here = Resolve_Locations(QCoreApplication::applicationDirPath(), {}, installed, {});
    const QString dir =
        here.layout == Layout::Installed ? QDir::cleanPath(QStringLiteral(KT_INSTALL_MODULEDIR)) : here.exe_dir;
    return QDir(dir).filePath(QString::fromLatin1(file_name));
}

QFunctionPointer Load_Module_Entry(const QString& path, const char* entry, QString& error) {
    if (!QDir::isAbsolutePath(path)) {
        error = QStringLiteral("%1 is not an absolute path").arg(path);
        return nullptr;
    }
    QLibrary library(path);
    const QFunctionPointer found = library.resolve(entry);
    if (found == nullptr) error = library.errorString();
    return found;
}

}  // namespace kt
