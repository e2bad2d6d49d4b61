/*
 * Checks how version replies are judged, how the version number is read, and which URL and link
 * the check uses. Each reply text goes both straight to Interpret_Version_Reply and through
 * Check_Version with a Fake_Http_Client returning it, so the two paths must agree. The fake keeps
 * the URLs it was asked for.
 */
#include "core/online/version_check.hpp"
#include "support/fake_http_client.hpp"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <utility>
#include <vector>

TEST(Version_Check, Replies_Give_Their_Verdicts) {
    // The line falls between 1.202 and 1.203: only a version above 1.202 counts as an update. A
    // reply must be one version, with at most one word before it.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"VER. 1.300", true},
        {"VER. 1.202", false},  // equal is no update
        {"VER. 1.203", true},
        {"ver. 1.100", false},
        {"VER. 0.000", false},
        {"ver. 0.000", false},
        {"  VER. 0.000\r\n", false},
        {"1.300", true},         // no word before it: the whole text is the version
        {"VER. 12.000", false},  // not a version text
        {"VER. 1.3", false},
        {"VER. x.yzw", false},
        {"VER. 9.999 beta", false},  // more than a version: ignored
        {"VER. 9x999", false},
        {"9x999", false},
        {"VER. 1,300", false},
        {"VER. 1.3000", false},
        {"NEW 1.300", false},
        {"VER. 1.300 1.400", false},
        {"VER.\t1.300\n", true},
        {"\r\nVER. 2.000\r\n", true},
        {"", false},
        {"   ", false},
        {"<html>Not found</html>", false},
    };
    for (const auto& [reply, update] : cases) {
        SCOPED_TRACE(reply.toStdString());
        EXPECT_EQ(kt::Interpret_Version_Reply(reply), update);
        // The fake returns reply to the default request made by Check_Version.
        kt::test::Fake_Http_Client http(reply);
        EXPECT_EQ(kt::Check_Version(http), update);
    }
}

TEST(Version_Check, Conv_Version_Reads_Digit_Point_Three_Digits) {
    // Version_Number accepts one digit, a point and exactly three digits, with at most one word
    // before it separated by spaces. For example, "1.202" gives 1202. Anything else gives -1.
    const std::vector<std::pair<QString, int>> cases = {
        {"1.202", 1202}, {"VER. 1.300", 1300}, {"A B 1.300", -1}, {"v  2.345 ", 2345},
        {"1.2345", -1},  {"1.20", -1},         {"", -1},          {"1,202", -1},
        {"1.2a2", -1},   {"VER.1.300", -1},    {"9x999", -1},     {"VER. 9x999", -1},
        {"1.30 ", -1},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(kt::Version_Number(text), number);
    }
}

TEST(Version_Check, Asks_The_Version_Service_For_This_Product) {
    kt::test::Fake_Http_Client http("VER. 1.000");
    EXPECT_FALSE(kt::Check_Version(http));
    // The check makes exactly one request.
    ASSERT_EQ(http.requests.size(), 1);
    const QUrl& url = http.requests.front();
    EXPECT_EQ(url.scheme(), "http");
    EXPECT_EQ(url.host(), "www.zelkor.example");
    // port(80) yields 80 both when no port is set and when 80 is set explicitly.
    EXPECT_EQ(url.port(80), 80);
    EXPECT_EQ(url.path(), "/home/download/GetversionSW.asp");
    EXPECT_EQ(url.query(), "nomesw=KT40815");
    // The host and port arguments replace only the server; path and query stay those of the
    // version service.
    EXPECT_EQ(kt::Version_Request_Url("127.0.0.1", 8080).toString(),
              "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=KT40815");
}

TEST(Version_Check, Download_Link_Points_At_The_Download_Page) {
    EXPECT_EQ(kt::Download_Link_Html("New Version Available. Click Here for more Details"),
              "<a href=\"http://www.zelkor.example/Home/download/download.asp#GW40815\">"
              "New Version Available. Click Here for more Details</a>");
    // A notice from a language file cannot break out of the anchor.
    EXPECT_EQ(kt::Download_Link_Html("<b>New</b> & more"),
              "<a href=\"http://www.zelkor.example/Home/download/download.asp#GW40815\">"
              "&lt;b&gt;New&lt;/b&gt; &amp; more</a>");
}

TEST(Version_Check, A_Failed_Request_Is_No_Update) {
    class Failing_Http final : public kt::Http_Client {
    public:
        // Every request fails, so a failed fetch must read as "no update".
        kt::Result<QByteArray> Get(const QUrl&) override {
            return kt::Error(QStringLiteral("no answer"), kt::Error_Kind::Read_Failed);
        }
    };
    Failing_Http http;
    EXPECT_FALSE(kt::Check_Version(http));
}
