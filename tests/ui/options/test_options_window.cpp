/*
 * Drives the Options window through QtTest, along with the main window where a test needs one. It
 * checks language paging, listing and switching, the option check boxes and their rule, the stored
 * settings, the update countdown and the online version check. Each test builds a Rig: a workspace
 * started in a temporary folder, fake dialogs, a fake URL opener and a fake HTTP client, with the
 * windows made over them. Files written into its language folder act as installed languages. Modal
 * runs go through the main window's Options button, with a When_Modal_Is action working on the
 * dialog inside its exec(). Checks use the fake client, a local Version_Server or a client that
 * holds its answer, and tests wait with QTRY_VERIFY until no check is running.
 */
#include "core/online/http_client.hpp"
#include "core/online/version_check.hpp"
#include "support/child.hpp"
#include "support/fake_http_client.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/fake_countdown.hpp"
#include "support/fake_dialogs.hpp"
#include "support/screenshot.hpp"
#include "support/ui_fixture.hpp"
#include "support/when_modal.hpp"
#include "ui/main/main_window.hpp"
#include "ui/options/options_window.hpp"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

using namespace kt;
using kt::test::Child;

namespace {

// A one-answer-per-connection HTTP server on 127.0.0.1 that replies 200 with
// a fixed body.
class Version_Server : public QTcpServer {
public:
    // Every accepted connection gets the same 200 reply. `request` collects the bytes of every
    // request, so a test reads it only after a single check.
    explicit Version_Server(QByteArray body) : body_(std::move(body)) {
        // One newConnection signal can stand for several sockets, so all pending connections are
        // drained in a loop.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive over several readyRead signals. Nothing is written
                    // until the blank line that ends the headers has come in.
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n")) return;
                    // HTTP/1.0 with a Content-Length and a disconnect tells the client where the
                    // body ends.
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    socket->disconnectFromHost();
                });
                // Each socket is deleted on the event loop once the peer is gone, so a test
                // doesn't keep one socket per check.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Public so a test can check the request line that the version check sent.
    QByteArray request;

private:
    // The fixed reply body, for example "VER. 1.300".
    QByteArray body_;
};

// Creates or overwrites `path` with `bytes`. It is used for language files, flag files and flags
// that are not pictures.
void Write_File(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On failure QVERIFY records it and returns from this helper only; the calling test runs on
    // but is marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A square flag bitmap of one colour on a white frame (the frame colour is
// the see-through one).
void Write_Flag(const QString& path, int size, const QColor& colour) {
    // RGB32 carries no alpha. Any see-through pixel in the drawn flag therefore comes from how the
    // window treats the frame colour.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The frame is four pixels wide. For size 48, pixels 4 to 43 each way take `colour`, a 40 by
    // 40 square; pixel (16, 16) of a 32 flag lies inside its square.
    for (int y = 4; y < size - 4; ++y)
        for (int x = 4; x < size - 4; ++x) image.setPixelColor(x, y, colour);
    // Saved as BMP, under the .bmp names the language folder uses.
    QVERIFY(image.save(path, "BMP"));
}

// A program folder of its own: start-up has run, the English texts are
// loaded, the ports are fakes, and one Options window is made over it. The
// main window exists only when a test asks for it.
struct Rig : test::Ui_Fixture {
    // Answers the version checks of both windows. Tests fill its bodies and read its requests.
    test::Fake_Http_Client http;
    // Counts calls of the callback given to the Options window. It rises on each switch of texts,
    // including the switch back on Cancel.
    int language_changes = 0;
    // Stays null unless the test asked for the main window.
    std::unique_ptr<Main_Window> main;
    std::unique_ptr<Options_Window> options;

    // By default there is no main window, which most Options tests don't need.
    explicit Rig(bool with_main = false) { Make_Windows(with_main); }
    // Starts the fixture over the given resolved locations instead of a plain temporary folder.
    explicit Rig(const Locations& where) : Ui_Fixture(where) { Make_Windows(false); }

    // The main window is made first so it can be handed to the Options window. It is linked to the
    // Options window only afterwards, since the links hold that window's pointer.
    void Make_Windows(bool with_main) {
        if (with_main) {
            main = std::make_unique<Main_Window>(workspace, texts, dialogs, urls);
            // The main window's own checks use the same fake client as the Options window.
            main->Set_Http_Client(http);
        }
        options = std::make_unique<Options_Window>(
            workspace, texts, dialogs, urls, http, [this] { ++language_changes; }, main.get());
        if (main) {
            Main_Window_Links links;
            links.Options = options.get();
            main->Set_Links(links);
        }
    }

    // Path of `file` in the workspace's language folder. For installed use this is the user's
    // folder, not the shipped one.
    QString Lang(const QString& file) const { return QDir(workspace.Language_Dir()).filePath(file); }

    // A language file that sets the Options texts that tests look at.
    void Add_Language(const QString& name, const QString& prefix = {}) {
        // `prefix` defaults to the name. Add_Language("Zeta", "Z") writes STR0 = "Z Begin" and
        // STR302 = "Z Language", so a test can tell which file is loaded by reading a text.
        const QString p = prefix.isEmpty() ? name : prefix;
        // The .lng file is written in UTF-8 with the byte-order mark in front.
        Write_File(Lang(name + QStringLiteral(".lng")),
                   QStringLiteral("STR0 = %1 Begin\nSTR302 = %1 Language\n"
                                  "STR304 = \u00b6%1 Selected : \u00b6\nSTR305 = \u00b6%1 Page \u00b6\n")
                       .arg(p)
                       .toUtf8()
                       .prepend("\xEF\xBB\xBF"));
    }

    // Tests check whether OK wrote this file, and plant a folder at this path to make saving fail.
    QString Settings_File() const { return workspace.Settings_Path(); }
};

// The flag picture (I_L1 ...) and the name (L_L1 ...) of language slot `k`
// (0-based) of the page shown.
Clickable_Label* Slot_Picture(const Options_Window& window, int k) {
    // Slot k maps to a 1-based object name: k = 0 finds "I_L1" and k = 5 finds "I_L6".
    return Child<Clickable_Label>(&window, QStringLiteral("I_L%1").arg(k + 1).toLatin1().constData());
}
Clickable_Label* Slot_Name(const Options_Window& window, int k) {
    // Same mapping for the names: k = 0 finds "L_L1".
    return Child<Clickable_Label>(&window, QStringLiteral("L_L%1").arg(k + 1).toLatin1().constData());
}

// Texts of the shown slots on the current page, in slot order.
QStringList Visible_Slot_Names(const Options_Window& window) {
    QStringList names;
    // There are six slots per page. isHidden is used rather than isVisible so this works on a
    // window that was never shown.
    for (int k = 0; k < 6; ++k)
        if (!Slot_Name(window, k)->isHidden()) names.append(Slot_Name(window, k)->text());
    return names;
}

}  // namespace

// Each private slot is one QtTest case. A slot with a _data partner runs once per row of its
// table.
class Test_Soft_Options : public QObject {
    Q_OBJECT
private slots:
    void language_pages_data();
    void language_pages();
    void language_list_filters_and_sorts();
    void flags_fall_back();
    void installed_lists_user_and_shipped_languages();
    void language_choice_no_and_yes();
    void language_yes_then_cancel_keeps_setting();
    void options_ok_sets_timer_data();
    void options_ok_sets_timer();
    void options_ok_save_failure_is_reported();
    void check_box_rule_data();
    void check_box_rule();
    void check_on_demand_against_local_server_data();
    void check_on_demand_against_local_server();
    void timer_firing_shows_and_hides_update_link();
    void version_check_leaves_the_windows_going();
    void languages_are_chosen_with_the_keyboard();
    void flags_are_drawn_for_the_screen_data();
    void flags_are_drawn_for_the_screen();
    void controls_stay_inside_and_apart_in_every_language();
    void screenshots();
};

// The columns describe the page after the first showing and after one Next click. For example,
// seven files give six names on page 1 and one on page 2.
void Test_Soft_Options::language_pages_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("label_1");
    QTest::addColumn<bool>("prev_1");
    QTest::addColumn<bool>("next_1");
    QTest::addColumn<int>("slots_1");
    QTest::addColumn<QString>("label_after_next");
    QTest::addColumn<bool>("prev_2");
    QTest::addColumn<bool>("next_2");
    QTest::addColumn<int>("slots_2");

    QTest::newRow("seven: two pages") << 7 << "Page 1 / 2" << false << true << 6 << "Page 2 / 2" << true << false
                                      << 1;
    QTest::newRow("six: one page") << 6 << "Page 1 / 1" << false << false << 6 << "Page 1 / 1" << false << false
                                   << 6;
    // With no files the label reads "Page 1 / 0" and Next stays shown, but a click changes neither
    // the label nor the empty slots.
    QTest::newRow("none: Next does nothing")
        << 0 << "Page 1 / 0" << false << true << 0 << "Page 1 / 0" << false << true << 0;
}

void Test_Soft_Options::language_pages() {
    QFETCH(int, files);
    QFETCH(QString, label_1);
    QFETCH(bool, prev_1);
    QFETCH(bool, next_1);
    QFETCH(int, slots_1);
    QFETCH(QString, label_after_next);
    QFETCH(bool, prev_2);
    QFETCH(bool, next_2);
    QFETCH(int, slots_2);
    Rig rig;
    // Every file has the same content. Only the names matter, and they are expected to be listed
    // as Lang0, Lang1 and so on.
    for (int i = 0; i < files; ++i) Write_File(rig.Lang(QStringLiteral("Lang%1.lng").arg(i)), "STR0 = x\n");
    Options_Window& w = *rig.options;

    // Reset_For_Opening is what a showing runs; calling it directly re-reads the folder without
    // exec().
    w.Reset_For_Opening();
    QCOMPARE(Child<QLabel>(&w, "L_Page_Lang")->text(), label_1);
    QCOMPARE(!Child<QPushButton>(&w, "Btn_Prev")->isHidden(), prev_1);
    QCOMPARE(!Child<QPushButton>(&w, "Btn_Next")->isHidden(), next_1);
    QCOMPARE(Visible_Slot_Names(w).size(), slots_1);
    // A slot shows the file name without ".lng".
    if (files > 0) QCOMPARE(Visible_Slot_Names(w).first(), QStringLiteral("Lang0"));

    Child<QPushButton>(&w, "Btn_Next")->click();
    QCOMPARE(Child<QLabel>(&w, "L_Page_Lang")->text(), label_after_next);
    QCOMPARE(!Child<QPushButton>(&w, "Btn_Prev")->isHidden(), prev_2);
    QCOMPARE(!Child<QPushButton>(&w, "Btn_Next")->isHidden(), next_2);
    QCOMPARE(Visible_Slot_Names(w).size(), slots_2);

    if (files == 7) {
        QCOMPARE(Visible_Slot_Names(w), QStringList{QStringLiteral("Lang6")});
        // On the last page the second slot is empty, so its picture is hidden as well.
        QVERIFY(Slot_Picture(w, 1)->isHidden());
        Child<QPushButton>(&w, "Btn_Next")->click();  // already on the last page
        // Next on the last page stays on page 2.
        QCOMPARE(w.Language_Page(), 2);
        Child<QPushButton>(&w, "Btn_Prev")->click();
        QCOMPARE(Child<QLabel>(&w, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 2"));
        QCOMPARE(Visible_Slot_Names(w).size(), 6);
        // A fresh showing starts again on page 1 with the folder's contents.
        Child<QPushButton>(&w, "Btn_Next")->click();
        // With Lang6 gone six files remain. The next reset must go back to page 1 and count a
        // single page.
        QFile::remove(rig.Lang(QStringLiteral("Lang6.lng")));
        w.Reset_For_Opening();
        QCOMPARE(Child<QLabel>(&w, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    }
}

// Of all the names written below, only deutsch.lng, English.lng and .hidden.lng are expected in
// the list. Out stay an upper-case extension, a .txt file, a bare ".lng", a read-only file, a
// folder and a link.
void Test_Soft_Options::language_list_filters_and_sorts() {
    Rig rig;
    for (const char* name :
         {"English.lng", "deutsch.lng", "Zulu.lng", ".hidden.lng", "Upper.LNG", "notes.txt", ".lng"})
        Write_File(rig.Lang(QString::fromLatin1(name)), "STR0 = x\n");
    // Mode 0444 makes Zulu.lng read-only, and it is expected to be left out.
    QFile::setPermissions(rig.Lang(QStringLiteral("Zulu.lng")),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);  // 0444
    // A folder with a .lng name must not be listed.
    QVERIFY(QDir(rig.workspace.Language_Dir()).mkdir(QStringLiteral("Folder.lng")));
    // A symbolic link to a listed file is not listed either.
    QVERIFY(QFile::link(rig.Lang(QStringLiteral("English.lng")), rig.Lang(QStringLiteral("Link.lng"))));

    rig.options->Reset_For_Opening();
    QStringList listed = rig.options->Language_Files();
    // removeOne finds the hidden file wherever it stands, so only its presence is checked, not its
    // place.
    QVERIFY(listed.removeOne(QStringLiteral(".hidden.lng")));  // hidden files count
    // Sorting ignores case, so "deutsch" comes before "English".
    QCOMPARE(listed, (QStringList{QStringLiteral("deutsch.lng"), QStringLiteral("English.lng")}));
}

void Test_Soft_Options::flags_fall_back() {
    Rig rig;
    for (const char* name : {"Alpha", "Beta"}) rig.Add_Language(QString::fromLatin1(name));
    Write_Flag(rig.Lang(QStringLiteral("Alpha.bmp")), 48, Qt::red);
    Options_Window& w = *rig.options;

    // Beta has no flag and there is no default flag: name only.
    w.Reset_For_Opening();
    // Alpha's own 48 by 48 flag shows at its size.
    QVERIFY(!Slot_Picture(w, 0)->isHidden());
    QCOMPARE(Slot_Picture(w, 0)->pixmap().size(), QSize(48, 48));
    // Slot 1 is Beta.
    QVERIFY(Slot_Picture(w, 1)->isHidden());
    QCOMPARE(Slot_Name(w, 1)->text(), QStringLiteral("Beta"));
    QVERIFY(!Slot_Name(w, 1)->isHidden());

    // The default flag stands in; a flag file that is no picture is hidden.
    Write_Flag(rig.Lang(QStringLiteral("DefaultFlag.bmp")), 32, Qt::blue);
    // Alpha's flag now holds text. The expected result is a hidden picture, not the default flag.
    Write_File(rig.Lang(QStringLiteral("Alpha.bmp")), "not a bitmap");
    w.Reset_For_Opening();
    QVERIFY(Slot_Picture(w, 0)->isHidden());
    QVERIFY(!Slot_Name(w, 0)->isHidden());
    // Beta has no flag of its own, so it now shows the 32 by 32 default.
    QCOMPARE(Slot_Picture(w, 1)->pixmap().size(), QSize(32, 32));
    // The frame colour is see-through, the inside is drawn.
    const QImage drawn = Slot_Picture(w, 1)->pixmap().toImage();
    // (0, 0) lies in the white frame, hence alpha 0. (16, 16) lies inside the blue square.
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(QColor(drawn.pixel(16, 16)), QColor(Qt::blue));
}

void Test_Soft_Options::installed_lists_user_and_shipped_languages() {
    // Installed use: the user's LANGUAGE folder in the workspace and the
    // shipped one; a user's file hides the shipped file of the same name.
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    const QString shared = root.filePath(QStringLiteral("usr/share/kt40815"));
    const QString user = root.filePath(QStringLiteral("home/.local/share/kt40815"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(shared + QStringLiteral("/LANGUAGE")) && QDir().mkpath(user));
    // The program sits in usr/bin, shipped data under usr/share and the user's data under home. As
    // checked below, the language folder resolves to the user's LANGUAGE folder.
    const Locations where = Resolve_Locations(
        bin, {}, Install_Paths{bin, shared, root.filePath(QStringLiteral("usr/lib/kt40815"))}, user);
    // Path of `file` in the shipped LANGUAGE folder.
    const auto shipped = [&](const QString& file) {
        return QDir(shared).filePath(QStringLiteral("LANGUAGE/") + file);
    };
    // Deutsch.lng is shipped and is also written by the user below. The list shows it once, and
    // loading it must read the user's copy.
    Write_File(shipped(QStringLiteral("Deutsch.lng")), "STR302 = Shipped Language\n");
    Write_File(shipped(QStringLiteral("Francais.lng")), "STR302 = Langue\n");
    Write_Flag(shipped(QStringLiteral("Francais.bmp")), 40, Qt::blue);
    Write_Flag(shipped(QStringLiteral("Deutsch.bmp")), 44, Qt::yellow);

    Rig rig(where);
    QCOMPARE(rig.workspace.Language_Dir(), QDir(user).filePath(QStringLiteral("LANGUAGE")));
    Write_File(rig.Lang(QStringLiteral("Deutsch.lng")), "STR302 = User Language\n");
    Write_File(rig.Lang(QStringLiteral("Mine.lng")), "STR302 = Mine Language\n");
    Options_Window& w = *rig.options;
    w.Reset_For_Opening();
    // The merged list has one entry per name, sorted: Deutsch from both folders, Francais shipped
    // only, Mine the user's only.
    QCOMPARE(w.Language_Files(), (QStringList{QStringLiteral("Deutsch.lng"), QStringLiteral("Francais.lng"),
                                              QStringLiteral("Mine.lng")}));
    // Flags come from the shipped folder when the user has none.
    QCOMPARE(Slot_Picture(w, 0)->pixmap().size(), QSize(44, 44));
    QCOMPARE(Slot_Picture(w, 1)->pixmap().size(), QSize(40, 40));
    // Mine has no flag in either folder and there is no default flag, so its picture is hidden.
    QVERIFY(Slot_Picture(w, 2)->isHidden());

    // One Yes for the one question asked.
    rig.dialogs.answers = {true};
    emit Slot_Name(w, 0)->clicked();
    // "User Language" shows that the user's Deutsch.lng won over the shipped one.
    QCOMPARE(rig.texts.Text(302), QStringLiteral("User Language"));
    rig.dialogs.answers = {true};
    emit Slot_Name(w, 1)->clicked();
    QCOMPARE(rig.texts.Text(302), QStringLiteral("Langue"));
}

void Test_Soft_Options::language_choice_no_and_yes() {
    Rig rig;
    // Six languages fill page 1. Zeta, sorting last, is alone on page 2, where Next puts it in
    // slot 0.
    for (int i = 0; i < 6; ++i) rig.Add_Language(QStringLiteral("Lang%1").arg(i));
    rig.Add_Language(QStringLiteral("Zeta"), QStringLiteral("Z"));
    Options_Window& w = *rig.options;
    w.Reset_For_Opening();
    // No English.lng exists here; the label comes from the English texts the fixture's table
    // already holds.
    QCOMPARE(Child<QLabel>(&w, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
    Child<QPushButton>(&w, "Btn_Next")->click();

    // No: nothing changes.
    rig.dialogs.answers = {false};
    // The single question is answered No.
    emit Slot_Name(w, 0)->clicked();
    QCOMPARE(rig.dialogs.Questions(),
             QStringList{QStringLiteral("Do you want to change the Language from English to Zeta?")});
    QCOMPARE(rig.texts.Text(302), QStringLiteral("Language"));
    QCOMPARE(w.Language_In_Use(), QStringLiteral("English"));
    QCOMPARE(rig.language_changes, 0);

    // Yes (through the picture): the texts switch at once, the setting
    // waits for OK, and the labels show the new language on the same page.
    rig.dialogs.answers = {true};
    // The picture asks the same question as the name does.
    emit Slot_Picture(w, 0)->clicked();
    QCOMPARE(rig.language_changes, 1);
    QCOMPARE(rig.texts.Text(302), QStringLiteral("Z Language"));
    // The tab text shows that the window re-applied the texts at once.
    QCOMPARE(Child<QTabWidget>(&w, "PC_Options")->tabText(0), QStringLiteral("Z Language"));
    QCOMPARE(Child<QLabel>(&w, "L_Sel_Lang")->text(), QStringLiteral("Z Selected : Zeta"));
    // Still page 2, now in the new texts.
    QCOMPARE(Child<QLabel>(&w, "L_Page_Lang")->text(), QStringLiteral("Z Page 2 / 2"));
    // The stored setting stays English until OK.
    QCOMPARE(rig.workspace.Current_Settings().language, QStringLiteral("English"));

    // The question is asked also for the language in use; an empty slot
    // asks nothing.
    rig.dialogs.answers = {false};
    // Asked even for the language in use, giving "Zeta to Zeta".
    emit Slot_Name(w, 0)->clicked();
    QVERIFY(rig.dialogs.Questions().last().contains(QStringLiteral("Zeta to Zeta")));
    const auto asked = rig.dialogs.Questions().size();
    // Only slot 0 is filled on page 2, so slot 3 asks nothing.
    emit Slot_Name(w, 3)->clicked();
    QCOMPARE(rig.dialogs.Questions().size(), asked);

    // Accept stores the language switched to earlier.
    w.Accept();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(rig.workspace.Current_Settings().language, QStringLiteral("Zeta"));
}

void Test_Soft_Options::language_yes_then_cancel_keeps_setting() {
    // Cancel and the close box, after a language was switched to with Yes:
    // the windows go back to the stored language, which stays.
    for (const bool close_box : {false, true}) {
        // The main window is needed because the Options window is opened from its Options button;
        // the loop runs once with Cancel and once with the close box.
        Rig rig(true);
        rig.Add_Language(QStringLiteral("Deutsch"), QStringLiteral("DE"));
        rig.dialogs.answers = {true};
        QString switched_tab;
        // Runs while the Options window is modal inside Run_Step. The tab text is captured before
        // cancelling to prove the switch had taken effect.
        const test::Modal_Action act = test::When_Modal_Is<Options_Window>([&](Options_Window* w) {
            emit Slot_Name(*w, 0)->clicked();
            switched_tab = Child<QTabWidget>(w, "PC_Options")->tabText(0);
            if (close_box)
                w->close();
            else
                Child<QPushButton>(w, "Btn_Cancel")->click();
        });
        // Returns once the Options window has closed.
        rig.main->Run_Step(Child<QPushButton>(rig.main.get(), "Btn_Options"));
        QCOMPARE(switched_tab, QStringLiteral("DE Language"));  // the screen switched at once

        // Screen and setting agree: English on both, and at the next start.
        QCOMPARE(Child<QLabel>(rig.main.get(), "L_Begin")->text(), QStringLiteral("Begin"));
        QCOMPARE(Child<QTabWidget>(rig.options.get(), "PC_Options")->tabText(0), QStringLiteral("Language"));
        QCOMPARE(rig.texts.Text(302), QStringLiteral("Language"));
        // Two callbacks: one for Yes, one for going back on Cancel.
        QCOMPARE(rig.language_changes, 2);
        QCOMPARE(rig.workspace.Current_Settings().language, QStringLiteral("English"));
        // Nothing was saved, so no settings file exists.
        QVERIFY(!QFile::exists(rig.Settings_File()));
        Text_Table next_start;
        // A fresh table and Start_Up act as the next program start.
        QCOMPARE(Start_Up(rig.dir.path(), next_start).Current_Settings().language, QStringLiteral("English"));
        QCOMPARE(next_start.Text(302), QStringLiteral("Language"));

        // The next showing names the setting again.
        rig.options->Reset_For_Opening();
        QCOMPARE(Child<QLabel>(rig.options.get(), "L_Sel_Lang")->text(),
                 QStringLiteral("Selected Language : English"));
    }
}

// Rows combine the two boxes, OK or Cancel, and the countdown's interval and state before. Going
// by the row names, 60000 is the first-minute countdown and 7200000 the two-hour one after a
// firing.
void Test_Soft_Options::options_ok_sets_timer_data() {
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("interval_before");
    QTest::addColumn<bool>("running_before");
    QTest::addColumn<bool>("running_after");

    QTest::newRow("OK both on starts the first minute") << true << true << true << 60000 << false << true;
    QTest::newRow("OK both on after a firing: two hours") << true << true << true << 7200000 << false << true;
    QTest::newRow("OK both on keeps a running countdown") << true << true << true << 60000 << true << true;
    QTest::newRow("OK update off stops") << true << false << true << 60000 << true << false;
    // Internet off stops the countdown even when update stays on.
    QTest::newRow("OK internet off stops") << false << true << true << 7200000 << true << false;
    QTest::newRow("Cancel leaves it stopped") << true << true << false << 60000 << false << false;
    // With both boxes off Cancel still leaves a running countdown running, so Cancel changes
    // nothing.
    QTest::newRow("Cancel leaves it running") << false << false << false << 60000 << true << true;
}

void Test_Soft_Options::options_ok_sets_timer() {
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, ok);
    QFETCH(int, interval_before);
    QFETCH(bool, running_before);
    QFETCH(bool, running_after);
    Rig rig(true);
    test::Fake_Countdown timer;
    rig.main->Set_Update_Countdown(timer);
    // Set before the window opens; the test compares it afterwards to show OK never changes it.
    timer.Set_Interval(interval_before);
    if (running_before) timer.Start();  // a countdown already under way
    const int starts_before = timer.starts;

    // Captured by value because the action runs later, inside exec().
    const test::Modal_Action act = test::When_Modal_Is<Options_Window>([=](Options_Window* w) {
        Child<QCheckBox>(w, "CB_En_Con")->setChecked(internet);
        Child<QCheckBox>(w, "CB_Update")->setChecked(update);
        (ok ? Child<QPushButton>(w, "Btn_OK") : Child<QPushButton>(w, "Btn_Cancel"))->click();
    });
    rig.main->Run_Step(Child<QPushButton>(rig.main.get(), "Btn_Options"));

    QCOMPARE(timer.Is_Running(), running_after);
    // OK never resets the interval: the two-hour row stays at 7200000 even when the countdown is
    // started.
    QCOMPARE(timer.Interval(), interval_before);
    // A countdown that was running and still runs was kept, not restarted;
    // one that was stopped and now runs was started once.
    QCOMPARE(timer.starts, starts_before + (!running_before && running_after ? 1 : 0));
    // The settings file exists only after OK.
    QCOMPARE(QFile::exists(rig.Settings_File()), ok);
    if (ok) {
        Text_Table next_start;
        // Reading back through Start_Up proves what was written.
        const Settings saved = Start_Up(rig.dir.path(), next_start).Current_Settings();
        QCOMPARE(saved.enable_internet, internet);
        QCOMPARE(saved.enable_update, update);
    } else {
        // On Cancel the workspace keeps the default settings every row starts with.
        QCOMPARE(rig.workspace.Current_Settings(), Settings{});
    }
    // No row reports an error.
    QVERIFY(rig.dialogs.Errors().isEmpty());
}

void Test_Soft_Options::options_ok_save_failure_is_reported() {
    Rig rig(true);
    // A folder where the settings file belongs: the save must fail.
    QVERIFY(QDir().mkpath(rig.Settings_File()));
    // The earlier mkpath put a folder where the settings file belongs, so saving fails.
    const test::Modal_Action act = test::When_Modal_Is<Options_Window>([](Options_Window* w) {
        Child<QCheckBox>(w, "CB_En_Con")->setChecked(true);
        Child<QCheckBox>(w, "CB_Update")->setChecked(true);
        Child<QPushButton>(w, "Btn_OK")->click();
    });
    rig.main->Run_Step(Child<QPushButton>(rig.main.get(), "Btn_Options"));

    // Exactly one error is shown.
    QCOMPARE(rig.dialogs.Errors().size(), 1);
    // The confirmed options still hold for this run.
    QVERIFY(rig.workspace.Current_Settings().enable_update);
    // The countdown started too, even though nothing was saved.
    QVERIFY(rig.main->Timer_Update->Is_Running());
}

// The update box is usable only with internet on, and the check button only with both on.
void Test_Soft_Options::check_box_rule_data() {
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("update_enabled");
    QTest::addColumn<bool>("check_enabled");

    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("update only") << false << true << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("both on") << true << true << true << true;
}

void Test_Soft_Options::check_box_rule() {
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, update_enabled);
    QFETCH(bool, check_enabled);
    Rig rig;
    // Settings are set before Reset_For_Opening, which fills the boxes from the stored settings.
    Settings settings = rig.workspace.Current_Settings();
    settings.enable_internet = internet;
    settings.enable_update = update;
    // Jump tables on and double-click left off, so both boxes show they are read from the
    // settings.
    settings.enable_jump_field_tables = true;
    rig.workspace.Set_Settings(settings);
    Options_Window& w = *rig.options;
    w.Reset_For_Opening();

    QCOMPARE(Child<QCheckBox>(&w, "CB_En_Con")->isChecked(), internet);
    QCOMPARE(Child<QCheckBox>(&w, "CB_Update")->isChecked(), update);
    QVERIFY(Child<QCheckBox>(&w, "CB_Soft_Set_Jump_Table")->isChecked());
    QVERIFY(!Child<QCheckBox>(&w, "CB_DoubleClick_Auto_Size")->isChecked());
    QCOMPARE(Child<QCheckBox>(&w, "CB_Update")->isEnabled(), update_enabled);
    QCOMPARE(Child<QPushButton>(&w, "Btn_Check_Update")->isEnabled(), check_enabled);

    // A disabled check sends nothing.
    w.Check_For_Update();
    // The check may finish later, so the test waits until it reports done before counting
    // requests.
    QTRY_VERIFY(!w.Version_Check_Running());
    // A request goes out only when both boxes were on.
    QCOMPARE(rig.http.requests.isEmpty(), !(internet && update));

    // Unchecking internet keeps the update box's state, and OK stores it.
    Child<QCheckBox>(&w, "CB_En_Con")->click();
    Child<QCheckBox>(&w, "CB_En_Con")->setChecked(false);
    QVERIFY(!Child<QCheckBox>(&w, "CB_Update")->isEnabled());
    QVERIFY(!Child<QPushButton>(&w, "Btn_Check_Update")->isEnabled());
    // Turning internet off disables the update box but keeps its check mark.
    QCOMPARE(Child<QCheckBox>(&w, "CB_Update")->isChecked(), update);
    // Turns double-click on, so OK has a change of its own to store.
    Child<QCheckBox>(&w, "CB_DoubleClick_Auto_Size")->click();
    w.Accept();
    // Accept stores all four values.
    QVERIFY(!rig.workspace.Current_Settings().enable_internet);
    QCOMPARE(rig.workspace.Current_Settings().enable_update, update);
    QVERIFY(rig.workspace.Current_Settings().enable_jump_field_tables);
    QVERIFY(rig.workspace.Current_Settings().double_click_auto_size);
}

void Test_Soft_Options::check_on_demand_against_local_server_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("link");

    // Going by the row names, 1.300 is a newer release and 1.202 the running one. An empty reply
    // selects the row where the server is closed.
    QTest::newRow("newer release") << QByteArray("VER. 1.300") << true;
    QTest::newRow("same release") << QByteArray("VER. 1.202") << false;
    QTest::newRow("no server") << QByteArray() << false;
}

void Test_Soft_Options::check_on_demand_against_local_server() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, link);
    Version_Server server(reply);
    // Listening first yields a free port. The refused-connection row then closes the server.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    // The port stays known, so the client connects to a port where nothing listens.
    if (reply.isEmpty()) server.close();  // the connection is refused

    Rig rig;
    Settings settings = rig.workspace.Current_Settings();
    settings.enable_internet = true;
    settings.enable_update = true;
    rig.workspace.Set_Settings(settings);
    // A real network client, because this test checks the request line sent over TCP.
    Network_Http_Client network;
    // A window of its own, outside the Rig, with an empty callback.
    Options_Window w(rig.workspace, rig.texts, rig.dialogs, rig.urls, network, {});
    // Points the check at the local server.
    w.Set_Version_Url(Version_Request_Url(QStringLiteral("127.0.0.1"), port));
    w.Reset_For_Opening();
    // The result label stays hidden before any check.
    QVERIFY(Child<QLabel>(&w, "LL_Check_Update")->isHidden());

    Child<QPushButton>(&w, "Btn_Check_Update")->click();
    // The button stays disabled while the check runs.
    QVERIFY(!Child<QPushButton>(&w, "Btn_Check_Update")->isEnabled());  // until the answer is in
    // The label appears both for a reply and for a refused connection; without a server it reads
    // "No Update Available".
    QTRY_VERIFY(!Child<QLabel>(&w, "LL_Check_Update")->isHidden());
    QVERIFY(Child<QPushButton>(&w, "Btn_Check_Update")->isEnabled());
    if (!reply.isEmpty())
        QVERIFY(server.request.startsWith("GET /home/download/GetversionSW.asp?nomesw=KT40815 "));
    if (link) {
        QCOMPARE(Child<QLabel>(&w, "LL_Check_Update")->text(),
                 Download_Link_Html(QStringLiteral("New Version Available. Click Here for more Details")));
        // The keyboard reaches the link too: Tab from the button selects it,
        // Enter opens it.
        Child<QTabWidget>(&w, "PC_Options")->setCurrentWidget(Child<QWidget>(&w, "TS_Con_Options"));
        // Keyboard focus needs a shown, active window.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Child<QPushButton>(&w, "Btn_Check_Update")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Child<QWidget>(&w, "LL_Check_Update"));
        QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_link_focus")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter on the link opens the download page through the fake URL opener.
        QCOMPARE(rig.urls.opened, QList<QUrl>{Download_Page_Url()});
        QVERIFY(w.isVisible());  // the link took Enter, not OK
        w.hide();
    } else {
        QCOMPARE(Child<QLabel>(&w, "LL_Check_Update")->text(), QStringLiteral("No Update Available"));
        // A result without a link is plain text, with no link markup.
        QCOMPARE(Child<QLabel>(&w, "LL_Check_Update")->textFormat(), Qt::PlainText);
        // A plain result is no stop of Tab.
        QCOMPARE(Child<QLabel>(&w, "LL_Check_Update")->focusPolicy(), Qt::NoFocus);
    }

    // Every showing hides the last result again.
    w.Reset_For_Opening();
    // Every showing hides the last result.
    QVERIFY(Child<QLabel>(&w, "LL_Check_Update")->isHidden());
}

void Test_Soft_Options::timer_firing_shows_and_hides_update_link() {
    Rig rig(true);
    Main_Window& main = *rig.main;
    // Port 8080 is never contacted; the fake client only records the URL.
    const QUrl version_url = Version_Request_Url(QStringLiteral("127.0.0.1"), 8080);
    main.Set_Version_Url(version_url);
    // One body for each of the three checks below, in this order: newer, same and lower.
    rig.http.bodies = {"VER. 1.300", "VER. 1.202", "ver. 1.100"};

    // The real timer calls the handler, which re-arms it for two hours.
    main.Timer_Update->Set_Interval(1);
    main.Timer_Update->Start();
    // Waits for the check the timer's handler started.
    QTRY_VERIFY(!Child<QLabel>(&main, "LL_Update")->isHidden());
    QCOMPARE(rig.http.requests.size(), 1);
    QCOMPARE(rig.http.requests.first(), version_url);
    QCOMPARE(Child<QLabel>(&main, "LL_Update")->text(),
             Download_Link_Html(QStringLiteral("New Version Available. Click Here for more Details")));
    QVERIFY(main.Timer_Update->Is_Running());
    // The handler re-armed the countdown to two hours.
    QCOMPARE(main.Timer_Update->Interval(), 7200000);

    // Does what a click on the link does.
    emit Child<QLabel>(&main, "LL_Update")->linkActivated(Download_Page_Url().toString());
    QCOMPARE(rig.urls.opened, QList<QUrl>{Download_Page_Url()});

    // A later firing that finds none hides the link again.
    main.Start_Version_Check();
    // Started directly, not by the timer.
    QTRY_VERIFY(!main.Version_Check_Running());
    QVERIFY(Child<QLabel>(&main, "LL_Update")->isHidden());
    main.Start_Version_Check();
    QTRY_VERIFY(!main.Version_Check_Running());
    QVERIFY(Child<QLabel>(&main, "LL_Update")->isHidden());
    // Direct checks neither change the two-hour interval nor stop the countdown.
    QCOMPARE(main.Timer_Update->Interval(), 7200000);
    QVERIFY(main.Timer_Update->Is_Running());
}

void Test_Soft_Options::version_check_leaves_the_windows_going() {
    // The server's answer waits until the test lets it go (or 5 s pass):
    // meanwhile the windows' own events must run.
    class Held_Http final : public Http_Client {
    public:
        // Blocks the calling thread until the test releases it, 5 s pass, or the thread is asked
        // to stop. Only a release gives the version reply.
        Result<QByteArray> Get(const QUrl&) override {
            // Like the network client, it gives up when its thread is
            // asked to stop.
            waiting = true;
            bool released = false;
            QElapsedTimer held;
            held.start();
            // Polls in 20 ms steps, so an interruption request is seen within about 20 ms instead
            // of after the full 5 s.
            while (!released && held.elapsed() < 5000 && !QThread::currentThread()->isInterruptionRequested())
                released = release.tryAcquire(1, 20);
            waiting = false;
            // Ending without a release answers with a read failure.
            if (!released) return Error(QStringLiteral("held too long"), Error_Kind::Read_Failed);
            return QByteArray("VER. 9.999");
        }
        // Atomic because Get runs on another thread while the test reads this flag.
        std::atomic<bool> waiting = false;
        // Starts with no permits, so Get waits until the test calls release().
        QSemaphore release;
    };
    Rig rig(true);
    Held_Http held;
    rig.main->Set_Http_Client(held);
    rig.main->show();
    bool event_ran = false;
    // Queued on the event loop, so it runs only if the version check leaves the loop free.
    QTimer::singleShot(0, rig.main.get(), [&] { event_ran = true; });

    rig.main->Start_Version_Check();  // the timer's handler returns at once
    // Still running right after Start_Version_Check returns.
    QVERIFY(rig.main->Version_Check_Running());
    QTRY_VERIFY(held.waiting);
    QTRY_VERIFY(event_ran);
    // Input is handled while the check waits.
    QTest::keyClick(rig.main.get(), Qt::Key_Tab);  // input is taken meanwhile
    QVERIFY(Child<QLabel>(rig.main.get(), "LL_Update")->isHidden());
    // Lets the answer through. "VER. 9.999" is newer, so the link shows.
    held.release.release();
    QTRY_VERIFY(!Child<QLabel>(rig.main.get(), "LL_Update")->isHidden());
    QVERIFY(rig.main->Timer_Update->Is_Running());

    // The Options window's check on demand: the button waits, the window
    // does not.
    QTRY_VERIFY(!held.waiting);
    // The first Get has returned by now, so this window's check meets a fresh wait. It has an
    // empty callback and no parent.
    auto options = std::make_unique<Options_Window>(rig.workspace, rig.texts, rig.dialogs, rig.urls, held,
                                                    std::function<void()>{});
    options->Reset_For_Opening();
    // The boxes are set directly, which allows the check without touching the stored settings.
    Child<QCheckBox>(options.get(), "CB_En_Con")->setChecked(true);
    Child<QCheckBox>(options.get(), "CB_Update")->setChecked(true);
    options->Check_For_Update();
    QTRY_VERIFY(held.waiting);
    QVERIFY(!Child<QPushButton>(options.get(), "Btn_Check_Update")->isEnabled());
    QVERIFY(Child<QLabel>(options.get(), "LL_Check_Update")->isHidden());
    held.release.release();
    QTRY_VERIFY(!Child<QLabel>(options.get(), "LL_Check_Update")->isHidden());
    QVERIFY(Child<QPushButton>(options.get(), "Btn_Check_Update")->isEnabled());
    QTRY_VERIFY(!held.waiting);

    // A window closed while its check runs stops it without waiting for the
    // time limit.
    rig.main->Start_Version_Check();
    // The main window's check is held again.
    QTRY_VERIFY(held.waiting);
    QElapsedTimer closing;
    closing.start();
    // The Options windows go first, then the main window that the Rig's Options window was given
    // at construction.
    options.reset();
    rig.options.reset();
    rig.main.reset();
    // Under 5000 ms shows the close interrupted Get instead of waiting out its time limit.
    QVERIFY(closing.elapsed() < 5000);
    held.release.release();
}

// Tab goes from the tabs to the language names in list order, then to the
// page turner; Space and Enter on a name ask as a click does.
void Test_Soft_Options::languages_are_chosen_with_the_keyboard() {
    Rig rig;
    // Seven languages, so Next shows on page 1.
    for (int i = 0; i < 7; ++i) rig.Add_Language(QStringLiteral("Lang%1").arg(i));
    Options_Window& w = *rig.options;
    w.Reset_For_Opening();
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tab starts from the tab bar.
    Child<QTabWidget>(&w, "PC_Options")->tabBar()->setFocus();
    QList<QWidget*> stops;
    // Seven presses reach the six names, then Next; Prev is hidden on page 1 and takes no stop.
    for (int k = 0; k < 7; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.append(QApplication::focusWidget());
    }
    QList<QWidget*> expected;
    for (int k = 0; k < 6; ++k) expected.append(Slot_Name(w, k));
    expected.append(Child<QWidget>(&w, "Btn_Next"));
    QCOMPARE(stops, expected);

    Slot_Name(w, 1)->setFocus();
    QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_language_focus")));
    // The first question gets No, the second Yes.
    rig.dialogs.answers = {false, true};
    // Space asks, and No keeps English.
    QTest::keyClick(Slot_Name(w, 1), Qt::Key_Space);
    QCOMPARE(rig.dialogs.Questions().size(), 1);
    QCOMPARE(w.Language_In_Use(), QStringLiteral("English"));
    // Return asks again; Yes switches to Lang1 while the window stays open.
    QTest::keyClick(Slot_Name(w, 1), Qt::Key_Return);
    QCOMPARE(rig.dialogs.Questions().size(), 2);
    QVERIFY(w.isVisible());  // the name took Enter, not OK
    QCOMPARE(w.Language_In_Use(), QStringLiteral("Lang1"));
    // reject closes the window without storing anything.
    w.reject();
}

void Test_Soft_Options::flags_are_drawn_for_the_screen_data() {
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QSize>("shown");
    // The rows show a 48 by 48 box: a larger flag shrinks to fit, and 96 by 48 is halved to 48 by
    // 24.
    QTest::newRow("box size") << QSize(48, 48) << QSize(48, 48);
    QTest::newRow("smaller: as it is") << QSize(32, 32) << QSize(32, 32);
    QTest::newRow("larger: made to fit") << QSize(64, 64) << QSize(48, 48);
    QTest::newRow("wide: keeps its shape") << QSize(96, 48) << QSize(48, 24);
}

// Run also at a pixel ratio of 2 (test_options_window_ratio_2): a flag
// drawn at ratio 1 is stretched by the screen and comes out blocky.
void Test_Soft_Options::flags_are_drawn_for_the_screen() {
    QFETCH(QSize, bitmap);
    QFETCH(QSize, shown);
    Rig rig;
    rig.Add_Language(QStringLiteral("Alpha"));
    // A red flag on a white frame; the frame colour is see-through.
    QImage image(bitmap, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 4; y < bitmap.height() - 4; ++y)
        for (int x = 4; x < bitmap.width() - 4; ++x) image.setPixelColor(x, y, Qt::red);
    QVERIFY(image.save(rig.Lang(QStringLiteral("Alpha.bmp")), "BMP"));

    Options_Window& w = *rig.options;
    w.Reset_For_Opening();
    w.show();
    // With QT_SCALE_FACTOR=2 the ratio is 2. When the variable is unset, the default "1" gives 1.
    const qreal ratio = w.devicePixelRatioF();
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    const QPixmap flag = Slot_Picture(w, 0)->pixmap();
    QCOMPARE(flag.devicePixelRatio(), ratio);
    // At ratio 2 a 48 by 48 flag is a 96 by 96 pixmap with ratio 2, which is still 48 by 48 in
    // device-independent size.
    QCOMPARE(flag.deviceIndependentSize().toSize(), shown);
    QCOMPARE(flag.size(), shown * ratio);

    // Drawn smoothly: the frame is clear, the middle red, and where the
    // picture is enlarged its edge fades instead of stepping.
    const QImage drawn = flag.toImage();
    // The corner lies in the white frame and the centre in the red square.
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(Qt::red));
    // Runs only when device pixels exceed the bitmap, for example a 32 by 32 bitmap drawn 64 wide
    // at ratio 2. At ratio 1 no row enlarges.
    if (flag.width() > bitmap.width()) {
        bool fading = false;
        // Scans the left half of the middle row for a partly transparent pixel between the clear
        // frame and the red inside.
        for (int x = 0; x < drawn.width() / 2 && !fading; ++x) {
            const int alpha = qAlpha(drawn.pixel(x, drawn.height() / 2));
            fading = alpha > 0 && alpha < 255;
        }
        QVERIFY(fading);
    }
    w.hide();
}

// Every control of every page shows whole inside the window and apart from
// the others, in each shipped language with the link of the on-demand
// check shown.
void Test_Soft_Options::controls_stay_inside_and_apart_in_every_language() {
    Rig rig;
    // The path is given at compile time through KT_SOURCE_LANGUAGE_DIR.
    const QDir source(QStringLiteral(KT_SOURCE_LANGUAGE_DIR));
    const QStringList shipped = source.entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files);
    // With no shipped files the loop would check nothing.
    QVERIFY(!shipped.isEmpty());
    for (const QString& file : shipped) QVERIFY(QFile::copy(source.filePath(file), rig.Lang(file)));
    Settings settings = rig.workspace.Current_Settings();
    settings.enable_internet = true;
    settings.enable_update = true;
    // Both boxes on, so every check runs and shows its link.
    rig.workspace.Set_Settings(settings);

    Options_Window& w = *rig.options;
    auto* pages = Child<QTabWidget>(&w, "PC_Options");
    QStringList faults;
    // Only .lng files drive the loop; the copied flags come along with them.
    for (const QString& file : source.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        const QString language = QFileInfo(file).completeBaseName();
        // Loads the language's texts into the table while settings.language stays unchanged.
        // Apply_Texts then puts them on the window.
        Load_Language_Temporarily(rig.texts, settings.language, language, rig.workspace.Language_Dirs());
        w.Apply_Texts();
        w.Reset_For_Opening();
        w.show();
        // One newer body per language, so every check shows the link.
        rig.http.bodies = {"VER. 1.300"};
        w.Check_For_Update();
        QTRY_VERIFY(!w.Version_Check_Running());
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_%1_%2").arg(language).arg(page)));
            QList<const QWidget*> controls;
            // Only shown buttons and labels count.
            for (const QWidget* c : w.findChildren<const QWidget*>()) {
                if (!c->isVisible() || !(qobject_cast<const QAbstractButton*>(c) != nullptr ||
                                         qobject_cast<const QLabel*>(c) != nullptr))
                    continue;
                // The tab bar's scroll buttons, and the title, which paints
                // its two lines into each other's boxes.
                if (qobject_cast<const QTabBar*>(c->parentWidget()) != nullptr ||
                    qobject_cast<const Title_Area*>(c->parentWidget()) != nullptr)
                    continue;
                controls.append(c);
            }
            // Positions are mapped into the window's coordinates, so nested controls are compared
            // on one grid.
            const auto where = [&](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
            const auto name = [&](const QWidget* c) {
                return c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                 : c->objectName();
            };
            // Each pair is checked once: controls A, B and C give A-B, A-C and B-C.
            for (qsizetype i = 0; i < controls.size(); ++i) {
                const QRect r = where(controls[i]);
                if (!w.rect().contains(r))
                    faults.append(
                        QStringLiteral("%1, page %2: %3 outside").arg(language).arg(page).arg(name(controls[i])));
                for (qsizetype j = i + 1; j < controls.size(); ++j) {
                    // A control and one that holds it always overlap, so such pairs are skipped.
                    if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                        continue;
                    if (r.intersects(where(controls[j])))
                        faults.append(QStringLiteral("%1, page %2: %3 overlaps %4")
                                          .arg(language)
                                          .arg(page)
                                          .arg(name(controls[i]), name(controls[j])));
                }
            }
        }
        w.hide();
    }
    // Reports the faults of every language and page at once.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Pictures only. The result of each copy is not checked.
void Test_Soft_Options::screenshots() {
    Rig rig(true);
    const QDir source(QStringLiteral(KT_SOURCE_LANGUAGE_DIR));
    const QStringList shipped = source.entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString& file : shipped) QFile::copy(source.filePath(file), rig.Lang(file));
    // When no shipped files exist, five languages with flags are written in their place.
    if (shipped.isEmpty()) {
        for (const char* name : {"Deutsch", "English", "Espanol", "Francais", "Italiano"}) {
            rig.Add_Language(QString::fromLatin1(name));
            Write_Flag(rig.Lang(QString::fromLatin1(name) + QStringLiteral(".bmp")), 48, Qt::darkCyan);
        }
    }
    // Two more languages without flags of their own fill a second page.
    rig.Add_Language(QStringLiteral("Nederlands"));
    // With the five written above these make seven, one more than a page holds.
    rig.Add_Language(QStringLiteral("Polski"));
    // Gives the flagless languages a default flag unless one was shipped.
    if (!QFile::exists(rig.Lang(QStringLiteral("DefaultFlag.bmp"))))
        Write_Flag(rig.Lang(QStringLiteral("DefaultFlag.bmp")), 48, Qt::gray);
    Settings settings = rig.workspace.Current_Settings();
    settings.enable_internet = true;
    settings.enable_update = true;
    rig.workspace.Set_Settings(settings);
    // One body for the Options window's check and one for the main window's.
    rig.http.bodies = {"VER. 1.300", "VER. 1.300"};

    Options_Window& w = *rig.options;
    w.Reset_For_Opening();
    w.show();
    QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_language")));
    Child<QPushButton>(&w, "Btn_Next")->click();
    QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_language_page_2")));
    Child<QTabWidget>(&w, "PC_Options")->setCurrentWidget(Child<QWidget>(&w, "TS_Con_Options"));
    w.Check_For_Update();
    QTRY_VERIFY(!w.Version_Check_Running());
    QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_connection")));
    Child<QTabWidget>(&w, "PC_Options")->setCurrentWidget(Child<QWidget>(&w, "TS_Soft_Settings"));
    QVERIFY(test::Save_Screenshot(&w, QStringLiteral("soft_options_settings")));
    w.hide();

    // The main window's check runs after the Options window is hidden, so its update link shows.
    rig.main->Start_Version_Check();
    QTRY_VERIFY(!rig.main->Version_Check_Running());
    rig.main->show();
    QVERIFY(test::Save_Screenshot(rig.main.get(), QStringLiteral("main_window_update_link")));
    rig.main->hide();
}

// QTEST_MAIN creates the QApplication and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(Test_Soft_Options)
#include "test_options_window.moc"
