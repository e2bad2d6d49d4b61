#include "core/online/http_module.hpp"

#include "core/workspace/program_module.hpp"

#include <QtDebug>

namespace kt {

QString Program_Http_Module_Path() {
    return Program_Module_Path(Http_Module_File);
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
    const std::lock_guard lock(load_mutex_);
    if (tried_) return client_.get();
    tried_ = true;
    const QString path = module_path_.isEmpty() ? Program_Http_Module_Path() : module_path_;
    const auto create =
        reinterpret_cast<Http_Module_Create>(Load_Module_Entry(path, Http_Module_Entry, load_error_));
    if (create != nullptr) {
        client_.reset(
            create(Network_Http_Client::Default_Timeout_Ms, Network_Http_Client::Default_Max_Body_Bytes));
        if (!client_) load_error_ = QStringLiteral("%1 made no HTTP client").arg(path);
    }
    if (!load_error_.isEmpty()) qWarning().noquote() << "The update check cannot run:" << load_error_;
    return client_.get();
}

}  // namespace kt
