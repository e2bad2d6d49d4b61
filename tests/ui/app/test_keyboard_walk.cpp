// A configuration made with the keyboard alone, on the program's real window
// set: New Configuration, Set Communication, two receive rows typed into the
// grid and OK, then Update Device up to its wizard. Only key events move
// the focus, press buttons and type; the documents written are checked.
#include "app/program_windows.hpp"
#include "core/documents/par_gen.hpp"
#include "core/texts/text_table.hpp"
#include "core/workspace/workspace.hpp"
#include "support/child.hpp"
#include "support/when_modal.hpp"
#include "ui/tables/frame_table_window.hpp"
#include "ui/wizard/update_wizard.hpp"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace kt;
using kt::test::Child;

namespace {

QWidget* Focus() {
    return QApplication::focusWidget();
}

// Tab until `target` has the focus (at most a window's worth of stops).
// The window manager gives the activation back to the window when a dialog
// over it closes; the offscreen platform has none, so the test does.
bool Tab_To(QWidget* target) {
    QApplication::setActiveWindow(target->window());
    if (!QTest::qWaitForWindowActive(target->window())) return false;
    for (int tab = 0; tab < 40 && Focus() != target; ++tab)
        QTest::keyClick(Focus() != nullptr ? Focus() : target->window(), Qt::Key_Tab);
    return Focus() == target;
}

void Type(const QString& keys) {
    for (const QChar key : keys) {
        QVERIFY(Focus() != nullptr);
        QTest::keyClick(Focus(), key.toLatin1());
    }
}

// Any message box that comes up is a failure: it is recorded and closed.
// A window that opens is the active one, as a window manager makes it.
bool Message_Box(QWidget* modal, QStringList& problems) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        problems.append(box->text());
        box->reject();
        return true;
    }
    QApplication::setActiveWindow(modal);
    if (!QTest::qWaitForWindowActive(modal)) {
        problems.append(QStringLiteral("%1 never became active").arg(modal->objectName()));
        modal->close();
        return true;
    }
    return false;
}

// A window the keys should have closed that is still open is a failure; it
// is closed so the walk ends instead of waiting.
void Closed(QWidget* modal, const char* keys, QStringList& problems) {
    if (!modal->isVisible()) return;
    problems.append(QStringLiteral("%1 left %2 open").arg(QLatin1String(keys), modal->objectName()));
    qobject_cast<QDialog*>(modal)->done(QDialog::Rejected);
}

}  // namespace

class Test_Keyboard_Walk : public QObject {
    Q_OBJECT
private slots:
    void a_configuration_made_with_keys_alone();
};

void Test_Keyboard_Walk::a_configuration_made_with_keys_alone() {
    QTemporaryDir exe_dir;
    Text_Table texts;
    Workspace workspace = Start_Up(exe_dir.path(), texts);
    Program_Windows windows(workspace, texts);
    Main_Window& main = windows.Main();
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QStringList problems;
    // A message box anywhere on the way is a failure: it is recorded and
    // answered No, so the walk ends instead of waiting for an answer.
    QTimer boxes;
    connect(&boxes, &QTimer::timeout, [&problems] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            problems.append(box->text());
            box->reject();
        }
    });
    boxes.start(20);
    QTest::keyClick(&main, Qt::Key_Tab);

    // New Configuration: Space on the step, the name, Enter.
    {
        const test::Modal_Action name_it = test::When_Modal([&](QWidget* modal) {
            if (Message_Box(modal, problems)) return;
            Type(QStringLiteral("Walk"));
            QTest::keyClick(Focus(), Qt::Key_Return);
            Closed(modal, "Enter", problems);
        });
        QVERIFY(Tab_To(Child<QWidget>(&main, "Btn_New")));
        QTest::keyClick(Focus(), Qt::Key_Space);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(workspace.Active_Conf_Name(), QStringLiteral("Walk"));

    // Set Communication: the keys start in the first octet; Enter is OK.
    {
        const test::Modal_Action address = test::When_Modal([&](QWidget* modal) {
            if (Message_Box(modal, problems)) return;
            QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
            Type(QStringLiteral("10"));
            QTest::keyClick(Focus(), Qt::Key_Return);
            Closed(modal, "Enter", problems);
        });
        QVERIFY(Tab_To(Child<QWidget>(&main, "Btn_Prm_Gen")));
        QTest::keyClick(Focus(), Qt::Key_Return);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(Load_ParGen(workspace.Active_Configuration().ParGen)->Eth_IP1, QStringLiteral("10"));

    // Receive Frames: two rows typed cell by cell (Tab to the next cell,
    // over the check boxes and the offsets), Ctrl+Enter is OK.
    {
        const test::Modal_Action rows = test::When_Modal([&](QWidget* modal) {
            if (Message_Box(modal, problems)) return;
            QCOMPARE(Focus(), Child<QWidget>(modal, "sga"));
            // A row's stops after its data cells are its read-only offsets
            // and the next row's number.
            const QStringList cells[] = {{"0", "65265", "0", "", "0", "8", "", "CCVS", "", ""},
                                         {"0", "61444", "0", "", "0", "8", "", "EEC1", "", ""}};
            for (const QStringList& row : cells) {
                for (const QString& cell : row) {
                    Type(cell);
                    QTest::keyClick(Focus(), Qt::Key_Tab);
                }
            }
            QTest::keyClick(Focus(), Qt::Key_Return, Qt::ControlModifier);
            Closed(modal, "Ctrl+Enter", problems);
        });
        QVERIFY(Tab_To(Child<QWidget>(&main, "Btn_J1939_Rec_Frame")));
        QTest::keyClick(Focus(), Qt::Key_Space);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QFile document(workspace.Active_Configuration().Receive_Frame);
    QVERIFY(document.open(QIODevice::ReadOnly));
    const QByteArray written = document.readAll();
    for (const char* part : {"PGN=\"65265\"", "Mnemonic=\"CCVS\"", "PGN=\"61444\"", "Mnemonic=\"EEC1\""})
        QVERIFY2(written.contains(part), part);

    // Update Device compiles and opens its wizard; Escape leaves it.
    bool wizard = false;
    {
        const test::Modal_Action update = test::When_Modal([&](QWidget* modal) {
            if (Message_Box(modal, problems)) return;
            wizard = qobject_cast<Update_Wizard*>(modal) != nullptr;
            QTest::keyClick(Focus() != nullptr ? Focus() : modal, Qt::Key_Escape);
            Closed(modal, "Escape", problems);
        });
        QVERIFY(Tab_To(Child<QWidget>(&main, "Btn_Update_Device")));
        QTest::keyClick(Focus(), Qt::Key_Return);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(wizard);
    for (const QString& image : {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")})
        QVERIFY(QFile::exists(workspace.Active_Configuration().Bin + QLatin1Char('/') + image));
}

QTEST_MAIN(Test_Keyboard_Walk)
#include "test_keyboard_walk.moc"
