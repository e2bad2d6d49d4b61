#pragma once

#include "core/common/product.hpp"
#include "core/online/http_client.hpp"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QThread;

namespace kt {

// Host of the maker's version service.
inline constexpr const char* Version_Service_Host = product::Maker_Domain;

// http://<host>[:port]/home/download/GetversionSW.asp?nomesw=KT40815
QUrl Version_Request_Url(const QString& host = Version_Service_Host, quint16 port = 80);

// The download page: http://<maker domain>/Home/download/download.asp#GW40815
QUrl Download_Page_Url();

// <a href="<download page>">notice_text</a>, for a link label.
QString Download_Link_Html(const QString& notice_text);

// The number of a version text "d.ddd" (the part after the first blank when
// there is one), 1.202 -> 1202; -1 when it is not exactly such a text.
int Version_Number(const QString& Ver_str);

// True when the service's reply names a release newer than this program.
// The reply must be a version and nothing else ("VER. d.ddd" or "d.ddd");
// any other reply is ignored (false).
bool Interpret_Version_Reply(const QByteArray& body);

// Asks the version service through `http`; true when a newer release is
// reported. Every failure counts as no update.
bool Check_Version(Http_Client& http, const QUrl& url = Version_Request_Url());

// Runs Check_Version on a thread of its own, so the event loop of the
// thread that starts it goes on (windows paint and take input while the
// request waits, up to the client's time limit). The verdict arrives in
// the starting thread through `done`. One check at a time.
class Background_Version_Check final : public QObject {
public:
    explicit Background_Version_Check(QObject* parent = nullptr);
    // A running check is asked to stop (the network client gives up at
    // once) and waited for; its `done` is not called.
    ~Background_Version_Check() override;

    // Starts a check through `http`, which must outlive it; false, and
    // nothing started, while one is running.
    bool Start(Http_Client& http, const QUrl& url, std::function<void(bool newer)> done);
    bool Is_Running() const { return thread_ != nullptr; }

private:
    QThread* thread_ = nullptr;
};

}  // namespace kt
