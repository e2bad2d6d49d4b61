#include "core/online/http_module.hpp"

#include "core/workspace/locations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtDebug>

namespace kt {

QString Program_Http_Module_Path() {
    // The same rule that tells installed from portable use for every other
    // file; the library folder is where the updater is installed too.
    const Install_Paths installed = Build_Install_Paths();
    const Locations here = Resolve_Locations(QCoreApplication::applicationDirPath(), {}, installed, {});
    const QString dir = here.layout == Layout::Installed ? QDir::cleanPath(installed.updater_dir) : here.exe_dir;
    return QDir(dir).filePath(QString::fromLatin1(Http_Module_File));
}

Module_Http_Client::Module_Http_Client() = default;

Module_Http_Client::Module_Http_Client(QString module_path) : module_path_(std::move(module_path)) {}

// The client is destroyed while its module is still loaded: the module is
// never unloaded.
Module_Http_Client::~Module_Http_Client() = default;

Result<QByteArray> Module_Http_Client::Get(const QUrl& url) {
    Http_Client* const client = Loaded();
    if (client == nullptr) {
        return Error(QStringLiteral("The update check cannot run: %1").arg(load_error_), Error_Kind::Not_Found);
    }
    return client->Get(url);
}

Http_Client* Module_Http_Client::Loaded() {
    if (tried_) return client_.get();
    tried_ = true;
    const QString path = module_path_.isEmpty() ? Program_Http_Module_Path() : module_path_;
    // Only an absolute path: a bare name would make the loader search the
    // library path and the current folder.
    if (!QDir::isAbsolutePath(path)) {
        load_error_ = QStringLiteral("%1 is not an absolute path").arg(path);
    } else {
        QLibrary library(path);
        const auto create = reinterpret_cast<Http_Module_Create>(library.resolve(Http_Module_Entry));
        if (create == nullptr) {
            load_error_ = library.errorString();
        } else {
            client_.reset(
                create(Network_Http_Client::Default_Timeout_Ms, Network_Http_Client::Default_Max_Body_Bytes));
            if (!client_) load_error_ = QStringLiteral("%1 made no HTTP client").arg(path);
        }
    }
    if (!load_error_.isEmpty()) qWarning().noquote() << "The update check cannot run:" << load_error_;
    return client_.get();
}

}  // namespace kt
