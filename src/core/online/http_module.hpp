#pragma once

#include "core/online/http_client.hpp"

#include <QString>

#include <memory>
#include <mutex>

namespace kt {

// The HTTP client lives in a module of its own (kt_http_module.so, linked
// with QtNetwork), so the program loads QtNetwork only when a version check
// runs. The module has one entry point, named Http_Module_Entry, of type
// Http_Module_Create: it returns a new Network_Http_Client that the caller
// owns.
inline constexpr const char* Http_Module_File = "kt_http_module.so";
inline constexpr const char* Http_Module_Entry = "kt_http_module_create_v1";
using Http_Module_Create = Http_Client* (*)(int timeout_ms, qint64 max_body_bytes);

// The one place the program loads the module from: beside the executable in
// portable use (the build tree), the program's library folder
// (/usr/lib/<triplet>/kt40815) in installed use. Needs a QCoreApplication.
QString Program_Http_Module_Path();

// An Http_Client that loads the module on its first request and hands every
// request to the client the module makes. A module that is missing or does
// not load makes each request fail with an Error saying why. Requests may
// come from several threads at once.
class Module_Http_Client final : public Http_Client {
public:
    // The program's client: the module at Program_Http_Module_Path().
    Module_Http_Client();
    // The module at `module_path`, which must be an absolute path.
    explicit Module_Http_Client(QString module_path);
    ~Module_Http_Client() override;

    Result<QByteArray> Get(const QUrl& url) override;

    // Why the module could not be used; empty while it could.
    const QString& Load_Error() const { return load_error_; }

private:
    Http_Client* Loaded();

    QString module_path_;
    std::mutex load_mutex_;
    bool tried_ = false;
    std::unique_ptr<Http_Client> client_;
    QString load_error_;
};

}  // namespace kt
