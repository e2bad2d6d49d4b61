// Every window, opened as the user opens it, in every shipped language, on
// the screen this test runs on (a 1366 x 768 laptop, and 1920 x 1080 at a
// scale of 2, that is 960 x 540 logical pixels): the whole window lies on the
// screen's available area, no visible control is cut off or lies outside
// it, and no two controls overlap. The same holds for the windows a frame
// window opens (its signals, Import DBC, the survey) and for the Data Map's
// live view. A frame window shows at least 20 rows where the screen is tall
// enough.
#include "app/program_windows.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "language_start.hpp"
#include "support/child.hpp"
#include "support/screenshot.hpp"
#include "support/when_modal.hpp"
#include "ui/base/widget_helpers.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace kt;
using kt::test::Child;
using kt::test::Path_Of;

namespace {

bool Inside_Item_View(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) != nullptr) return true;
    return false;
}

// What the user reads or works: buttons, fields, lists and labels that
// show something. The painted title area is one piece of its own.
bool Is_Control(const QWidget* w) {
    if (qobject_cast<const Title_Area*>(w->parentWidget()) != nullptr) return false;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty() || (!label->pixmap().isNull());
    return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QAbstractItemView*>(w) != nullptr ||
           qobject_cast<const QProgressBar*>(w) != nullptr;
}

// The rectangle of `w` in its window's pixels.
QRect In_Window(const QWidget* w) {
    return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
}

// Whether `w` lies in the content of a scroll area (reached by scrolling).
bool Scrolled(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget()) {
        const QWidget* area = p->parentWidget();
        if (area != nullptr && qobject_cast<const QAbstractScrollArea*>(area) != nullptr &&
            static_cast<const QAbstractScrollArea*>(area)->viewport() == p)
            return true;
    }
    return false;
}

QString Rect_Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

struct Screen_Check {
    QStringList faults;

    void Check(const QWidget* window) {
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        if (!area.contains(frame))
            faults.append(QStringLiteral("%1: window %2 outside the screen %3")
                              .arg(Path_Of(window), Rect_Text(frame), Rect_Text(area)));
        QList<const QWidget*> controls;
        for (const QWidget* w : window->findChildren<const QWidget*>()) {
            if (w->window() != window || !w->isVisible() || Inside_Item_View(w) || !Is_Control(w)) continue;
            controls.append(w);
            const QRect own = In_Window(w);
            if (!Scrolled(w)) {
                // Every parent up to the window holds the whole control.
                for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
                    if (!In_Window(p).contains(own)) {
                        faults.append(QStringLiteral("%1: %2 cut off by %3 %4")
                                          .arg(Path_Of(w), Rect_Text(own), Path_Of(p), Rect_Text(In_Window(p))));
                        break;
                    }
                    if (p->isWindow()) break;
                }
            }
            const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!Scrolled(w) && !area.contains(global))
                faults.append(QStringLiteral("%1: %2 outside the screen").arg(Path_Of(w), Rect_Text(global)));
        }
        // A window that holds a table or list (not a combo box's pop-up) can
        // be resized and maximised.
        const QList<const QAbstractItemView*> views = window->findChildren<const QAbstractItemView*>();
        if (std::any_of(views.begin(), views.end(),
                        [&](const QAbstractItemView* v) { return v->window() == window; }) &&
            (!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint) ||
             window->minimumSize() == window->maximumSize()))
            faults.append(QStringLiteral("%1 holds a table but cannot be maximised").arg(Path_Of(window)));
        // Controls of one parent side by side, never on top of each other.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QWidget* a = controls[i];
                const QWidget* b = controls[j];
                if (a->parentWidget() != b->parentWidget()) continue;
                if (a->geometry().intersects(b->geometry()))
                    faults.append(
                        QStringLiteral("%1 %2 overlaps %3 %4")
                            .arg(Path_Of(a), Rect_Text(a->geometry()), Path_Of(b), Rect_Text(b->geometry())));
            }
        }
    }
};

// A DBC file of one message and a trace of two frames, for the windows a
// frame window opens on a file.
constexpr char Dbc_Text[] =
    "VERSION \"\"\n\nBU_: Engine\n\n"
    "BO_ 2364540158 EEC1: 8 Engine\n"
    " SG_ EngineSpeed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" Vector__XXX\n";
constexpr char Trace_Text[] =
    "(1700000000.000000) can0 0CF00400#0102030405060708\n"
    "(1700000000.100000) can0 18FEEE00#0102030405060708\n";

// Clicks `button` of the modal window `opener`; a file dialog that opens
// first is given `file`, and the window that opens then is checked, shot as
// `shot` and closed.
void Check_Opened_By(QWidget* opener, const char* button, const QString& file, const QString& shot,
                     Screen_Check& check) {
    bool seen = false;
    int tries = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A window that never opens, or a file dialog that does not take
        // the file, fails the test instead of hanging it.
        if (++tries > 300) {
            timer.stop();
            check.faults.append(QStringLiteral("%1 did not open").arg(shot));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible())
                    dialog->reject();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == opener) return;
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name field, as a user would: selectFile() is not
            // taken when the dialog opens on the folder it showed last.
            Child<QLineEdit>(chooser, "fileNameEdit")->setText(file);
            static_cast<QDialog*>(chooser)->accept();  // QFileDialog hides its accept()
            return;
        }
        timer.stop();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            check.faults.append(QStringLiteral("%1 did not open: %2").arg(shot, box->text()));
            box->reject();
            return;
        }
        seen = true;
        check.Check(modal);
        if (!test::Save_Screenshot(modal, shot)) check.faults.append(QStringLiteral("%1 not saved").arg(shot));
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    timer.start(10);
    Child<QAbstractButton>(opener, button)->click();
    while (timer.isActive()) QTest::qWait(10);
    if (!seen) check.faults.append(QStringLiteral("%1 was not checked").arg(shot));
}

}  // namespace

class Test_Windows_Fit_Screen : public QObject {
    Q_OBJECT
private slots:
    void every_window_fits_the_screen_data();
    void every_window_fits_the_screen();
};

void Test_Windows_Fit_Screen::every_window_fits_the_screen_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Deutsch", "Francais", "Italiano", "Espanol"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void Test_Windows_Fit_Screen::every_window_fits_the_screen() {
    QFETCH(QString, language);
    QTemporaryDir exe_dir;
    QVERIFY(test::Prepare_Language(exe_dir.path(), language));

    Text_Table texts;
    Workspace workspace = Start_Up(exe_dir.path(), texts);
    QCOMPARE(workspace.Current_Settings().language, language);
    QVERIFY(QDir(workspace.Projects_Dir()).mkdir(QStringLiteral("Line 1")));
    const QString dbc = exe_dir.filePath(QStringLiteral("engine.dbc"));
    const QString trace = exe_dir.filePath(QStringLiteral("bus.log"));
    for (const auto& [path, text] : {std::pair{dbc, Dbc_Text}, std::pair{trace, Trace_Text}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) > 0);
    }
    workspace.Set_Active_Configuration(QStringLiteral("Line 1"));
    Program_Windows windows(workspace, texts);
    Main_Window& main = windows.Main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    const QSize screen = main.screen()->size();
    const QString on = QStringLiteral("%1_%2x%3").arg(language).arg(screen.width()).arg(screen.height());
    Screen_Check check;
    check.Check(&main);
    QVERIFY(test::Save_Screenshot(&main, QStringLiteral("screen_main_%1").arg(on)));

    // Every window the main window opens, checked while it is open; a
    // frame window also opens its Data Map.
    const Main_Window_Links& links = main.Links();
    const struct {
        const char* name;
        Modal_Window* window;
    } opened[] = {
        {"new", links.New_Project.Get()},   {"open", links.Open_Configuration.Get()},
        {"about", links.About.Get()},       {"communication", links.Communication.Get()},
        {"receive", links.Receive.Get()},   {"transmit", links.Transmit.Get()},
        {"wizard", links.Wizard.Get()},     {"options", links.Options.Get()},
        {"data_map", links.Data_Map.Get()},
    };
    for (const auto& o : opened) {
        bool seen = false;
        const test::Modal_Action look = test::When_Modal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                check.faults.append(
                    QStringLiteral("%1 did not open: %2").arg(QLatin1String(o.name), box->text()));
                box->reject();
                return;
            }
            seen = true;
            check.Check(modal);
            QVERIFY(test::Save_Screenshot(modal, QStringLiteral("screen_%1_%2").arg(QLatin1String(o.name), on)));
            // The data map's live view takes the place of its replay panel.
            const QLatin1String name(o.name);
            if (name == QLatin1String("data_map")) {
                Child<QAbstractButton>(modal, "Btn_Live")->click();
                QCoreApplication::processEvents();
                check.Check(modal);
                QVERIFY(test::Save_Screenshot(modal, QStringLiteral("screen_live_%1").arg(on)));
                Child<QAbstractButton>(modal, "Btn_Back")->click();
            }
            // The windows a frame window opens: its signals, a DBC file
            // to import and, for received frames, a trace to survey.
            if (name == QLatin1String("receive") || name == QLatin1String("transmit")) {
                const QString side = name;
                Check_Opened_By(modal, "Btn_Signals", {}, QStringLiteral("screen_signals_%1_%2").arg(side, on),
                                check);
                Check_Opened_By(modal, "Btn_ImportDbc", dbc, QStringLiteral("screen_dbc_%1_%2").arg(side, on),
                                check);
                if (name == QLatin1String("receive"))
                    Check_Opened_By(modal, "Btn_Survey", trace, QStringLiteral("screen_survey_%1").arg(on),
                                    check);
            }
            if (auto* view = modal->findChild<QTableView*>(QStringLiteral("sga"))) {
                // Twenty rows where the screen has the room for them.
                const int rows = view->viewport()->height() / view->verticalHeader()->defaultSectionSize();
                if (screen.height() >= 768 && rows < 20)
                    check.faults.append(QStringLiteral("%1 shows %2 rows").arg(QLatin1String(o.name)).arg(rows));
                Child<QAbstractButton>(modal, "Btn_DataMap")->click();
                QCoreApplication::processEvents();
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->parentWidget() == modal && top->isVisible()) {
                        check.Check(top);
                        top->hide();
                    }
                }
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        o.window->Show_Modal();
        QVERIFY2(seen, o.name);
    }
    for (const QString& fault : check.faults) qWarning().noquote() << language << fault;
    QVERIFY2(check.faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults on %2").arg(check.faults.size()).arg(on)));
}

QTEST_MAIN(Test_Windows_Fit_Screen)
#include "test_windows_fit_screen.moc"
