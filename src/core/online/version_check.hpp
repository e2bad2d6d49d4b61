#pragma once

#include "core/common/product.hpp"
#include "core/online/http_client.hpp"

#include <QByteArray>
#include <QString>
#include <QUrl>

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
// there is one), 1.202 -> 1202; -1 when it is not such a text.
int Conv_Version(const QString& Ver_str);

// True when the service's reply names a release newer than this program.
bool Interpret_Version_Reply(const QByteArray& body);

// Asks the version service through `http`; true when a newer release is
// reported. Every failure counts as no update.
bool Check_Version(Http_Client& http, const QUrl& url = Version_Request_Url());

}  // namespace kt
