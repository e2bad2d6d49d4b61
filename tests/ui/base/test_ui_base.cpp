#include "ui/base/ports.hpp"
#include "ui/base/qt_translations.hpp"
#include "ui/base/window_style.hpp"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstdlib>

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
    void enter_presses_a_focused_button_only_with_press_on_enter();
    void message_box_buttons_follow_the_language_data();
    void message_box_buttons_follow_the_language();
};

void Test_Ui_Base::every_icon_is_compiled_in_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"new", "open", "parameters", "receive", "send", "update", "info",
                             "options", "close", "collapse", "expand", "ok", "cancel", "product"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void Test_Ui_Base::every_icon_is_compiled_in()
{
    QFETCH(QString, name);
    const QPixmap picture = Svg_Pixmap(name, QSize(24, 24));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(24, 24));
}

// The pictures drawn at build time are what the buttons show, and they are
// the SVG's own picture: each differs from the SVG drawn here in few pixels.
void Test_Ui_Base::button_pictures_are_the_svg_drawn_at_build_time()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    for (const char* n : {"new", "info", "collapse", "ok", "play", "product"}) {
        const QString name = QString::fromLatin1(n);
        for (const int size : {11, 16, 24, 40}) {
            const QString where = QStringLiteral("%1 at %2").arg(name).arg(size);
            const QImage svg = Svg_Icon(name).pixmap(QSize(size, size), 1.0).toImage().convertToFormat(
                QImage::Format_ARGB32);
            const QImage built = QImage(QStringLiteral(":/icons/png/%1-%2.png").arg(name).arg(size))
                                     .convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!built.isNull(), qPrintable(where));
            QCOMPARE(built.size(), QSize(size, size));
            QCOMPARE(QImage(QStringLiteral(":/icons/png/%1-%2@2x.png").arg(name).arg(size)).size(),
                     QSize(2 * size, 2 * size));
            QCOMPARE(Svg_Pixmap(name, QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32), built);
            QCOMPARE(svg.size(), built.size());
            int differing = 0;
            int drawn = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    if (qAlpha(built.pixel(x, y)) > 0) ++drawn;
                    if (std::abs(qAlpha(svg.pixel(x, y)) - qAlpha(built.pixel(x, y))) > 64) ++differing;
                }
            }
            QVERIFY2(drawn > 0, qPrintable(where));
            QVERIFY2(differing * 20 <= size * size, qPrintable(where + QStringLiteral(": %1 pixels differ").arg(differing)));
        }
    }
}

void Test_Ui_Base::title_area_follows_the_window_width()
{
    QWidget window;
    window.resize(300, 200);
    auto* title = new Title_Area(&window);
    title->Set_Description(QStringLiteral("Some description"));
    window.show();
    window.resize(420, 200);
    QCOMPARE(title->geometry(), QRect(0, 0, 420, Title_Area::Height));
    QCOMPARE(title->L_SW_Code->pos(), QPoint(16, 8));
    QCOMPARE(title->L_SW_Desc->pos(), QPoint(16, 42));
    QVERIFY(title->L_SW_Desc->width() >= title->L_SW_Desc->sizeHint().width());
}

void Test_Ui_Base::enter_in_a_dialog_does_not_press_an_image_button()
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* button = new Image_Button(&dialog, QStringLiteral("ok"));
    QSignalSpy clicks(button, &QPushButton::clicked);
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(dialog.isVisible());
}

void Test_Ui_Base::message_boxes_take_the_parent_caption_and_return_the_answer()
{
    QWidget parent;
    parent.setWindowTitle(QStringLiteral("Owner Caption"));
    Message_Box_Dialogs dialogs;

    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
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
    QVERIFY(dialogs.Ask_Yes_No(&parent, QStringLiteral("Go on?")));
    QCOMPARE(caption, QStringLiteral("Owner Caption"));
    QCOMPARE(icon, QMessageBox::Question);

    answer_with(QMessageBox::No);
    QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("Go on?")));
    QCOMPARE(caption, QStringLiteral("KT40815"));

    answer_with(QMessageBox::Ok);
    dialogs.Error(&parent, QStringLiteral("Broken"));
    QCOMPARE(icon, QMessageBox::Critical);
}

void Test_Ui_Base::enter_presses_a_focused_button_only_with_press_on_enter()
{
    QDialog dialog;
    auto* plain = new Image_Button(&dialog, QStringLiteral("cancel"));
    auto* pressed = new Image_Button(&dialog, QStringLiteral("ok"));
    Press_On_Enter(pressed);
    QSignalSpy plain_clicks(plain, &QPushButton::clicked);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    QCOMPARE(plain_clicks.count(), 0);
    pressed->setFocus();
    QTest::keyClick(pressed, Qt::Key_Return);
    QTest::keyClick(pressed, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.count(), 2);
    pressed->setEnabled(false);
    QTest::keyClick(pressed, Qt::Key_Return);
    QCOMPARE(clicks.count(), 2);
    QVERIFY(dialog.isVisible());
}

void Test_Ui_Base::message_box_buttons_follow_the_language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("yes_no_ok");
    const QStringList english{"&Yes", "&No", "OK"};
    QTest::newRow("English") << "English" << "" << english;
    QTest::newRow("Deutsch") << "Deutsch" << "de" << QStringList{"&Ja", "&Nein", "OK"};
    QTest::newRow("Francais") << "Francais" << "fr" << QStringList{"&Oui", "&Non", "OK"};
    QTest::newRow("Italiano") << "Italiano" << "it"
                              << QStringList{QString::fromUtf8("&S\xC3\xAC"), "&No", "OK"};
    QTest::newRow("Espanol, other case") << "espanol" << "es"
                                         << QStringList{QString::fromUtf8("&S\xC3\xAD"), "&No", "Aceptar"};
    QTest::newRow("no Qt translations") << "Klingon" << "" << english;
}

void Test_Ui_Base::message_box_buttons_follow_the_language()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QStringList, yes_no_ok);
    Message_Box_Dialogs dialogs;
    QStringList shown;
    auto read_buttons = [&](QList<QMessageBox::StandardButton> buttons) {
        QTimer::singleShot(0, [&, buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            for (QMessageBox::StandardButton b : buttons) shown.append(box->button(b)->text());
            box->button(buttons.back())->click();
        });
    };
    {
        Qt_Translations qt;
        // Another language first: switching must replace it, not add to it.
        QVERIFY(qt.Use(QStringLiteral("Deutsch")));
        QCOMPARE(qt.Use(language), !locale.isEmpty());
        QCOMPARE(qt.Locale_In_Use(), locale);
        read_buttons({QMessageBox::Yes, QMessageBox::No});
        QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("?")));
        read_buttons({QMessageBox::Ok});
        dialogs.Error(nullptr, QStringLiteral("!"));
        QCOMPARE(shown, yes_no_ok);
    }
    // Gone with its owner: English again.
    shown.clear();
    read_buttons({QMessageBox::Yes, QMessageBox::No});
    QVERIFY(!dialogs.Ask_Yes_No(nullptr, QStringLiteral("?")));
    QCOMPARE(shown, (QStringList{"&Yes", "&No"}));
}

QTEST_MAIN(Test_Ui_Base)
#include "test_ui_base.moc"
