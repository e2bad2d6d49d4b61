#include "core/online/version_check.hpp"

#include "core/common/int_text.hpp"

#include <atomic>
#include <memory>

#include <QRegularExpression>
#include <QThread>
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

int Version_Number(const QString& Ver_str) {
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString t = (blank >= 0 ? Ver_str.mid(blank + 1) : Ver_str).trimmed();
    // Exactly one digit, a point and three digits: "9x999", "1,202" or
    // "1.2345" are not versions.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (t.size() != 5 || t[1] != u'.' || !digit(t[0]) || !digit(t[2]) || !digit(t[3]) || !digit(t[4])) return -1;
    const QString digits = QString(t[0]) + t[2] + t[3] + t[4];
    const auto value = Try_Str_To_Int(digits);
    return value ? *value : -1;
}

bool Interpret_Version_Reply(const QByteArray& body) {
    // The reply is a version text and nothing else: "VER. 1.300" or
    // "1.300", blanks and line ends around it. Anything else is ignored.
    const QString reply = QString::fromUtf8(body).trimmed();
    const QStringList words = reply.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2) return false;
    if (words.size() == 2 && words[0].compare(QLatin1String("VER."), Qt::CaseInsensitive) != 0) return false;
    const int own = Version_Number(QString::fromLatin1(product::SW_Version));
    const int remote = Version_Number(words.back());
    if (own == -1 || remote == -1) return false;
    return remote > own;
}

bool Check_Version(Http_Client& http, const QUrl& url) {
    const Result<QByteArray> body = http.Get(url);
    return body && Interpret_Version_Reply(*body);
}

Background_Version_Check::Background_Version_Check(QObject* parent) : QObject(parent) {}

Background_Version_Check::~Background_Version_Check() {
    if (thread_ == nullptr) return;
    thread_->requestInterruption();
    thread_->wait();
    delete thread_;
}

bool Background_Version_Check::Start(Http_Client& http, const QUrl& url, std::function<void(bool newer)> done) {
    if (thread_ != nullptr) return false;
    auto verdict = std::make_shared<std::atomic<bool>>(false);
    thread_ = QThread::create([&http, url, verdict] { verdict->store(Check_Version(http, url)); });
    // Queued to this object's thread: `done` runs where the check started.
    connect(thread_, &QThread::finished, this, [this, verdict, done = std::move(done)] {
        thread_->deleteLater();
        thread_ = nullptr;
        if (done) done(verdict->load());
    });
    thread_->start();
    return true;
}

}  // namespace kt
