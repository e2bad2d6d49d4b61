/*
 * Qt Test cases for the shared widget helpers: compiled-in icons and the PNGs drawn from them at
 * build time, window title layout, the key handling of image buttons and modal dialogs, message
 * boxes and their Qt translations, dot keys across address octet edits, the busy cursor, modal
 * dialog placement and a cutting status label. QTEST_MAIN runs each private slot in turn, and a
 * slot ending in _data feeds the slot of the same name one row at a time. Counting_Dialog makes
 * Show_Modal's load step observable and lets a test refuse it. Tests that must answer a modal box
 * schedule a zero-delay QTimer first, because that timer fires only inside the box's own event
 * loop, while the blocking call is still running.
 */
#include "ui/base/busy_cursor.hpp"
#include "ui/base/modal_dialog.hpp"
#include "ui/base/octet_keys.hpp"
#include "ui/base/ports.hpp"
#include "ui/base/qt_translations.hpp"
#include "ui/base/status_label.hpp"
#include "ui/base/pictures.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace kt;

class Test_Ui_Base : public QObject {
    Q_OBJECT

private slots:
    void every_icon_is_compiled_in_data();
    void every_icon_is_compiled_in();
    void button_pictures_are_the_svg_drawn_at_build_time();
    void title_area_follows_the_window_width();
    void enter_in_a_dialog_does_not_press_an_image_button();
    void message_boxes_take_the_parent_caption_and_return_the_answer();
    void modal_dialog_keys_press_its_buttons();
    void message_box_buttons_follow_the_language_data();
    void message_box_buttons_follow_the_language();
    void dot_key_moves_through_the_octets_and_stops_at_the_last();
    void busy_cursor_is_restored_once();
    void modal_dialog_loads_centres_and_runs();
    void modal_dialog_opens_beside_its_opener_when_there_is_room();
    void status_label_cuts_a_long_text_and_keeps_it_whole();
};

namespace {

// A dialog that counts its loads and opens only when told to.
class Counting_Dialog final : public Modal_Dialog {
public:
    // The loads flag decides what Load_For_Opening answers, so a test can make Show_Modal stop
    // before anything is shown.
    Counting_Dialog(bool loads, Placement placement, QWidget* opener = nullptr)
        : Modal_Dialog(opener, placement), loads_(loads) {}
    using Modal_Dialog::Set_Dialog_Buttons;
    // Left empty because these tests check no texts.
    void Apply_Texts() override {}
    // Counts every call, so a test can check that one Show_Modal loads exactly once.
    bool Load_For_Opening() override {
        ++load_count;
        return loads_;
    }
    // Public so a test can read it right after Show_Modal returns.
    int load_count = 0;

private:
    bool loads_;
};

}  // namespace

// One row per icon name, so a missing icon is reported under its own name and does not stop the
// others.
void Test_Ui_Base::every_icon_is_compiled_in_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"new", "open", "parameters", "receive", "send", "update", "info", "options", "close",
                             "collapse", "expand", "ok", "cancel", "product"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void Test_Ui_Base::every_icon_is_compiled_in() {
    QFETCH(QString, name);
    // A null pixmap here means no picture could be drawn for the name at all.
    const QPixmap picture = Svg_Pixmap(name, QSize(24, 24));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(24, 24));
}

// The pictures drawn at build time are what the buttons show, and they are
// the SVG's own picture: each differs from the SVG drawn here in few pixels.
void Test_Ui_Base::button_pictures_are_the_svg_drawn_at_build_time() {
    // Svg_Pixmap is given no ratio, so comparing it pixel for pixel with the built picture only
    // holds on a screen whose ratio is 1.
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    for (const char* n : {"new", "info", "collapse", "ok", "play", "product"}) {
        const QString name = QString::fromLatin1(n);
        for (const int size : {11, 16, 24, 40}) {
            const QString where = QStringLiteral("%1 at %2").arg(name).arg(size);
            const QImage svg =
                Svg_Icon(name).pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage built = Built_Picture(name, size, false).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!built.isNull(), qPrintable(where));
            QCOMPARE(built.size(), QSize(size, size));
            // The doubled picture is twice as large each way: size 40 gives 80x80.
            QCOMPARE(Built_Picture(name, size, true).size(), QSize(2 * size, 2 * size));
            // Read pixel for pixel as Qt's own PNG reader reads the file.
            for (const bool doubled : {false, true}) {
                const QString file = QStringLiteral(":/icons/png/%1-%2%3.png")
                                         .arg(name)
                                         .arg(size)
                                         .arg(doubled ? QStringLiteral("@2x") : QString());
                QImage read_by_qt = QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32);
                read_by_qt.setDevicePixelRatio(1.0);  // Qt takes "@2x" in a file name as ratio 2
                // Built_Picture must return exactly the pixels stored in the PNG, not a fresh
                // rendering of the SVG.
                QCOMPARE(Built_Picture(name, size, doubled).convertToFormat(QImage::Format_ARGB32), read_by_qt);
            }
            // Svg_Pixmap at a built size must hand back the built picture itself.
            QCOMPARE(Svg_Pixmap(name, QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32), built);
            QCOMPARE(svg.size(), built.size());
            int differing = 0;
            int drawn = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Counts pixels with any opacity, so a fully transparent picture cannot pass
                    // the difference check below.
                    if (qAlpha(built.pixel(x, y)) > 0) ++drawn;
                    // A pixel counts as different only when its alpha moves by more than 64 of
                    // 255, which lets small antialiasing shifts at edges pass.
                    if (std::abs(qAlpha(svg.pixel(x, y)) - qAlpha(built.pixel(x, y))) > 64) ++differing;
                }
            }
            QVERIFY2(drawn > 0, qPrintable(where));
            // At most one pixel in twenty may differ: at size 40 that allows 80 of 1600, and at
            // size 11 it allows 6 of 121, since 6 times 20 is 120.
            QVERIFY2(differing * 20 <= size * size,
                     qPrintable(where + QStringLiteral(": %1 pixels differ").arg(differing)));
        }
    }
}

void Test_Ui_Base::title_area_follows_the_window_width() {
    QWidget window;
    window.resize(300, 200);
    // Owned by the window through its parent, so it is deleted along with the window.
    auto* title = new Title_Area(&window);
    title->Set_Description(QStringLiteral("Some description"));
    window.show();
    // Resized after show, so the title has to follow a later change of width and not just the
    // first layout.
    window.resize(420, 200);
    QCOMPARE(title->geometry(), QRect(0, 0, 420, Title_Area::Height));
    QCOMPARE(title->L_SW_Code->pos(), QPoint(16, 8));
    QCOMPARE(title->L_SW_Desc->pos(), QPoint(16, 42));
    // The description label is at least as wide as its text asks for, so nothing of it is cut.
    QVERIFY(title->L_SW_Desc->width() >= title->L_SW_Desc->sizeHint().width());
}

void Test_Ui_Base::enter_in_a_dialog_does_not_press_an_image_button() {
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    // In a QDialog, push buttons are auto-default, so Return in the edit would normally press this
    // one. The check below shows that Image_Button does not take it.
    auto* button = new Image_Button(&dialog, QStringLiteral("ok"));
    QSignalSpy clicks(button, &QPushButton::clicked);
    dialog.show();
    edit->setFocus();
    // The dialog still being visible afterwards shows that Return did not close it either.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(dialog.isVisible());
}

void Test_Ui_Base::message_boxes_take_the_parent_caption_and_return_the_answer() {
    QWidget parent;
    parent.setWindowTitle(QStringLiteral("Owner Caption"));
    Message_Box_Dialogs dialogs;

    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Must be called before the blocking call it answers. The timer runs inside the box's event
    // loop, records the box's caption and icon, and clicks the given button. The captures are by
    // reference, so caption and icon hold the values of the last box.
    auto answer_with = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            caption = box->windowTitle();
            icon = box->icon();
            box->button(button)->click();
        });
    };

    answer_with(QMessageBox::Yes);
    // A Yes answer makes Ask_Yes_No return true, and the box takes its caption from the parent.
    QVERIFY(dialogs.Ask_Yes_No(&parent, QStringLiteral("Go on?")));
    QCOMPARE(caption, QStringLiteral("Owner Caption"));
    QCOMPARE(icon, QMessageBox::Question);

    answer_with(QMessageBox::No);
    // Without a parent, the caption falls back to a fixed application title.
    QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("Go on?")));
    QCOMPARE(caption, QStringLiteral("KT40815"));

    answer_with(QMessageBox::Ok);
    // Error's box is closed with its Ok button; only its icon is checked.
    dialogs.Error(&parent, QStringLiteral("Broken"));
    QCOMPARE(icon, QMessageBox::Critical);
}

void Test_Ui_Base::modal_dialog_keys_press_its_buttons() {
    Counting_Dialog dialog(true, Modal_Dialog::Placement::Beside);
    auto* edit = new QLineEdit(&dialog);
    auto* box = new QCheckBox(&dialog);
    auto* other = new Image_Button(&dialog, QStringLiteral("close"));
    auto* ok = new Image_Button(&dialog, QStringLiteral("ok"));
    auto* cancel = new Image_Button(&dialog, QStringLiteral("cancel"));
    // Only ok and cancel are registered. other stays an ordinary image button, used to test keys
    // when a button has the focus.
    dialog.Set_Dialog_Buttons(ok, cancel);
    QSignalSpy ok_clicks(ok, &QPushButton::clicked);
    QSignalSpy cancel_clicks(cancel, &QPushButton::clicked);
    QSignalSpy other_clicks(other, &QPushButton::clicked);
    dialog.show();
    // Key events are only delivered as the test expects once the window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Enter in an edit or on a check box is the dialog's: it presses OK
    // and leaves the box as it was.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    box->setFocus();
    // The keypad Enter, sent with its keypad modifier, is handled like Return.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(ok_clicks.count(), 2);
    QVERIFY(!box->isChecked());
    // Ctrl+Enter is OK even on another button.
    other->setFocus();
    // Ctrl+Return goes to OK even though a button has the focus, which plain Return (below) does
    // not.
    QTest::keyClick(other, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(ok_clicks.count(), 3);
    QCOMPARE(other_clicks.count(), 0);
    // On a button, Enter presses that button (as Space does).
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(other_clicks.count(), 1);
    QCOMPARE(ok_clicks.count(), 3);
    // Escape presses Cancel, whatever has the focus; a held key repeats
    // nothing, a disabled OK is not pressed.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(cancel_clicks.count(), 1);
    ok->setEnabled(false);
    // With OK disabled, Return no longer counts a click.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(ok_clicks.count(), 3);
    // After Escape and these Enters the dialog is still shown, so pressing these buttons alone
    // does not close it.
    QVERIFY(dialog.isVisible());
}

void Test_Ui_Base::message_box_buttons_follow_the_language_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    // Each row gives the language name passed to Qt_Translations::Use, the locale it should then
    // report, and the expected texts of the Yes, No and OK buttons.
    QTest::addColumn<QStringList>("yes_no_ok");
    const QStringList english{"&Yes", "&No", "OK"};
    // English needs no Qt translation: Use returns false and no locale is in use.
    QTest::newRow("English") << "English"
                             << "" << english;
    QTest::newRow("Deutsch") << "Deutsch"
                             << "de" << QStringList{"&Ja", "&Nein", "OK"};
    QTest::newRow("Francais") << "Francais"
                              << "fr" << QStringList{"&Oui", "&Non", "OK"};
    QTest::newRow("Italiano") << "Italiano"
                              << "it" << QStringList{QString::fromUtf8("&S\xC3\xAC"), "&No", "OK"};
    // The name is given in lower case, so this row shows that Use ignores case when matching a
    // language.
    QTest::newRow("Espanol, other case")
        << "espanol"
        << "es" << QStringList{QString::fromUtf8("&S\xC3\xAD"), "&No", "Aceptar"};
    // An unknown language is refused and leaves the English texts.
    QTest::newRow("no Qt translations") << "Klingon"
                                        << "" << english;
}

void Test_Ui_Base::message_box_buttons_follow_the_language() {
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QStringList, yes_no_ok);
    Message_Box_Dialogs dialogs;
    QStringList shown;
    // Records the text of each listed button in order, then clicks the last one. For Yes and No
    // that is No, so Ask_Yes_No returns false, which the calls below check.
    auto read_buttons = [&](const QList<QMessageBox::StandardButton>& buttons) {
        QTimer::singleShot(0, [&, buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            for (QMessageBox::StandardButton b : buttons) shown.append(box->button(b)->text());
            box->button(buttons.back())->click();
        });
    };
    {
        // Scoped so that its destruction can be checked below.
        Qt_Translations qt;
        // Another language first: switching must replace it, not add to it.
        QVERIFY(qt.Use(QStringLiteral("Deutsch")));
        // Use returns true exactly when a locale is expected.
        QCOMPARE(qt.Use(language), !locale.isEmpty());
        QCOMPARE(qt.Locale_In_Use(), locale);
        read_buttons({QMessageBox::Yes, QMessageBox::No});
        QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("?")));
        read_buttons({QMessageBox::Ok});
        dialogs.Error(nullptr, QStringLiteral("!"));
        // Three texts in all: Yes and No from the question box, then OK from the error box.
        QCOMPARE(shown, yes_no_ok);
    }
    // Gone with its owner: English again.
    shown.clear();
    read_buttons({QMessageBox::Yes, QMessageBox::No});
    QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("?")));
    // Parenthesised because the comma in the braced list would otherwise split the macro's
    // arguments.
    QCOMPARE(shown, (QStringList{"&Yes", "&No"}));
}

void Test_Ui_Base::dot_key_moves_through_the_octets_and_stops_at_the_last() {
    QWidget window;
    std::vector<QLineEdit*> octets;
    octets.reserve(4);
    for (int i = 0; i < 4; ++i) octets.push_back(new QLineEdit(&window));
    auto* other = new QLineEdit(&window);
    // Only the four octets form the chain; other is created before the key filter and left outside
    // it.
    new Octet_Dot_Keys(octets, &window);
    window.show();
    // Focus moves only take effect in an active window, so the test waits until the window is
    // active.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Typed straight through, each "." starts the next octet.
    octets[0]->setFocus();
    // Each key goes to whichever widget has the focus at that moment, so moves made by "." are
    // followed. With "192.168.2.1.5", the first three dots move from octet 0 to octet 3, and the
    // fourth dot arrives at the last octet.
    for (const QChar key : QStringLiteral("192.168.2.1.5"))
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    QCOMPARE(QApplication::focusWidget(), octets[3]);
    QStringList texts;
    for (QLineEdit* octet : octets) texts.append(octet->text());
    // The "." after the last octet is dropped, the digit after it typed.
    QCOMPARE(texts, (QStringList{"192", "168", "2", "15"}));

    // Moving into an octet selects it, so typing replaces it.
    octets[1]->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("."));
    QCOMPARE(QApplication::focusWidget(), octets[2]);
    QVERIFY(octets[2]->hasSelectedText());

    // An octet that can't take the focus stops the move; the "." is still
    // not typed.
    for (const auto& block : std::vector<std::function<void(QLineEdit*, bool)>>{
             [](QLineEdit*e, bool off) { e->setEnabled(!off); },
             [](QLineEdit*e, bool off) { e->setVisible(!off); },
             [](QLineEdit*e, bool off) { e->setFocusPolicy(off ? Qt::ClickFocus : Qt::StrongFocus); }}) {
        block(octets[2], true);
        octets[1]->setFocus();
        octets[1]->setText(QStringLiteral("7"));
        // Puts the cursor after the text without selecting it, so a "." that was typed would show
        // up as "7.".
        octets[1]->end(false);
        QTest::keyClick(octets[1], '.');
        QCOMPARE(QApplication::focusWidget(), octets[1]);
        QCOMPARE(octets[1]->text(), QStringLiteral("7"));
        block(octets[2], false);
    }

    // Edits outside the chain take the "." like any other character.
    other->setFocus();
    QTest::keyClicks(other, QStringLiteral("1.5"));
    QCOMPARE(other->text(), QStringLiteral("1.5"));
}

void Test_Ui_Base::busy_cursor_is_restored_once() {
    // Needs an empty override stack at the start; an override left behind by another test would
    // break the checks below.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    {
        const Busy_Cursor busy;
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    // An outer override (another busy call) survives an early release and
    // the destructor after it.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
        // The first Release takes back only this object's override. The second Release and the
        // destructor then restore nothing more, so the outer CrossCursor is left on the stack.
        Busy_Cursor busy;
        busy.Release();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        busy.Release();
    }
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Pops the test's own override so the stack is empty again.
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void Test_Ui_Base::modal_dialog_loads_centres_and_runs() {
    // A window that can't be loaded is never shown.
    Counting_Dialog refused(false, Modal_Dialog::Placement::Beside);
    // Load_For_Opening returns false, so Show_Modal returns Rejected after a single load and never
    // shows the window.
    QCOMPARE(refused.Show_Modal(), int(QDialog::Rejected));
    QCOMPARE(refused.load_count, 1);
    QVERIFY(!refused.isVisible());

    // A loaded one without an opener runs modally, centred on its screen,
    // until closed.
    Counting_Dialog centred(true, Modal_Dialog::Placement::Beside);
    centred.resize(200, 100);
    // Moved to the corner first, so a centred position can only come from Show_Modal.
    centred.move(0, 0);
    QRect shown_at;
    bool was_modal = false;
    // Given the dialog as context so the timer runs in the dialog's modal loop. It records where
    // the window is shown and whether it is the active modal widget, and then accepts it.
    QTimer::singleShot(0, &centred, [&] {
        shown_at = centred.frameGeometry();
        was_modal = centred.isVisible() && QApplication::activeModalWidget() == &centred;
        centred.accept();
    });
    QCOMPARE(centred.Show_Modal(), int(QDialog::Accepted));
    QCOMPARE(centred.load_count, 1);
    QVERIFY(was_modal);
    const QRect area = centred.screen()->availableGeometry();
    // As much room on the left as on the right, above as below; the window
    // is placed before it shows, and showing may still add a few pixels of
    // frame.
    const int left_gap = shown_at.left() - area.left();
    // QRect::right() is left + width - 1, and the same rule applies to both rectangles, so the
    // left and right gaps compare evenly.
    const int right_gap = area.right() - shown_at.right();
    const int top_gap = shown_at.top() - area.top();
    const int bottom_gap = area.bottom() - shown_at.bottom();
    // Allows 8 pixels of difference for the window frame that showing may add after placement.
    QVERIFY2(
        qAbs(left_gap - right_gap) <= 8 && qAbs(top_gap - bottom_gap) <= 8,
        qPrintable(QStringLiteral("gaps %1 %2 %3 %4").arg(left_gap).arg(right_gap).arg(top_gap).arg(bottom_gap)));

    // A kept placement is placed at its first opening only; after that it
    // stays where it was put.
    Counting_Dialog kept(true, Modal_Dialog::Placement::Kept);
    kept.resize(200, 100);
    // The first opening does the one placement a Kept dialog gets.
    QTimer::singleShot(0, &kept, [&] { kept.reject(); });
    kept.Show_Modal();
    // Moved by hand between openings; the second opening must keep this position.
    kept.move(5, 7);
    QPoint kept_at;
    QTimer::singleShot(0, &kept, [&] {
        kept_at = kept.pos();
        kept.reject();
    });
    QCOMPARE(kept.Show_Modal(), int(QDialog::Rejected));
    QCOMPARE(kept_at, QPoint(5, 7));
}

void Test_Ui_Base::modal_dialog_opens_beside_its_opener_when_there_is_room() {
    // The opener sits 20 pixels in from the left of the primary screen's area and 300 wide, which
    // leaves room on its right for a 200 wide dialog.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget opener;
    opener.setGeometry(area.left() + 20, area.top() + 30, 300, 200);
    opener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opener));
    // Opens the dialog modally, reads its frame geometry from inside the modal loop, rejects it,
    // and returns the geometry. at is still in scope when the timer fires, because Show_Modal
    // blocks until then.
    auto shown_at = [](Counting_Dialog& dialog) {
        QRect at;
        QTimer::singleShot(0, &dialog, [&] {
            at = dialog.frameGeometry();
            dialog.reject();
        });
        dialog.Show_Modal();
        return at;
    };

    // Room on the right: there, level with the opener's top.
    Counting_Dialog beside(true, Modal_Dialog::Placement::Beside, &opener);
    beside.resize(200, 100);
    const QRect right = shown_at(beside);
    // The dialog's left edge lies strictly past the opener's right frame edge, so the two do not
    // overlap.
    QVERIFY2(right.left() > opener.frameGeometry().right(), qPrintable(QStringLiteral("%1").arg(right.left())));
    QCOMPARE(right.top(), opener.frameGeometry().top());

    // No room on either side: centred, whatever the opener.
    Counting_Dialog wide(true, Modal_Dialog::Placement::Beside, &opener);
    // Leaves 200 pixels of width. That is less than the roughly 320 on the opener's right, and the
    // left has only 20, so neither side fits.
    wide.resize(area.width() - 200, 100);
    const QRect centred = shown_at(wide);
    QVERIFY(qAbs((centred.left() - area.left()) - (area.right() - centred.right())) <= 8);

    // Taller than the screen: shrunk to it, whole on it.
    Counting_Dialog tall(true, Modal_Dialog::Placement::Beside, &opener);
    // 300 pixels taller than the usable area, so Show_Modal has to shrink the dialog and not just
    // move it.
    tall.resize(200, area.height() + 300);
    const QRect fitted = shown_at(tall);
    // contains() requires the whole rectangle, frame included, to lie inside the usable area.
    QVERIFY2(area.contains(fitted), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(fitted.left())
                                                   .arg(fitted.top())
                                                   .arg(fitted.width())
                                                   .arg(fitted.height())));
}

void Test_Ui_Base::status_label_cuts_a_long_text_and_keeps_it_whole() {
    QWidget panel;
    auto* label = new Status_Label(&panel);
    // The panel has no layout, so the label's width is exactly what setGeometry gives it.
    label->setGeometry(0, 0, 120, 20);
    panel.resize(1000, 20);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QString text = QStringLiteral("run.log \u2014 frames: 1234567   length: 3600.000 s   skipped: 12");
    label->Set_Status(text);
    // The uncut text stays available even though only a shortened one is shown.
    QCOMPARE(label->Full_Text(), text);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    // The shown text, cut mark included, fits the label's contents width.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    // Wider, it is cut again from the whole text.
    label->setGeometry(0, 0, 1000, 20);
    // Widening shows the whole text again, so each cut is made from Full_Text and not from the
    // text shown before.
    QCOMPARE(label->text(), text);
    label->setGeometry(0, 0, 60, 20);
    QVERIFY(label->text().size() < text.size());

    const QColor normal = label->palette().color(QPalette::WindowText);
    label->Show_As_Problem(true);
    // A problem is shown in a fixed colour, and switching it off brings back the palette's own
    // colour exactly.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(190, 30, 30));
    label->Show_As_Problem(false);
    QCOMPARE(label->palette().color(QPalette::WindowText), normal);
}

QTEST_MAIN(Test_Ui_Base)
#include "test_ui_base.moc"
