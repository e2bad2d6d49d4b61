#include "core/online/version_check.hpp"

#include "core/common/int_text.hpp"

#include <QUrlQuery>

namespace kt {

QUrl Version_Request_Url(const QString& host, quint16 port) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    if (port != 80) url.setPort(port);
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), QString::fromLatin1(product::Version_Query_Code));
    url.setQuery(query);
    return url;
}

QUrl Download_Page_Url() {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(product::Maker_Domain));
    url.setPath(QStringLiteral("/Home/download/download.asp"));
    url.setFragment(QString::fromLatin1(product::Hardware_Code));
    return url;
}

QString Download_Link_Html(const QString& notice_text) {
    // The notice comes from a language file; escaping keeps a "<" or "&" in
    // it from breaking the anchor.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(Download_Page_Url().toString(QUrl::FullyEncoded), notice_text.toHtmlEscaped());
}

int Conv_Version(const QString& Ver_str) {
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString t = (blank >= 0 ? Ver_str.mid(blank + 1) : Ver_str).trimmed();
    if (t.size() < 5) return -1;
    const QString digits = QString(t[0]) + t[2] + t[3] + t[4];
    const auto value = Try_Str_To_Int(digits);
    return value ? *value : -1;
}

bool Interpret_Version_Reply(const QByteArray& body) {
    const QString reply = QString::fromUtf8(body);
    const QString s = reply.toUpper().trimmed();
    if (s.isEmpty() || s == QStringLiteral("VER. 0.000")) return false;
    const int own = Conv_Version(QString::fromLatin1(product::SW_Version));
    const int remote = Conv_Version(reply.trimmed());
    if (own == -1 || remote == -1) return false;
    return remote > own;
}

bool Check_Version(Http_Client& http, const QUrl& url) {
    const Result<QByteArray> body = http.Get(url);
    return body && Interpret_Version_Reply(*body);
}

}  // namespace kt
